// The program's entry point.  It lives alone in this file so that a test
// program, which has its own main, never links it.
#include "framework/window/app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
  return AfxWinMain(instance, previous, commandLine, showCommand);
}
