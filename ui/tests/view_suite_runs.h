// The view suite's tests of runs started from the window, their message
// boxes and their log, of handlers' errors, and of the Info window and the
// program's end.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/tests/view_fixture.h"

namespace rowlink::ui::testing {

TYPED_TEST_P(ViewTest, AWholeRunThroughTheWindowWritesTheNetwork) {
  ViewDriver& w = this->W();
  const std::string input = view_suite::SetUpClubs(w);
  EXPECT_EQ(w.Text(Control::PreviewBox), "person___club___hours");
  w.Click(Control::CreateButton);
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.net")), view_suite::kClubsNetwork);
  EXPECT_EQ(view_suite::Tail(w.ReportLines(), 10),
            (Lines{" ", "Creating 2-mode network...", "4 lines in the text file",
                   "4 vertices created. 1st mode: 2, 2nd mode: 2",
                   "Info: Readers that refuse the 2-mode header take a plain header (*Vertices n "
                   "alone); the partition file then keeps the modes.", "Finished.",
                   "Lines read: 4 (1 skipped at the top, 0 blank)",
                   "Ties written: 3 (0 merged into others)",
                   "Empty name cells written as unknown names: 0; loops kept: 0",
                   "Vertices: 4 (2 of the 1st mode, 2 of the 2nd mode)"}));
  EXPECT_EQ(w.ReportLines().front(), "Input file selected: " + input);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
  EXPECT_EQ(w.Text(Control::StatusBar), "Ready");
  EXPECT_EQ(w.Progress(), 0);
  // The windows take input again.
  w.Click(Control::InfoButton);
  EXPECT_TRUE(w.IsShown(Window::Info));
}

// A 2-mode run with "merge: sum", "partition file" and "plain header": the
// duplicate tie is one line with the sum of the two, the header gives the
// count of all vertices alone, and the partition file beside the network
// gives the first mode 1 and the second 2.
TYPED_TEST_P(ViewTest, ARunThatMergesDuplicatesWritesThePartitionFile) {
  ViewDriver& w = this->W();
  w.PickInput(w.File("ties.txt", "person;club;hours\nann;chess;3\nbob;chess;4\nann;golf;1\n"
                                 "ann;chess;2\n"));
  w.Choose(Control::SeparatorList, view_suite::kSemicolon);
  w.Retype(Control::SkipLinesBox, "1");
  w.Choose(Control::ValueColumnList, 4);  // the hours
  w.Choose(Control::DuplicatesList, 1);
  ASSERT_EQ(w.Text(Control::DuplicatesList), "merge: sum");
  w.Click(Control::PartitionCheck);
  w.Click(Control::PlainHeaderCheck);
  w.Click(Control::CreateButton);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("ties.net")),
            "*Vertices 4\r\n1 \"ann\"\r\n2 \"bob\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3 5\r\n2 3 4\r\n1 4 1\r\n");
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("ties.clu")),
            "*Vertices 4\r\n1\r\n1\r\n2\r\n2\r\n");
  EXPECT_TRUE(view_suite::Contains(w.ReportLines(), "Ties written: 3 (1 merged into others)"));
}

// "drop loops" and "merge: mean" together: the loop is no tie, its name a
// vertex, and the two lines of ann and chess one tie of their mean.
TYPED_TEST_P(ViewTest, ARunThatDropsLoopsAndMergesByMean) {
  ViewDriver& w = this->W();
  w.PickInput(w.File("ties.txt", "person;club;hours\nann;chess;3\ngolf;golf;9\nann;chess;2\n"
                                 "bob;chess;1\nann;chess;2\n"));
  w.Choose(Control::SeparatorList, view_suite::kSemicolon);
  w.Retype(Control::SkipLinesBox, "1");
  w.Click(Control::OneModeChoice);
  w.Choose(Control::ValueColumnList, 4);  // the hours
  w.Choose(Control::DuplicatesList, 2);
  ASSERT_EQ(w.Text(Control::DuplicatesList), "merge: mean");
  w.Click(Control::DropLoopsCheck);
  w.Click(Control::CreateButton);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("ties.net")),
            "*Vertices 4\r\n1 \"ann\"\r\n2 \"chess\"\r\n3 \"golf\"\r\n4 \"bob\"\r\n"
            "*Edges\r\n1 2 2.333333333333\r\n4 2 1\r\n");
  EXPECT_TRUE(view_suite::Contains(
      w.ReportLines(),
      "Info: Dataset contains a loop, which is left out! (row number 2: golf golf)"));
  EXPECT_TRUE(view_suite::Contains(w.ReportLines(), "Loops left out: 1"));
}

