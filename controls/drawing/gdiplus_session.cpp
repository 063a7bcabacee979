/*
 * Holds one GDI+ session for the process in a function-local static, so startup happens at the
 * first request and shutdown when statics are destroyed.
 */
#include "controls/drawing/gdiplus_session.h"

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

class Session {
 public:
  Session() {
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread
    state_.started = Gdiplus::GdiplusStartup(&state_.token, &input, nullptr) == Gdiplus::Ok;
  }
  ~Session() {
    // Shutdown is paired only with a startup that succeeded.
    if (state_.started) Gdiplus::GdiplusShutdown(state_.token);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  const GdiplusSessionState& state() const { return state_; }

 private:
  GdiplusSessionState state_;
};

}  // namespace

const GdiplusSessionState& GdiplusSession() {
  static const Session session;
  return session.state();
}

bool IsGdiplusAvailable() {
  // Checked first, so that GDI+ is not started by this call when it is marked unavailable.
  if (internal::TestSystemFacts().gdiplus_unavailable.value_or(false)) return false;
  return GdiplusSession().started;
}

}  // namespace Veltkit
