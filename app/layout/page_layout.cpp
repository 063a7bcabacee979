#include "app/layout/page_layout.h"

#include <algorithm>

#include "app/common/ui_text.h"
#include "controls/system/dpi.h"
#include "controls/typography/text_room.h"

namespace {

// One layout pass: what it places, in order, and what it sets.
class Pass {
 public:
  explicit Pass(const ContentLayoutInput& input)
      : input_(input),
        m_(input.metrics),
        M(m_.margin),
        L(m_.content_width),
        C(m_.content_height),
        n(m_.narrow) {}

  ContentLayout Run();

 private:
  void Place(int id, int x, int y, int width, int height, bool visible = true) {
    out_.placements.push_back({id, {x, y, width, height}, visible});
  }
  int N(int narrow_value, int wide_value) const { return n ? narrow_value : wide_value; }
  int Need(int id) const { return input_.needed_width ? std::max(input_.needed_width(id), 0) : 0; }
  // Places a row laid out by WidenRow.
  void PlaceRow(const std::vector<RowControl>& row, int y, int height) {
    for (const RowControl& control : row) Place(control.id, control.x, y, control.width, height);
  }

  void Common();
  void TargetCard();
  void UpperPage();
  void AnalysisCard();
  void ScreeningCard();
  void ResultPanel();
  void BelowResultPanel();
  void ReportPage();
  void SettingsPage();
  void HelpPage();