// A spreadsheet's UTF-16 export, picked: the window chooses the spreadsheet
// CSV reading and says why, the lists show the names decoded, and the run
// writes them in UTF-8.
TYPED_TEST_P(ViewTest, PickingAUtf16ExportChoosesTheSpreadsheetReading) {
  ViewDriver& w = this->W();
  std::string export_bytes = "\xff\xfe";
  for (char c : std::string_view("person\tclub\nann\tchess\nb\xfc\tgolf\n")) {
    export_bytes += c;
    export_bytes += '\0';
  }
  w.PickInput(w.File("export.txt", export_bytes));
  EXPECT_EQ(w.Text(Control::ReadAsList), "spreadsheet CSV");
  EXPECT_TRUE(view_suite::Contains(
      w.ReportLines(),
      "Reading chosen: spreadsheet CSV, as the input file starts with a UTF-16 byte-order mark"));
  EXPECT_EQ(w.Entries(Control::FirstColumnList), (Lines{"person", "club"}));
  w.Retype(Control::SkipLinesBox, "1");
  w.Click(Control::CreateButton);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("export.net")),
            "*Vertices 4 2\r\n1 \"ann\"\r\n2 \"b\xc3\xbc\"\r\n3 \"chess\"\r\n4 \"golf\"\r\n"
            "*Edges\r\n1 3\r\n2 4\r\n");
}

// The run's message box is a real one, answered as a user answers it; what
// the user clicks in the windows meanwhile is dropped.
TYPED_TEST_P(ViewTest, TheRunsMessageBoxTakesTheAnswerAndTheWindowsTakeNoInput) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  DialogRecorder::Start(/*record_messages=*/false);
  const AnsweredBox box = w.ClickAnsweringTheBox(Control::CreateButton);
  ASSERT_TRUE(box.text.has_value()) << "no message box appeared";
  EXPECT_EQ(*box.text, "Finished!");
  EXPECT_FALSE(box.program_ended);
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.net")), view_suite::kClubsNetwork);
  EXPECT_FALSE(w.IsShown(Window::Info));
  EXPECT_TRUE(w.IsShown(Window::Main));
  EXPECT_EQ(w.Text(Control::StatusBar), "Ready");
  w.Click(Control::InfoButton);
  EXPECT_TRUE(w.IsShown(Window::Info));
}

TYPED_TEST_P(ViewTest, AStoppedOrRefusedRunSaysWhyAndLeavesTheFiles) {
  const struct {
    const char* name;
    std::function<void(ViewDriver&)> setup;
    std::string message;
    int progress;
  } cases[] = {
      {"empty cell", [](ViewDriver&) {},
       "Error: Dataset contains an empty cell! (row number 2: ann )", 100},
      {"loop",
       [](ViewDriver& w) {
         w.Choose(Control::SecondColumnList, 0);
         w.Click(Control::AllowLoopsCheck);
       },
       "Error: Dataset contains a loop! (row number 1: person person)", 100},
      {"a quote left open, read as spreadsheet CSV",
       [](ViewDriver& w) {
         w.Retype(Control::InputPathBox,
                  w.File("open.txt", "person;club\n\"ann;chess\nbob;golf\n"));
         w.Choose(Control::ReadAsList, 1);
       },
       "Error: A quoted cell is not closed! (it begins on line 2)", 100},
      {"no output", [](ViewDriver& w) { w.Retype(Control::OutputPathBox, "  "); },
       "Error: No output file selected!", 0},
      {"no separator",
       [](ViewDriver& w) {
         w.Choose(Control::SeparatorList, kOtherSeparatorIndex);
         w.Retype(Control::OtherSeparatorBox, " ");
       },
       "Error: No seperator selected!", 0},
      {"no input", [](ViewDriver& w) { w.Retype(Control::InputPathBox, w.PathOf("missing.txt")); },
       "Error: Input file does not exist!", 0},
      {"output is the input",
       [](ViewDriver& w) { w.Retype(Control::OutputPathBox, w.PathOf("clubs.txt")); },
       "Error: The output file is the input file!", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewDriver& w = this->Restart();
    w.PickInput(w.File("clubs.txt", "person;club\nann;\n"));
    w.Choose(Control::SeparatorList, view_suite::kSemicolon);
    rowlink::test::WriteBytes(w.PathOf("clubs.net"), "the old network");
    c.setup(w);
    DialogRecorder::TakeMessages();
    w.Click(Control::CreateButton);
    EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{c.message});
    // The Report gives the reason as the box does.
    EXPECT_TRUE(view_suite::Contains(w.ReportLines(), c.message)) << c.message;
    EXPECT_EQ(w.Progress(), c.progress);
    EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.net")), "the old network");
    EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("clubs.txt")), "person;club\nann;\n");
    w.Click(Control::InfoButton);
    EXPECT_TRUE(w.IsShown(Window::Info));
  }
}

