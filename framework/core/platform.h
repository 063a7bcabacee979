// The Win32 headers the framework is built on, in the order they need.  Every
// framework header includes this first so that the W/A name macros
// (DrawText, GetObject, ...) mean the same thing in every file.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>
#include <oleauto.h>
#include <shellapi.h>
#include <commdlg.h>
#include <shobjidl.h>
#include <uxtheme.h>

// Function-like macros of the Win32 headers that share their names with
// members of the framework's classes.
#undef SubclassWindow
#undef CopyRgn
#undef GetNextWindow

// Handler declarations carry this marker so that a reader sees which members
// are reached through a message map.
#ifndef afx_msg
#define afx_msg
#endif

// One message number for every WM_CTLCOLOR* message inside message maps.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Messages reflected from a parent to the child that caused them are looked
// up in the child's map at this offset.
#ifndef WM_REFLECT_BASE
#define WM_REFLECT_BASE 0xBC00
#endif

// The command code of menu and accelerator commands, and of BN_CLICKED.
#ifndef CN_COMMAND
#define CN_COMMAND 0
#endif