  // Both references point into the caller's input, so a Pass must not outlive it. The order of
  // these members matters too: M, L, C and n are initialised from m_, which must therefore be
  // declared before them.
  const ContentLayoutInput& input_;
  const WindowMetrics& m_;
  const int M;  // margin
  const int L;  // content width
  const int C;  // content height
  const bool n;  // narrow
  ContentLayout out_;
};

ContentLayout Pass::Run() {
  Common();
  switch (m_.page) {
    case ContentPage::Analysis:
    case ContentPage::Screening:
      TargetCard();
      UpperPage();
      break;
    case ContentPage::Report:
      TargetCard();
      ReportPage();
      break;
    case ContentPage::Settings: SettingsPage(); break;
    case ContentPage::Help: HelpPage(); break;
  }
  return out_;
}

void Pass::Common() {
  // When wide, the title ends 40 DIP before the mode pill that UpperPage puts at the right edge.
  // When narrow, the pill moves down to y 104, below the subtitle, and the title gets the full
  // width.
  Place(1200, M, 22, N(L, L - 152), 38);  // page title
  Place(1201, M, 67, L, N(32, 24));       // page subtitle
}

void Pass::TargetCard() {
  const DipRect& R0 = m_.stack.target_card;
  out_.cards.target_card = {M, R0.y, L, R0.height};

  // The first row: the mode buttons in their frame from the left, Refresh at
  // the right end.  Texts that need more than the buttons' widths (English
  // ones) take the room between them, the mode buttons first; Refresh keeps
  // at least its width and grows to the left.
  constexpr int kFrameGap = 8;  // between the mode buttons' frame and Refresh
  const int refresh_right = M + L - 20;
  const int refresh_width = N(76, 112);
  std::vector<RowControl> modes = {{1102, M + 20, N(70, 94), Need(1102)},
                                   {1103, M + N(90, 114), N(48, 64), Need(1103)},
                                   {1006, M + N(138, 178), N(60, 94), Need(1006)}};
  // The frame reaches 2 DIP past the last button.
  WidenRow(&modes, refresh_right - refresh_width - kFrameGap - 2);
  PlaceRow(modes, R0.y + 12, 30);
  const int frame_right = modes.back().x + modes.back().width + 2;
  out_.cards.mode_group = {M + 18, R0.y + 10, frame_right - (M + 18), 34};
  const int refresh = std::max(refresh_width, std::min(Need(1005), refresh_right - frame_right - kFrameGap));
  Place(1005, refresh_right - refresh, R0.y + 12, refresh, 30);

  const TargetRowMetrics row = MeasureTargetRow(L, Need(1232) + 2, Need(1233) + 16);
  Place(1232, M + 98, R0.y + 68, row.name.width, 28);
  // The badge's label lays its text out short of its right end by the
  // overhang room; moved right by half of it, the text stays centred on the
  // pill.
  Place(1233, M + row.badge.x + 6 + Veltkit::kTextOverhangDip / 2, R0.y + 69, row.badge.width - 12, 18);
  out_.cards.target_badge = {M + row.badge.x, R0.y + 66, row.badge.width, 24};

  if (n) {
    Place(1202, M + 20, R0.y + 154, L - 40, 36);
    Place(1203, M + 20, R0.y + 202, L - 96, 38);
    Place(1234, M + 20, R0.y + 240, L - 96, 20);
  } else {
    Place(1202, M + 98, R0.y + 105, L - 352, 22);
    Place(1203, M + L - 240, R0.y + 68, 164, 38);
    Place(1234, M + L - 240, R0.y + 109, 164, 20);
  }
  Place(1116, M + L - 52, R0.y + N(203, 77), 36, 36);

  // Four facts below the card's second separator, in two or four columns.
  const int columns = N(2, 4);
  const int column_width = (L - 40) / columns;
  static constexpr int kFacts[4][2] = {{1235, 1236}, {1237, 1238}, {1239, 1240}, {1241, 1204}};
  for (int k = 0; k < 4; ++k) {
    const int x = M + 20 + column_width * (k % columns);
    // The wide card leaves 41 DIP between its second separator (142) and its
    // bottom border (183): a 34-DIP row of facts from 149 would end on the
    // border and its values would sit on the line, so the row stands in the
    // middle of that band, 3 DIP clear of each line.
    const int y = R0.y + (n ? 268 + 36 * (k / columns) : 146);
    const int width = std::max(column_width - 10, 1);
    Place(kFacts[k][0], x, y, width, 16);
    Place(kFacts[k][1], x, y + 16, width, N(20, 18));
  }
}

void Pass::UpperPage() {
  Place(1231, M + L - 112, N(104, 32), 112, 24);  // mode pill
  if (m_.page == ContentPage::Analysis) {
    AnalysisCard();
  } else {
    ScreeningCard();
  }
  ResultPanel();
  BelowResultPanel();
}

void Pass::AnalysisCard() {
  const DipRect& R1 = m_.stack.operation_card;
  const AnalysisCardMetrics a = MeasureAnalysisCard(L);
  Place(1205, M, R1.y - 40, L, 28);
  Place(1242, M + L - 286, R1.y - 34, 286, 20, !n);
  Place(1206, M + 68, R1.y + 17, L - 88, 23);
  Place(1207, M + 68, R1.y + 43, L - 88, N(36, 22));
  // The check boxes in a row (the file list alone on a row of its own in a
  // small card) and Scan settings beside Analyze, each widened to its text
  // where the card has room.
  const int card_end = M + L - 20;
  constexpr int kCheckRow = 85;
  const bool file_list_below = a.file_list_check.y != kCheckRow;
  std::vector<RowControl> checks = {{1017, M + 20, 126, Need(1017)}, {1016, M + 150, 112, Need(1016)}};
  std::vector<RowControl> file_list = {{1018, M + a.file_list_check.x, 144, Need(1018)}};
  if (!file_list_below) {
    checks.push_back(file_list.front());
    file_list.clear();
  }
  WidenRow(&checks, card_end);
  WidenRow(&file_list, card_end);
  PlaceRow(checks, R1.y + kCheckRow, 25);
  PlaceRow(file_list, R1.y + a.file_list_check.y, 25);
  Place(1019, M + L - 196, R1.y + a.analyze_button.y, 176, 36);
  std::vector<RowControl> settings = {{1105, M + 18, 100, Need(1105)}};
  WidenRow(&settings, M + L - 196 - 8);
  PlaceRow(settings, R1.y + a.settings_button.y, 28);
  out_.cards.analysis_card = {M, R1.y, L, a.card.height};
}

void Pass::ScreeningCard() {
  const DipRect& R1 = m_.stack.operation_card;
  Place(1208, M + 20, R1.y + 18, N(L - 40, L - 236), 30);
  Place(1209, M + 20, R1.y + 54, N(L - 40, L - 236), 46);
  Place(1246, M + 20, R1.y + N(164, 112), L - 40, 36);
  Place(1030, M + L - 196, R1.y + N(112, 30), 176, 36);
  out_.cards.screening_card = {M, R1.y, L, R1.height};

  const DipRect& R2 = m_.stack.notes_card;
  out_.cards.notes_card = {M, R2.y, L, R2.height};
  const int step = N(70, 58);
  // Titles take the odd ids and descriptions the even ones, so k = 2 places 1251 and 1252. The
  // last description ends at 215 of 228 DIP when narrow and at 179 of 186 when wide.
  for (int k = 0; k < 3; ++k) {
    Place(1247 + 2 * k, M + 52, R2.y + 14 + k * step, std::max(L - 72, 1), 22);
    Place(1248 + 2 * k, M + 52, R2.y + 39 + k * step, std::max(L - 72, 1), N(36, 24));
  }
}

void Pass::ResultPanel() {
  const DipRect& R3 = m_.stack.result_panel;
  const int Y = m_.stack.heading_y;
  out_.cards.main_panel = {M, R3.y, L, R3.height};
  Place(1243, M, Y, std::max(L - 180, 1), 28);
  Place(1244, M + L - 180, Y + 5, 180, 22);

  if (m_.empty_state) {
    // Icon and text form one centred column of at most 560 DIP. With L = 800 it starts 120 DIP in
    // from the margin, and when wide its text starts 82 DIP further on and is 478 wide.
    const int column = std::min(L - 40, 560);
    const int x0 = M + (L - column) / 2;
    const int icon = N(48, 62);
    const int tx = x0 + N(64, 82);
    const int tw = std::max(column - N(64, 82), 1);
    out_.cards.empty_icon = {x0, R3.y + 28, icon, icon};
    Place(1210, tx, R3.y + 20, tw, 25);
    Place(1211, tx, R3.y + 51, tw, N(58, 37));
    Place(1245, tx, R3.y + N(120, 100), tw, N(48, 24));
    out_.feedback = FeedbackOverlayChange::Clear;
    // Leaving here keeps the buttons, progress bar, figures and issue list out of the placements,
    // and the caller hides what was not placed.
    return;
  }

  const bool busy = m_.busy;
  out_.cards.badge_icon = {M + 20, R3.y + 17, 34, 34};
  Place(1210, M + 68, R3.y + 18, std::max(N(L - 88, L - 284), 1), N(46, 32));
  // This button and 1020 share a place and a right edge 20 DIP inside the panel. The busy flag
  // makes sure that at most one of them is visible. The y comes from the stack and already
  // includes the panel's top, so R3.y must not be added.
  Place(1104, M + L - 196, m_.stack.action_button.y, 176, 36, m_.result_shown && !busy);
  Place(1020, M + L - 160, m_.stack.action_button.y, 140, 36, busy);
  out_.cards.banner = {M + 20, R3.y + N(126, 72), L - 40, N(96, 66)};
  Place(1211, M + 54, R3.y + N(138, 84), L - 86, N(76, 44));
  out_.feedback = FeedbackOverlayChange::Apply;
  // Shown in the same band as the four figures below, which give way while the window is busy.
  Place(1021, M + 20, R3.y + N(244, 158), std::max(L - 40, 1), 7, busy);
  const int columns = N(2, 4);
  const int column_width = (L - 40) / columns;
  for (int k = 0; k < 4; ++k) {
    Place(1212 + k, M + 20 + column_width * (k % columns), R3.y + (n ? 242 + 58 * (k / 2) : 158),
          std::max(column_width - 12, 1), 52, !busy);
  }
  // The height leaves 20 DIP free at the panel's bottom: two issues make a wide panel of 404, so
  // the list gets 160. Without issues the height is negative, which is harmless because the list
  // is hidden and PlacementToPixels raises it to 1.
  Place(1036, M + 20, R3.y + N(364, 224), L - 40, R3.height - N(384, 244), m_.issue_rows > 0);
}

void Pass::BelowResultPanel() {
  const DipRect& R3 = m_.stack.result_panel;
  if (m_.page == ContentPage::Screening) {
    const DipRect& R4 = m_.stack.write_card;
    out_.cards.write_card = {M, R4.y, L, R4.height};
    const int width = std::max(N(L - 72, L - 268), 1);
    Place(1253, M + 52, R4.y + 15, width, 22);
    Place(1230, M + 52, R4.y + 42, width, N(44, 30));
    Place(1106, M + L - 196, R4.y + N(90, 24), 176, 36);
    return;
  }
  // The footer keeps to the bottom of the view when the view is taller than
  // the cards.
  Place(1216, M, R3.bottom() + 17, std::max(L, 1), 44);
  out_.cards.footer_line = {M, C - 38, L, 1};
  // The status line takes half the row, or what its text needs from the
  // target line beside it, which shortens its path with an ellipsis.
  constexpr int kShortestTargetLine = 160;
  const int half = L / 2 < 14 ? 1 : L / 2 - 12;
  const int status = std::max(half, std::min(Need(1022), L - 12 - kShortestTargetLine));
  Place(1022, M, C - 28, status, 24);
  if (status == half) {
    Place(1223, M + L / 2, C - 28, std::max(L / 2, 1), 24);
  } else {
    Place(1223, M + status + 12, C - 28, L - status - 12, 24);
  }
}

void Pass::ReportPage() {
  const int off = N(234, 4);
  out_.set_label_1224_font = true;
  out_.label_1224_font = Veltkit::TextStyle::Body;
  Place(1224, M, N(507, 319), 82, 28);
  Place(1013, M + 88, N(504, 316), 130, 240);  // the height includes the drop-down list

  const int button_width = n ? (L - 21) / 4 : std::min((L - 244) / 4, 116);
  const int pitch = button_width + 7;
  const int row_y = off + 312;
  static constexpr int kButtons[4] = {1026, 1027, 1028, 1029};
  for (int k = 0; k < 4; ++k) {
    const int x = n ? M + k * pitch : M + L - (4 - k) * pitch;
    Place(kButtons[k], x, row_y, std::max(button_width, 1), 34);
  }

  out_.cards.main_panel = {M, off + 366, L, C - off - 390};
  out_.style_report_view_buttons = true;
  const int segment = std::min((L - 28) / 4, 112);
  for (int k = 0; k < 4; ++k) Place(1110 + k, M + 14 + k * segment, off + 374, std::max(segment - 4, 1), 34);

  const int view = input_.report_view;
  if (view == 2 || view == 3) {
    Place(view == 2 ? 1024 : 1035, M + 16, off + 426, std::max(L - 32, 1), std::max(C - off - 468, 1));
    return;
  }
  const bool summary = view == 0;
  const int top = off + 426 + (summary ? 66 : 0);
  for (int k = 0; k < 4; ++k) {
    Place(1212 + k, M + 20 + (k * L - 40 * k) / 4, off + 430, std::max((L - 40) / 4 - 12, 1), 52, summary);
  }
  Place(1108, M + 16, top, std::max(L - 32, 1), std::max(C - top - 42, 1));
  out_.size_issue_columns = true;
  out_.issue_columns = {100, 190, std::max(L - 329, 180)};
}

void Pass::SettingsPage() {
  out_.cards.main_panel = {M, 150, L, 390};
  out_.set_label_1224_font = true;
  out_.label_1224_font = Veltkit::TextStyle::Subtitle;
  Place(1224, M, 110, L, 28);
  Place(1225, M + 20, 177, L - 220, 28);
  Place(1107, M + L - 190, 172, 170, 250);
  Place(1226, M + 20, 252, L - 220, 28);
  Place(1011, M + L - 190, 247, 170, 240);
  Place(1227, M + 20, 327, L - 220, 28);
  Place(1015, M + L - 190, 322, 170, 34);
  Place(1018, M + 20, 397, L - 40, 30);
  Place(1228, M + 20, 451, L - 40, 70);
  Place(1216, M, 584, L, 44);
}

void Pass::HelpPage() {
  const int q = L < 600 ? 1 : 0;  // the help page's own narrow test
  const int about_height = q ? 304 : 174;
  // Laid out from the bottom up: the about card ends 30 DIP above C and the help text takes the
  // rest. With C = 700 and the wide form, the card starts at 496 and the panel runs from 110 to
  // 476.
  const int about_top = C - about_height - 30;
  out_.cards.main_panel = {M, 110, L, about_top - 130};
  Place(1024, M + 20, 130, L - 40, about_top - 170);
  out_.cards.about_card = {M, about_top, L, about_height};
  const int logo = q ? 72 : 104;
  out_.cards.logo = {M + 20, about_top + 14 + 4 * q, logo, logo};
  const int x = q ? M + 20 : M + 148;
  const int tw = M + L - x - 20;
  out_.set_label_1219_font = true;
  // Multiplying by q switches an offset on or off. In the narrow form the logo ends at 90 and the
  // texts start at 106 below it; otherwise they stand to its right.
  Place(1219, x, about_top + 18 + 88 * q, tw, 32);
  Place(1220, x, about_top + 55 + 87 * q, tw, 22);
  Place(1221, x, about_top + 81 + 90 * q, tw, q ? 44 : 24);
  Place(1222, x, about_top + 112 + 113 * q, tw, q ? 54 : 42);
}

}  // namespace