// The log only grows: a run from typed paths writes into it while it is
// hidden, and every later choice and run adds to it.
TYPED_TEST_P(ViewTest, TheLogKeepsTheLinesOfEveryRun) {
  ViewDriver& w = this->W();
  w.Retype(Control::InputPathBox, w.File("clubs.txt", view_suite::kClubs));
  w.Retype(Control::OutputPathBox, w.PathOf("first.net"));
  w.Click(Control::CreateButton);
  EXPECT_FALSE(w.IsShown(Window::Report));
  const Lines first = w.ReportLines();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), " ");
  EXPECT_EQ(first.back(), "-> No .net file created!");  // a tab splits nothing here

  view_suite::SetUpClubs(w);
  EXPECT_TRUE(w.IsShown(Window::Report));
  w.Click(Control::CreateButton);
  const Lines all = w.ReportLines();
  ASSERT_GT(all.size(), first.size() + 2);
  EXPECT_EQ(Lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(first.size())), first);
  EXPECT_EQ(all[first.size()], "Input file selected: " + w.PathOf("clubs.txt"));
  // The sample uses semicolons, which picking it chose.
  EXPECT_EQ(all[first.size() + 2],
            "Separator chosen: semicolon, which the first line of the input file uses");
  EXPECT_EQ(all[first.size() + 3], " ");
  // The account follows "Finished.".
  EXPECT_EQ(all.back(), "Vertices: 4 (2 of the 1st mode, 2 of the 2nd mode)");
  EXPECT_EQ(all[all.size() - 5], "Finished.");
  // The log can be read and copied, not changed.
  EXPECT_TRUE(w.ReportIsReadOnly());
}

TYPED_TEST_P(ViewTest, AnErrorOfAHandlerIsShownAndTheWindowGoesOn) {
  ViewDriver& w = this->W();
  view_suite::SetUpClubs(w);
  // A folder cannot be the network file.
  const std::string folder = rowlink::test::PathText(w.dir.Path());
  w.Retype(Control::OutputPathBox, folder);
  w.Click(Control::CreateButton);
  const Lines messages = DialogRecorder::TakeMessages();
  EXPECT_TRUE(view_suite::IsFileErrorBox(messages, "File access denied", folder))
      << ::testing::PrintToString(messages);
  w.Retype(Control::OutputPathBox, w.PathOf("clubs.net"));
  w.Click(Control::CreateButton);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Finished!"});
}

TYPED_TEST_P(ViewTest, AnErrorInTheInputHandlerStopsItThere) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.txt", "a;b\n");
  constexpr int kError = 5;
  InjectFileFault(FileOperation::Open, 1, kError);  // the first line cannot be read
  w.PickInput(input);
  ClearFileFaults();
  const Lines messages = DialogRecorder::TakeMessages();
  EXPECT_TRUE(view_suite::IsFileErrorBox(messages, FileError("", kError).what(), input))
      << ::testing::PrintToString(messages);
  EXPECT_EQ(w.Text(Control::InputPathBox), input);
  EXPECT_EQ(w.Text(Control::OutputPathBox), w.PathOf("ties.net"));
  EXPECT_FALSE(w.IsShown(Window::Report));
  EXPECT_EQ(w.ReportLines(), Lines{});
}

