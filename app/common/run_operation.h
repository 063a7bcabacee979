// The kind of a run the main window starts or shows.  The dialog's nested
// Operation is this type (an alias), so that the pure card and layout
// builders can name it before the dialog exists.
#pragma once

enum class RunOperation : int {
  Analyze = 0,
  ScreenCapacity = 1,
  WriteVerification = 2,
};