std::vector<ContentText> PageTexts(const WindowMetrics& metrics, bool english) {
  std::vector<ContentText> texts;
  auto text = [&](int id, const wchar_t* chinese, const wchar_t* english_text) {
    texts.push_back({id, UiText(english, chinese, english_text)});
  };
  const bool n = metrics.narrow;
  const ContentPage page = metrics.page;
  if (page == ContentPage::Analysis || page == ContentPage::Screening || page == ContentPage::Report) {
    if (n) {
      text(1102, L"物理磁盘", L"Disk");
      text(1006, L"镜像", L"Image");
      text(1005, L"刷新", L"Refresh");
    } else {
      text(1102, L"物理磁盘", L"Physical disk");
      text(1006, L"镜像文件", L"Image file");
      text(1005, L"刷新设备", L"Refresh devices");
    }
    text(1103, L"盘符", L"Volume");
  }
  if (page == ContentPage::Report) {
    text(1224, L"报告语言", L"Language");
    if (n) {
      texts.push_back({1027, L"TXT"});
      texts.push_back({1028, L"JSON"});
      texts.push_back({1029, L"CSV"});
    } else {
      text(1027, L"导出 TXT", L"Export TXT");
      text(1028, L"导出 JSON", L"Export JSON");
      text(1029, L"导出 CSV", L"Export CSV");
    }
  }
  if (page == ContentPage::Settings) text(1224, L"常规与检测", L"General and analysis");
  return texts;
}

