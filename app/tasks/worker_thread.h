// The dialog's one worker thread object.  A thread object that is still
// joinable is joined before it is assigned again (assigning to a joinable
// std::thread ends the process).
#pragma once

#include <functional>
#include <thread>

// Joins the worker when it is joinable and is not the calling thread.
// True when the object is no longer joinable afterwards.
bool JoinWorkerThread(std::thread& worker) noexcept;

// Joins a previous worker, then starts `body` on a new thread held by
// `worker`.  False when the thread could not be created (nothing runs then,
// and `body` has been destroyed).
bool StartWorkerThread(std::thread& worker, std::function<void()> body) noexcept;
