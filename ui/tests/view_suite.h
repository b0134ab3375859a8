// The view suite: what the user sees of a view's three windows and what the
// user's actions do there, expected as the windows' descriptions
// (ui/main_form.h, info_form.h, report_form.h) and the logic say. Each
// view's test program runs it with its driver (view_driver.h):
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, ViewTest, QtDriver);
// A driver type has a static CanOpenWindows(); where it says no (no
// display), the tests are skipped.
#pragma once

#include "ui/tests/view_fixture.h"
#include "ui/tests/view_suite_controls.h"
#include "ui/tests/view_suite_runs.h"

namespace rowlink::ui::testing {

REGISTER_TYPED_TEST_SUITE_P(
    ViewTest, TheWindowsOpenAsDescribed, EveryControlIsMadeAsDescribed,
    EveryControlStartsInItsDescribedState, TabReachesTheControlsInTheirTabOrder,
    TheArrowKeysMoveWithinARadioGroup, ReturnPressesTheFocusedButton,
    ReturnElsewherePressesTheDefaultButton, ReturnInAnOpenListOnlyClosesIt,
    TheFocusComesBackWhenTheWindowIsActiveAgain, TheFocusComesBackWhenADialogCloses,
    EscClosesTheInfoAndReportWindows, CaptionsShowWholeAndBoxesTheTooltipColour,
    PickingTheInputDerivesTheOutputAndPutsTheReportBelow,
    TheReportWindowFindsItsPlaceWhereverTheMainWindowIs, AFileDroppedOnTheMainWindowBecomesTheInput,
    TheSeparatorListAndTheOwnSeparator, TheReadingAndTrimmingReloadTheColumnLists,
    TheDuplicateTiesListAndThePartitionBoxStartAsARunWithoutThem, DropLoopsGreysOutAllowLoops,
    TypingIntoAColumnListChoosesNoColumn, TheLinesToIgnoreBoxKeepsWhatIsTypedAndStepsWithinItsRange,
    AWholeRunThroughTheWindowWritesTheNetwork, ARunThatMergesDuplicatesWritesThePartitionFile,
    ARunThatDropsLoopsAndMergesByMean,
    PickingAUtf16ExportChoosesTheSpreadsheetReading,
    TheRunsMessageBoxTakesTheAnswerAndTheWindowsTakeNoInput,
    AStoppedOrRefusedRunSaysWhyAndLeavesTheFiles, TheLogKeepsTheLinesOfEveryRun,
    AnErrorOfAHandlerIsShownAndTheWindowGoesOn, AnErrorInTheInputHandlerStopsItThere,
    APickedInputNamedLikeItsOutputIsRefused, TheInfoWindowShowsItsTextsAndItsLinkOpensTheUserGuide,
    OnlyTheMainWindowEndsTheProgram);

}  // namespace rowlink::ui::testing
