// Replaces the framework's error box with a recorder for one test, so that a
// reported error is counted instead of waiting for a click.
#pragma once

#include <string>
#include <vector>

#include "framework/framework.h"

namespace qorvex::testing {

class ErrorRecorder {
public:
  ErrorRecorder() : previous_(AfxSetErrorReporter(&Record)) { Reports().clear(); }
  ~ErrorRecorder() { AfxSetErrorReporter(previous_); }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;
  static std::vector<std::wstring>& Reports() {
    static std::vector<std::wstring> reports;
    return reports;
  }

private:
  static void Record(HWND, const wchar_t* text) { Reports().push_back(text); }
  AfxErrorReporter previous_;
};

}  // namespace qorvex::testing