TYPED_TEST_P(ViewTest, APickedInputNamedLikeItsOutputIsRefused) {
  ViewDriver& w = this->W();
  const std::string input = w.File("ties.net", "a;b\n");
  w.PickInput(input);
  EXPECT_EQ(w.Text(Control::OutputPathBox), input);
  w.Choose(Control::SeparatorList, view_suite::kSemicolon);
  w.Click(Control::CreateButton);
  EXPECT_EQ(DialogRecorder::TakeMessages(), Lines{"Error: The output file is the input file!"});
  EXPECT_EQ(rowlink::test::ReadBytes(w.PathOf("ties.net")), "a;b\n");
}

// The Info window opens in the middle of the screen the first time and
// where the user left it later; its link opens the whole user guide's
// address and looks like a link.
TYPED_TEST_P(ViewTest, TheInfoWindowShowsItsTextsAndItsLinkOpensTheUserGuide) {
  ViewDriver& w = this->W();
  w.Click(Control::InfoButton);
  ASSERT_TRUE(w.IsShown(Window::Info));
  const ScreenRect first = w.Frame(Window::Info);
  const ScreenRect area = w.WorkArea();
  EXPECT_LE(std::abs(first.Left + first.Width / 2 - (area.Left + area.Width / 2)), 1);
  EXPECT_LE(std::abs(first.Top + first.Height / 2 - (area.Top + area.Height / 2)), 1);
  w.MoveBy(Window::Info, 30, 20);
  w.Close(Window::Info);
  EXPECT_FALSE(w.IsShown(Window::Info));
  w.Click(Control::InfoButton);
  w.Click(Control::InfoButton);
  EXPECT_TRUE(w.IsShown(Window::Info));
  EXPECT_EQ(w.Frame(Window::Info).Left, first.Left + 30);
  EXPECT_EQ(w.Frame(Window::Info).Top, first.Top + 20);

  w.ClickLink();
  const std::string address = w.InfoLogic().UserGuideAddress();
  EXPECT_EQ(DialogRecorder::TakeOpenedAddresses(), Lines{address});
  // The default address is the user guide that ships beside the program.
  const std::string_view local = "file://";
  ASSERT_TRUE(address.starts_with(local)) << address;
  std::string path = address.substr(local.size());
  if (path.size() > 2 && path[2] == ':') path.erase(0, 1);  // "/C:/..." is "C:/..."
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path))) << address;
  // Shown whole when it fits, else shortened in the middle; never wider
  // than the window.
  const std::string shown = w.Caption(InfoControl::GuideLink);
  EXPECT_TRUE(shown.starts_with("file:///") && shown.ends_with("user-guide.html")) << shown;
  if (shown != address) {
    // What is left out gives way to an ellipsis: three points (Win32) or
    // the one character (Qt), which may take fewer pixels, not fewer bytes,
    // than what it stands for.
    const std::string_view mark = shown.find("...") != std::string::npos ? "..." : "\xE2\x80\xA6";
    const size_t at = shown.find(mark);
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_TRUE(address.starts_with(shown.substr(0, at))) << shown;
    EXPECT_TRUE(address.ends_with(shown.substr(at + mark.size()))) << shown;
    EXPECT_LT(at + shown.size() - at - mark.size(), address.size()) << shown;
  }
  EXPECT_LE(w.Place(InfoControl::GuideLink).Right(), w.ClientArea(Window::Info).Width);
  EXPECT_EQ(w.LinkColour(), kLinkColour);
  EXPECT_TRUE(w.LinkIsUnderlined());
  EXPECT_TRUE(w.LinkShowsAHand());
}

// Closing the Info or Report window hides it; closing the main window, or
// its Exit button, ends the program.
TYPED_TEST_P(ViewTest, OnlyTheMainWindowEndsTheProgram) {
  ViewDriver& w = this->W();
  w.PickInput(w.File("a.txt", "a\tb\n"));
  w.Click(Control::InfoButton);
  ASSERT_TRUE(w.IsShown(Window::Report));
  ASSERT_TRUE(w.IsShown(Window::Info));
  for (Window companion : {Window::Report, Window::Info}) {
    EXPECT_FALSE(w.EndsTheProgram([&] { w.Close(companion); }));
    EXPECT_FALSE(w.IsShown(companion));
  }
  EXPECT_TRUE(w.IsShown(Window::Main));
  EXPECT_TRUE(w.EndsTheProgram([&] { w.Close(Window::Main); }));
  ViewDriver& again = this->Restart();
  EXPECT_TRUE(again.EndsTheProgram([&] { again.Click(Control::ExitButton); }));
}

}  // namespace rowlink::ui::testing