ContentLayout LayoutPageContent(const ContentLayoutInput& input) { return Pass(input).Run(); }

void WidenRow(std::vector<RowControl>* row, int row_end) {
  if (row == nullptr || row->empty()) return;
  int room = row_end - (row->back().x + row->back().width);
  int shift = 0;
  for (RowControl& control : *row) {
    control.x += shift;
    const int grow = std::clamp(control.need - control.width, 0, std::max(room, 0));
    control.width += grow;
    room -= grow;
    shift += grow;
  }
}

RECT PlacementToPixels(const DipRect& rect, int scroll_offset, UINT dpi) {
  // Both edges scaled, as the cards are: neighbours that touch in DIP touch
  // in pixels too (scaling the width on its own can round one pixel over
  // the next control at 144 DPI).
  const int top = rect.y - scroll_offset;
  return {Veltkit::ScaleForDpi(rect.x, dpi), Veltkit::ScaleForDpi(top, dpi),
          Veltkit::ScaleForDpi(rect.x + std::max(rect.width, 1), dpi),
          Veltkit::ScaleForDpi(top + std::max(rect.height, 1), dpi)};
}

RECT ToDeviceRect(const DipRect& rect, int scroll_offset, UINT dpi) {
  // Tested before the scroll offset is applied, since an absent card would otherwise become a
  // rectangle at a shifted position.
  if (rect.empty()) return RECT{};
  return {Veltkit::ScaleForDpi(rect.x, dpi), Veltkit::ScaleForDpi(rect.y - scroll_offset, dpi),
          Veltkit::ScaleForDpi(rect.x + rect.width, dpi),
          Veltkit::ScaleForDpi(rect.y + rect.height - scroll_offset, dpi)};
}
