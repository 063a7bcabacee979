#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/layout/page_layout.h"

namespace {

constexpr int kWidths[] = {519, 520, 899, 900, 999, 1000, 1100};
constexpr UINT kDpis[] = {96, 144};
constexpr ContentPage kPages[] = {ContentPage::Analysis, ContentPage::Screening, ContentPage::Report,
                                  ContentPage::Settings, ContentPage::Help};

struct PanelState {
  const char* name;
  bool has_result;
  bool busy;
  bool failed;
  RunOperation shown;
  std::uint64_t issue_rows;
};

constexpr PanelState kStates[] = {
    {"empty", false, false, false, RunOperation::Analyze, 0},
    {"busy", false, true, false, RunOperation::Analyze, 0},
    {"failed", false, false, true, RunOperation::Analyze, 0},
    {"analysis with issues", true, false, false, RunOperation::Analyze, 7},
    {"screening", true, false, false, RunOperation::ScreenCapacity, 1},
};

WindowMetricsInput MetricsInput(int width_dip, int height_dip, UINT dpi, ContentPage page, const PanelState& state) {
  WindowMetricsInput input;
  input.dpi = dpi;
  input.client_width = MulDiv(width_dip, static_cast<int>(dpi), 96);
  input.client_height = MulDiv(height_dip, static_cast<int>(dpi), 96);
  input.title_bar_height = MulDiv(40, static_cast<int>(dpi), 96);
  input.page = page;
  input.has_result = state.has_result;
  input.busy = state.busy;
  input.run_failed = state.failed;
  input.shown_operation = state.shown;
  input.summary_issue_count = state.issue_rows;
  return input;
}

WindowMetrics Metrics(int width_dip, int height_dip, UINT dpi, ContentPage page, const PanelState& state) {
  return ComputeWindowMetrics(MetricsInput(width_dip, height_dip, dpi, page, state));
}

// The target name needs 180 DIP and its badge 90; every other control fits
// its own width.
ContentLayout Layout(const WindowMetrics& metrics, int report_view = 0) {
  ContentLayoutInput input;
  input.metrics = metrics;
  input.needed_width = [](int id) { return id == 1232 ? 180 : id == 1233 ? 90 : 0; };
  input.report_view = report_view;
  return LayoutPageContent(input);
}

std::map<int, ControlPlacement> ById(const ContentLayout& layout) {
  std::map<int, ControlPlacement> by_id;
  for (const ControlPlacement& p : layout.placements) by_id[p.id] = p;
  return by_id;
}

bool Overlap(const DipRect& a, const DipRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// A drop-down combo's window includes its list; closed, it is one line high.
DipRect Visible(const ControlPlacement& p) {
  DipRect rect = p.rect;
  if (p.id == 1013 || p.id == 1107 || p.id == 1011) rect.height = 34;
  return rect;
}

std::string Name(int width, UINT dpi, ContentPage page, const char* state, int view) {
  return std::to_string(width) + " DIP at " + std::to_string(dpi) + ", page " +
         std::to_string(static_cast<int>(page)) + ", " + state + ", view " + std::to_string(view);
}

// What the English texts need (in DIP, with the controls' own padding, icon
// or box): more than the widths that suit the Chinese ones.
int EnglishNeed(int id) {
  static const std::map<int, int> needs = {
      {1102, 70}, {1103, 61}, {1006, 60}, {1005, 139}, {1016, 134}, {1017, 120}, {1018, 132}, {1105, 103},
      {1232, 180}, {1233, 90}, {1100, 191}, {1022, 330},
  };
  const auto found = needs.find(id);
  return found != needs.end() ? found->second : 0;
}

// Texts no page can hold: every control asks for far more than any row has.
int HugeNeed(int) { return 5000; }

ContentLayout LayoutWithNeeds(const WindowMetrics& metrics, std::function<int(int)> need, int report_view = 0) {
  ContentLayoutInput input;
  input.metrics = metrics;
  input.needed_width = std::move(need);
  input.report_view = report_view;
  return LayoutPageContent(input);
}

// Every layout of the table: no two shown controls overlap, none leaves the
// host's width or the content's height, and none is smaller than 1 DIP;
// also when the controls are widened to the English texts, and when every
// text asks for more than any row holds.
TEST(PageLayout, NoControlOverlapsAnotherOrLeavesThePage) {
  // The right-aligned read-only note sits on the full-width section heading
  // by design: the heading's text is short and left-aligned.
  const std::set<std::pair<int, int>> allowed = {{1205, 1242}};
  struct Needs {
    const char* name;
    std::function<int(int)> need;
  };
  const Needs kNeeds[] = {{"Chinese", [](int id) { return id == 1232 ? 180 : id == 1233 ? 90 : 0; }},
                          {"English", EnglishNeed},
                          {"too long", HugeNeed}};
  int layouts = 0;
  for (const Needs& needs : kNeeds) {
  for (int width : kWidths) {
    for (UINT dpi : kDpis) {
      for (ContentPage page : kPages) {
        for (const PanelState& state : kStates) {
          for (int view = 0; view < (page == ContentPage::Report ? 4 : 1); ++view) {
            SCOPED_TRACE(Name(width, dpi, page, state.name, view) + ", texts " + needs.name);
            WindowMetricsInput metrics_input = MetricsInput(width, 900, dpi, page, state);
            metrics_input.nav_bar_need = needs.need(1100);
            const WindowMetrics m = ComputeWindowMetrics(metrics_input);
            const ContentLayout layout = LayoutWithNeeds(m, needs.need, view);
            std::vector<ControlPlacement> shown;
            std::set<int> ids;
            for (const ControlPlacement& p : layout.placements) {
              EXPECT_TRUE(ids.insert(p.id).second) << "placed twice: " << p.id;
              if (!p.visible) continue;
              shown.push_back(p);
              EXPECT_GE(p.rect.width, 1) << p.id;
              EXPECT_GE(p.rect.height, 1) << p.id;
              EXPECT_GE(p.rect.x, 0) << p.id;
              EXPECT_LE(p.rect.right(), m.host_width) << p.id;
              EXPECT_GE(p.rect.y, 0) << p.id;
              EXPECT_LE(Visible(p).bottom(), m.content_height) << p.id;
            }
            for (size_t i = 0; i < shown.size(); ++i) {
              for (size_t j = i + 1; j < shown.size(); ++j) {
                const int a = std::min(shown[i].id, shown[j].id);
                const int b = std::max(shown[i].id, shown[j].id);
                if (allowed.count({a, b})) continue;
                EXPECT_FALSE(Overlap(Visible(shown[i]), Visible(shown[j]))) << a << " and " << b;
              }
            }
            // A control on a card stays inside its border: the labels and
            // buttons paint their own background, which would cut the line.
            const ContentCards& c = layout.cards;
            for (const DipRect* card : {&c.target_card, &c.analysis_card, &c.screening_card, &c.main_panel,
                                        &c.about_card, &c.notes_card, &c.write_card}) {
              if (card->empty()) continue;
              for (const ControlPlacement& p : shown) {
                const DipRect r = Visible(p);
                if (!Overlap(r, *card)) continue;
                EXPECT_TRUE(r.x > card->x && r.right() < card->right() && r.y > card->y &&
                            r.bottom() < card->bottom())
                    << p.id << " crosses the border of the card at y " << card->y;
              }
            }
            // In pixels, too, everything stays inside the host.
            const int host_pixels = MulDiv(m.host_width, static_cast<int>(dpi), 96);
            for (const ControlPlacement& p : shown) {
              const RECT pixels = PlacementToPixels(p.rect, 0, dpi);
              EXPECT_LE(pixels.right, host_pixels) << p.id;
            }
            ++layouts;
          }
        }
      }
    }
  }
  }
  EXPECT_EQ(layouts, 3 * 7 * 2 * (4 * 5 + 4 * 5));
}

TEST(PageLayout, AnalysisPageAt1000Dip) {
  const PanelState shown{"analysis", true, false, false, RunOperation::Analyze, 2};
  const WindowMetrics m = Metrics(1000, 900, 96, ContentPage::Analysis, shown);
  ASSERT_EQ(m.margin, 20);
  ASSERT_EQ(m.content_width, 748);
  const ContentLayout layout = Layout(m);
  auto at = ById(layout);
  // Target card at y 110 (stack), mode segments and Refresh on its first row.
  EXPECT_EQ(at[1102].rect, (DipRect{40, 122, 94, 30}));
  EXPECT_EQ(at[1103].rect, (DipRect{134, 122, 64, 30}));
  EXPECT_EQ(at[1006].rect, (DipRect{198, 122, 94, 30}));
  EXPECT_EQ(at[1005].rect, (DipRect{636, 122, 112, 30}));
  EXPECT_EQ(at[1232].rect, (DipRect{118, 178, 182, 28}));
  EXPECT_EQ(at[1233].rect, (DipRect{20 + 290 + 6 + 3, 179, 106 - 12, 18}));
  EXPECT_EQ(layout.cards.target_badge, (DipRect{310, 176, 106, 24}));
  EXPECT_EQ(at[1116].rect, (DipRect{716, 187, 36, 36}));
  // Facts in four columns of (748 - 40) / 4 = 177.
  // The row stands 3 DIP below the second separator (110 + 142, 1 DIP) and
  // ends 3 DIP above the card's bottom border (110 + 184 - 1).
  EXPECT_EQ(at[1235].rect, (DipRect{40, 256, 167, 16}));
  EXPECT_EQ(at[1204].rect, (DipRect{40 + 3 * 177, 272, 167, 18}));
  // The analysis card at y 358.
  EXPECT_EQ(layout.cards.analysis_card, (DipRect{20, 358, 748, 180}));
  EXPECT_EQ(at[1019].rect, (DipRect{572, 486, 176, 36}));
  EXPECT_EQ(at[1018].rect, (DipRect{284, 443, 144, 25}));
  EXPECT_TRUE(at[1242].visible);
  // The result panel with two issue lines.
  EXPECT_EQ(layout.cards.main_panel, (DipRect{20, 600, 748, 404}));
  EXPECT_EQ(layout.cards.badge_icon, (DipRect{40, 617, 34, 34}));
  EXPECT_EQ(layout.cards.banner, (DipRect{40, 672, 708, 66}));
  EXPECT_TRUE(layout.cards.empty_icon.empty());
  EXPECT_EQ(at[1104].rect, (DipRect{572, 617, 176, 36}));
  EXPECT_TRUE(at[1104].visible);
  EXPECT_FALSE(at[1020].visible);
  EXPECT_FALSE(at[1021].visible);
  EXPECT_EQ(at[1036].rect, (DipRect{40, 824, 708, 160}));
  EXPECT_TRUE(at[1036].visible);
  EXPECT_EQ(layout.feedback, FeedbackOverlayChange::Apply);
  // The footer at the bottom of the content.
  EXPECT_EQ(m.content_height, 1112);
  EXPECT_EQ(layout.cards.footer_line, (DipRect{20, 1074, 748, 1}));
  EXPECT_EQ(at[1022].rect, (DipRect{20, 1084, 362, 24}));
  EXPECT_EQ(at[1223].rect, (DipRect{394, 1084, 374, 24}));
  // No cards of the other pages.
  EXPECT_TRUE(layout.cards.screening_card.empty());
  EXPECT_TRUE(layout.cards.notes_card.empty());
  EXPECT_TRUE(layout.cards.about_card.empty());
}

TEST(PageLayout, EmptyResultPanel) {
  const PanelState empty{"empty", false, false, false, RunOperation::Analyze, 0};
  const ContentLayout layout = Layout(Metrics(1000, 900, 96, ContentPage::Screening, empty));
  auto at = ById(layout);
  // Column of 560 centred in 748: x0 = 20 + 94.
  const int panel_y = layout.cards.main_panel.y;
  EXPECT_EQ(layout.cards.empty_icon, (DipRect{114, panel_y + 28, 62, 62}));
  EXPECT_EQ(at[1210].rect, (DipRect{196, panel_y + 20, 478, 25}));
  EXPECT_EQ(at[1245].rect, (DipRect{196, panel_y + 100, 478, 24}));
  EXPECT_EQ(layout.feedback, FeedbackOverlayChange::Clear);
  EXPECT_TRUE(layout.cards.banner.empty());
  EXPECT_TRUE(layout.cards.badge_icon.empty());
  // Tiles, progress, buttons of the panel are not placed (hidden at the end).
  EXPECT_EQ(at.count(1212), 0u);
  EXPECT_EQ(at.count(1104), 0u);
  EXPECT_EQ(at.count(1021), 0u);
  // The Screening page's write card below it.
  EXPECT_FALSE(layout.cards.write_card.empty());
  EXPECT_EQ(at[1106].rect.y, layout.cards.write_card.y + 24);
}

TEST(PageLayout, BusyPanelShowsCancelAndProgress) {
  const PanelState busy{"busy", false, true, false, RunOperation::Analyze, 4};
  const ContentLayout layout = Layout(Metrics(700, 900, 96, ContentPage::Analysis, busy));
  auto at = ById(layout);
  EXPECT_TRUE(at[1020].visible);
  EXPECT_TRUE(at[1021].visible);
  EXPECT_FALSE(at[1104].visible);
  for (int tile = 1212; tile <= 1215; ++tile) EXPECT_FALSE(at[tile].visible) << tile;
  EXPECT_FALSE(at[1036].visible);  // no issue rows while busy
}

TEST(PageLayout, NarrowTextsAndWideTexts) {
  const PanelState empty{"empty", false, false, false, RunOperation::Analyze, 0};
  auto texts = [&](int width, ContentPage page, bool english) {
    std::map<int, std::wstring> by_id;
    for (const ContentText& t : PageTexts(Metrics(width, 900, 96, page, empty), english)) by_id[t.id] = t.text;
    return by_id;
  };
  auto narrow = texts(900, ContentPage::Report, true);
  EXPECT_EQ(narrow[1102], L"Disk");
  EXPECT_EQ(narrow[1103], L"Volume");
  EXPECT_EQ(narrow[1006], L"Image");
  EXPECT_EQ(narrow[1005], L"Refresh");
  EXPECT_EQ(narrow[1027], L"TXT");
  EXPECT_EQ(narrow[1028], L"JSON");
  EXPECT_EQ(narrow[1029], L"CSV");
  EXPECT_EQ(narrow[1224], L"Language");
  auto wide = texts(1000, ContentPage::Report, false);
  EXPECT_EQ(wide[1102], L"物理磁盘");
  EXPECT_EQ(wide[1103], L"盘符");
  EXPECT_EQ(wide[1006], L"镜像文件");
  EXPECT_EQ(wide[1005], L"刷新设备");
  EXPECT_EQ(wide[1027], L"导出 TXT");
  EXPECT_EQ(wide[1224], L"报告语言");
  EXPECT_EQ(texts(1000, ContentPage::Settings, true)[1224], L"General and analysis");
  EXPECT_EQ(texts(1000, ContentPage::Help, true).size(), 0u);
}

TEST(PageLayout, ReportPageViews) {
  const PanelState shown{"analysis", true, false, false, RunOperation::Analyze, 3};
  const WindowMetrics m = Metrics(1000, 900, 96, ContentPage::Report, shown);
  ASSERT_EQ(m.content_height, 822);  // the view: 900 - 38 - 40
  // Wide: export buttons right-aligned, 116 wide at a pitch of 123.
  ContentLayout layout = Layout(m, 0);
  auto at = ById(layout);
  EXPECT_EQ(at[1026].rect, (DipRect{20 + 748 - 492, 316, 116, 34}));
  EXPECT_EQ(at[1029].rect, (DipRect{20 + 748 - 123, 316, 116, 34}));
  EXPECT_EQ(at[1224].rect, (DipRect{20, 319, 82, 28}));
  EXPECT_EQ(layout.cards.main_panel, (DipRect{20, 370, 748, 822 - 4 - 390}));
  EXPECT_EQ(at[1110].rect, (DipRect{34, 378, 108, 34}));
  EXPECT_EQ(at[1113].rect, (DipRect{34 + 3 * 112, 378, 108, 34}));
  EXPECT_TRUE(layout.style_report_view_buttons);
  EXPECT_TRUE(layout.set_label_1224_font);
  EXPECT_EQ(layout.label_1224_font, Veltkit::TextStyle::Body);
  // Summary: tiles above the list.
  EXPECT_TRUE(at[1212].visible);
  EXPECT_EQ(at[1212].rect, (DipRect{40, 434, 165, 52}));
  EXPECT_EQ(at[1215].rect, (DipRect{40 + (3 * 748 - 120) / 4, 434, 165, 52}));
  EXPECT_EQ(at[1108].rect, (DipRect{36, 496, 716, 822 - 496 - 42}));
  EXPECT_TRUE(layout.size_issue_columns);
  EXPECT_EQ(layout.issue_columns, (std::array<int, 3>{100, 190, 419}));
  EXPECT_EQ(at.count(1024), 0u);

  // Issues: the list moves up, the tiles hide.
  layout = Layout(m, 1);
  at = ById(layout);
  EXPECT_FALSE(at[1212].visible);
  EXPECT_EQ(at[1108].rect.y, 430);
  // Text report and JSON: the view alone.
  for (int view : {2, 3}) {
    layout = Layout(m, view);
    at = ById(layout);
    const int id = view == 2 ? 1024 : 1035;
    EXPECT_EQ(at[id].rect, (DipRect{36, 430, 716, 822 - 4 - 468})) << view;
    EXPECT_EQ(at.count(view == 2 ? 1035 : 1024), 0u);
    EXPECT_EQ(at.count(1108), 0u);
    EXPECT_FALSE(layout.size_issue_columns);
  }
  // The first column is never narrower than 180 DIP.
  EXPECT_EQ(Layout(Metrics(519, 900, 96, ContentPage::Report, shown), 0).issue_columns[2], 180);
}

TEST(PageLayout, SettingsAndHelpPages) {
  const PanelState empty{"empty", false, false, false, RunOperation::Analyze, 0};
  ContentLayout settings = Layout(Metrics(1000, 900, 96, ContentPage::Settings, empty));
  auto at = ById(settings);
  EXPECT_EQ(settings.cards.main_panel, (DipRect{20, 150, 748, 390}));
  EXPECT_EQ(at[1107].rect, (DipRect{578, 172, 170, 250}));
  EXPECT_EQ(at[1015].rect, (DipRect{578, 322, 170, 34}));
  EXPECT_EQ(at[1018].rect, (DipRect{40, 397, 708, 30}));
  EXPECT_EQ(settings.label_1224_font, Veltkit::TextStyle::Subtitle);
  EXPECT_TRUE(settings.cards.target_card.empty());

  // A tall view: the help text grows, the about card stays 30 DIP above the end.
  const WindowMetrics tall = Metrics(1000, 1300, 96, ContentPage::Help, empty);
  ASSERT_EQ(tall.content_height, 1222);
  ContentLayout help = Layout(tall);
  at = ById(help);
  EXPECT_EQ(help.cards.about_card, (DipRect{20, 1018, 748, 174}));
  EXPECT_EQ(help.cards.main_panel, (DipRect{20, 110, 748, 888}));
  EXPECT_EQ(at[1024].rect, (DipRect{40, 130, 708, 848}));
  EXPECT_EQ(help.cards.logo, (DipRect{40, 1032, 104, 104}));
  EXPECT_EQ(at[1219].rect, (DipRect{168, 1036, 580, 32}));
  EXPECT_TRUE(help.set_label_1219_font);
  // Below 600 DIP of content the about card stacks its text under the logo.
  help = Layout(Metrics(700, 900, 96, ContentPage::Help, empty));
  at = ById(help);
  EXPECT_EQ(help.cards.about_card.height, 304);
  EXPECT_EQ(help.cards.logo.width, 72);
  EXPECT_EQ(at[1219].rect.x, 40);
  EXPECT_EQ(at[1222].rect.height, 54);
}

TEST(PageLayout, WidenRowGivesTheRoomToTheControlsInOrder) {
  struct RowCase {
    const char* name;
    std::vector<RowControl> row;
    int row_end;
    std::vector<std::pair<int, int>> placed;  // x and width of each control
  };
  const RowCase cases[] = {
      {"every text fits", {{1, 10, 50, 40}, {2, 70, 50, 0}}, 300, {{10, 50}, {70, 50}}},
      {"the first grows and pushes the second", {{1, 10, 50, 80}, {2, 70, 50, 0}}, 300, {{10, 80}, {100, 50}}},
      {"both grow", {{1, 10, 50, 80}, {2, 70, 50, 60}}, 300, {{10, 80}, {100, 60}}},
      {"the room runs out on the second", {{1, 10, 50, 80}, {2, 70, 50, 90}}, 160, {{10, 80}, {100, 60}}},
      {"the room runs out on the first", {{1, 10, 50, 200}, {2, 70, 50, 90}}, 160, {{10, 90}, {110, 50}}},
      {"a row that reaches its end stays", {{1, 10, 50, 80}, {2, 70, 50, 90}}, 100, {{10, 50}, {70, 50}}},
      {"one control", {{1, 18, 100, 103}}, 564, {{18, 103}}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RowControl> row = c.row;
    WidenRow(&row, c.row_end);
    ASSERT_EQ(row.size(), c.placed.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].id, c.row[i].id);
      EXPECT_EQ(row[i].x, c.placed[i].first) << i;
      EXPECT_EQ(row[i].width, c.placed[i].second) << i;
    }
  }
}

// English texts that need more than the widths that suit the Chinese ones
// widen their controls where the row has room; where it has not (the
// smallest content column), Refresh takes what is left and keeps an ellipsis.
TEST(PageLayout, EnglishTextsWidenTheirControlsWhereTheRowHasRoom) {
  const PanelState empty{"empty", false, false, false, RunOperation::Analyze, 0};
  struct WideCase {
    int width;  // the window, DIP
    int refresh_need;  // "Refresh devices" wide, "Refresh" narrow
    DipRect physical, volume, image, refresh, frame, integrity, sampling, file_list, settings;
  };
  const WideCase cases[] = {
      // Wide (L 748, target card at 110, analysis card at 358): only Refresh,
      // capacity sampling and Scan settings need more; the file list moves on.
      {1000, 139, {40, 122, 94, 30}, {134, 122, 64, 30}, {198, 122, 94, 30}, {609, 122, 139, 30}, {38, 120, 256, 34},
       {40, 443, 126, 25}, {170, 443, 134, 25}, {306, 443, 144, 25}, {38, 489, 103, 28}},
      // Narrow (L 678, target card at 138): "Volume" needs 61 of 48, so the
      // image button and the frame move right.
      {900, 87, {40, 150, 70, 30}, {110, 150, 61, 30}, {171, 150, 60, 30}, {591, 150, 87, 30}, {38, 148, 195, 34},
       {40, 631, 126, 25}, {170, 631, 134, 25}, {306, 631, 144, 25}, {38, 677, 103, 28}},
      // The smallest column (L 320, a small analysis card): the first row
      // holds "Volume" and 79 of Refresh's 87; Scan settings, next to
      // Analyze, has no room to grow.
      {300, 87, {40, 150, 70, 30}, {110, 150, 61, 30}, {171, 150, 60, 30}, {241, 150, 79, 30}, {38, 148, 195, 34},
       {40, 631, 126, 25}, {170, 631, 134, 25}, {38, 663, 144, 25}, {38, 711, 100, 28}},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.width);
    const WindowMetrics m = Metrics(c.width, 900, 96, ContentPage::Analysis, empty);
    const ContentLayout layout =
        LayoutWithNeeds(m, [&c](int id) { return id == 1005 ? c.refresh_need : EnglishNeed(id); });
    auto at = ById(layout);
    EXPECT_EQ(at[1102].rect, c.physical);
    EXPECT_EQ(at[1103].rect, c.volume);
    EXPECT_EQ(at[1006].rect, c.image);
    EXPECT_EQ(at[1005].rect, c.refresh);
    EXPECT_EQ(layout.cards.mode_group, c.frame);
    EXPECT_EQ(at[1017].rect, c.integrity);
    EXPECT_EQ(at[1016].rect, c.sampling);
    EXPECT_EQ(at[1018].rect, c.file_list);
    EXPECT_EQ(at[1105].rect, c.settings);
  }
  // The footer: a status line that needs more than half the row takes it
  // from the target line (whose path ends in an ellipsis), which keeps 160.
  const PanelState shown{"analysis", true, false, false, RunOperation::Analyze, 0};
  struct FooterCase {
    int width;
    int status_need;
    DipRect status, target;
  };
  const FooterCase footers[] = {
      {1000, 330, {20, 0, 362, 24}, {394, 0, 374, 24}},  // half of 748 holds it
      {900, 330, {20, 0, 330, 24}, {362, 0, 336, 24}},
      {900, 600, {20, 0, 506, 24}, {538, 0, 160, 24}},
  };
  for (const FooterCase& f : footers) {
    SCOPED_TRACE(testing::Message() << "footer at " << f.width << ", status needs " << f.status_need);
    const WindowMetrics m = Metrics(f.width, 900, 96, ContentPage::Analysis, shown);
    auto at = ById(LayoutWithNeeds(m, [&f](int id) { return id == 1022 ? f.status_need : 0; }));
    DipRect status = f.status;
    DipRect target = f.target;
    status.y = target.y = m.content_height - 28;
    EXPECT_EQ(at[1022].rect, status);
    EXPECT_EQ(at[1223].rect, target);
  }

