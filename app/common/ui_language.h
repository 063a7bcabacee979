// The interface language of the windows.  Every start is Chinese; the choice
// is not saved.  Report contents follow qorvex::ReportLanguage, a separate
// setting.
#pragma once

enum class UiLanguage : int {
  Chinese = 0,
  English = 1,
};
