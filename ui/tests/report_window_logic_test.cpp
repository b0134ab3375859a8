// The Report window's places beside the main window, on fake frames.
#include <gtest/gtest.h>

#include <string>

#include "ui/report_window_logic.h"
#include "ui/tests/fake_views.h"

namespace rowlink::ui::testing {
namespace {

// The fake screen has twice the layout's pixels: the Report window's frame
// is 800 by 432 (402 of log and 30 of frame), its least height 30 + 90.
// A main window's frame of 1000 by 500 holds its client area of 446 (223
// at the layout's 96 pixels per inch, twice), and its status bar is the
// bottom 30 of that.
constexpr ScreenRect kWorkArea{0, 0, 1920, 1040};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

std::string Shown(const ScreenRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width) +
         "x" + std::to_string(r.Height);
}

TEST(ReportWindowLogicTest, TheReportWindowGoesBelowBesideOrShortenedAndStaysInsideTheWorkArea) {
  struct Case {
    const char* name;
    ScreenRect work_area;
    ScreenRect main;
    ScreenRect report;  // where it ends up
    bool over_the_main_window = false;
  };
  const Case cases[] = {
      {"room below", kWorkArea, {100, 50, 1000, 500}, {100, 550, 800, 432}},
      {"just room below", kWorkArea, {100, 108, 1000, 500}, {100, 608, 800, 432}},
      {"main window off to the right", kWorkArea, {1500, 50, 1000, 500}, {1120, 550, 800, 432}},
      {"main window off the top left", kWorkArea, {-50, -30, 1000, 500}, {0, 470, 800, 432}},
      {"taskbar at the top", {0, 40, 1920, 1000}, {100, 40, 1000, 500}, {100, 540, 800, 432}},
      {"low: beside, to the right", kWorkArea, {100, 500, 1000, 500}, {1100, 500, 800, 432}},
      {"low, near the right edge: beside, to the left",
       kWorkArea,
       {900, 500, 1000, 500},
       {100, 500, 800, 432}},
      {"at the bottom: beside", kWorkArea, {100, 540, 1000, 500}, {1100, 540, 800, 432}},
      {"partly below the work area: beside, moved up into it",
       kWorkArea,
       {100, 700, 1000, 500},
       {1100, 608, 800, 432}},
      {"on a monitor left of the main one",
       {-1920, 0, 1920, 1040},
       {-1000, 500, 1000, 500},
       {-1800, 500, 800, 432}},
      {"wide main window, low: below, shortened",
       kWorkArea,
       {0, 300, 1600, 500},
       {0, 800, 800, 240}},
      {"wide main window at the bottom: above", kWorkArea, {0, 540, 1600, 500}, {0, 108, 800, 432}},
      {"wide main window, low on a low screen: above, shortened",
       {0, 0, 1920, 800},
       {0, 250, 1600, 500},
       {0, 0, 800, 250}},
      {"no room above or below: over the controls, between the title and status bars",
       {0, 0, 1920, 620},
       {0, 30, 1600, 554},
       {0, 84, 800, 416},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReportWindow view;
    ReportWindowLogic report_logic(view);
    report_logic.ShowBelow(c.main, c.work_area);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(Shown(view.frame), Shown(c.report));
    EXPECT_TRUE(Inside(view.frame, c.work_area)) << Shown(view.frame);
    if (c.over_the_main_window) {
      // Not over the title bar nor the status bar.
      const ScreenRect title{c.main.Left, c.main.Top, c.main.Width, 54};
      const ScreenRect status{c.main.Left, c.main.Bottom() - 30, c.main.Width, 30};
      EXPECT_FALSE(Overlap(view.frame, title));
      EXPECT_FALSE(Overlap(view.frame, status));
    } else {
      EXPECT_FALSE(Overlap(view.frame, c.main)) << Shown(view.frame);
    }
  }
}

// A window shortened below a low main window is whole again once there is
// room.
TEST(ReportWindowLogicTest, AShortenedReportWindowIsWholeAgainWhereThereIsRoom) {
  FakeReportWindow view;
  ReportWindowLogic report_logic(view);
  report_logic.ShowBelow({0, 300, 1600, 500}, kWorkArea);
  ASSERT_EQ(view.frame.Height, 240);
  report_logic.ShowBelow({0, 50, 1600, 500}, kWorkArea);
  EXPECT_EQ(Shown(view.frame), Shown({0, 550, 800, 432}));
  EXPECT_EQ(view.shown, 2);
}

// The main window opens in the middle of the work area together with the
// Report window below it, so that the Report window has its whole place
// there when it first shows.
TEST(ReportWindowLogicTest, TheMainWindowOpensWithRoomForTheReportWindowBelowIt) {
  struct Case {
    const char* name;
    ScreenRect work_area;
    ScreenRect main;  // where it opens
  };
  const ScreenRect main_size{0, 0, 1000, 500};
  const ScreenRect report_size{0, 0, 800, 432};
  const Case cases[] = {
      {"room for both", kWorkArea, {460, 54, 1000, 500}},
      {"exactly room for both", {0, 0, 1920, 932}, {460, 0, 1000, 500}},
      {"taskbar at the top", {0, 40, 1920, 1000}, {460, 74, 1000, 500}},
      {"a second monitor", {1920, 0, 1280, 1024}, {2060, 46, 1000, 500}},
      {"too low for both: at the top", {0, 0, 1366, 728}, {183, 0, 1000, 500}},
      {"narrower than the main window: at the left edge", {0, 0, 800, 1040}, {0, 54, 1000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenRect start =
        ReportWindowLogic::MainWindowStart(main_size, report_size, c.work_area);
    EXPECT_EQ(Shown(start), Shown(c.main));
    // The Report window then shows directly below it, whole where it fits.
    FakeReportWindow view;
    ReportWindowLogic report_logic(view);
    report_logic.ShowBelow(start, c.work_area);
    EXPECT_EQ(view.frame.Top, start.Bottom());
    EXPECT_TRUE(Inside(view.frame, c.work_area)) << Shown(view.frame);
    if (start.Height + report_size.Height <= c.work_area.Height) {
      EXPECT_EQ(view.frame.Left, std::max(start.Left, c.work_area.Left));
      EXPECT_EQ(view.frame.Height, report_size.Height);
    }
  }
}

}  // namespace
}  // namespace rowlink::ui::testing
