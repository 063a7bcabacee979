/*
 * Turns the command-line words into Options and names the pages; the parser compares page words
 * with PageName, so the spelling lives in one place.
 */
#include "tests/gallery/gallery_options.h"

namespace gallery {

// Words may come in any order and a later one overrides an earlier one, so "96 144" gives 144. An
// unknown word does not stop the loop; error keeps the first of them.
Options ParseOptions(const std::vector<std::wstring>& arguments) {
  Options options;
  for (const std::wstring& argument : arguments) {
    if (argument == L"light") {
      options.theme = Veltkit::ThemeMode::Light;
    } else if (argument == L"dark") {
      options.theme = Veltkit::ThemeMode::Dark;
    } else if (argument == L"96") {
      options.dpi = 96;
    } else if (argument == L"144") {
      options.dpi = 144;
    } else if (argument == PageName(PageId::Basic)) {
      options.page = PageId::Basic;
    } else if (argument == PageName(PageId::Lists)) {
      options.page = PageId::Lists;
    } else if (argument == L"--exit") {
      options.exit_after_paint = true;
    } else if (options.error.empty()) {
      options.error = argument;
    }
  }
  return options;
}

const wchar_t* PageName(PageId page) { return page == PageId::Lists ? L"lists" : L"basic"; }

const wchar_t* PageTitle(PageId page) {
  return page == PageId::Lists ? L"navigation, lists, combo box, icons, drawing"
                               : L"buttons, boxes, bars, fields, labels, progress, title bar";
}

}  // namespace gallery