  // With no measures every control keeps its own width, and the frame its
  // place around them.
  const ContentLayout plain = Layout(Metrics(1000, 900, 96, ContentPage::Analysis, empty));
  EXPECT_EQ(plain.cards.mode_group, (DipRect{38, 120, 256, 34}));
  EXPECT_EQ(ById(plain)[1005].rect, (DipRect{636, 122, 112, 30}));
  EXPECT_EQ(ById(plain)[1016].rect.width, 112);
  EXPECT_EQ(Layout(Metrics(900, 900, 96, ContentPage::Analysis, empty)).cards.mode_group, (DipRect{38, 148, 182, 34}));
}

TEST(PageLayout, PixelsAndDeviceRects) {
  // PlaceControl's rectangle: its edges scaled, sizes at least 1 DIP.
  const RECT placed = PlacementToPixels(DipRect{20, 110, 0, 7}, 30, 144);
  EXPECT_EQ(placed.left, 30);
  EXPECT_EQ(placed.top, 120);
  EXPECT_EQ(placed.right, 32);  // 21 DIP at 144 DPI: 31.5 rounds up
  EXPECT_EQ(placed.bottom, 131);
  // Neighbours that touch in DIP touch in pixels: 1102 ends where 1103 starts.
  const RECT left = PlacementToPixels(DipRect{41, 0, 95, 30}, 0, 144);
  const RECT right = PlacementToPixels(DipRect{136, 0, 65, 30}, 0, 144);
  EXPECT_EQ(left.right, right.left);
  // The painter's rectangle: both edges scaled.
  const RECT card = ToDeviceRect(DipRect{20, 110, 748, 184}, 30, 144);
  EXPECT_EQ(card.left, 30);
  EXPECT_EQ(card.top, 120);
  EXPECT_EQ(card.right, 1152);
  EXPECT_EQ(card.bottom, 396);
  const RECT none = ToDeviceRect(DipRect{}, 30, 144);
  EXPECT_TRUE(IsRectEmpty(&none));
  EXPECT_EQ(none.top, 0);
}

}  // namespace
