/*
 * Checks two message helpers against tables of cases: Fill, which puts values into a message's
 * parts, and EchoedCell, which shortens a cell for display. Each row carries a label that
 * SCOPED_TRACE attaches to any failure, so one bad row does not hide the rest.
 */
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"

namespace rowlink::messages {
namespace {

TEST(MessagesTest, FillPutsTheValuesIntoThePartsInTheirOrder) {
  struct Case {
    const char* name;
    std::string filled;
    std::string expected;
  };
  // Fill runs while the array is built, so each row stores a finished string and the loop only
  // compares.
  const Case cases[] = {
      {"a cell message", Fill(kLoopError, {"7", "ann", "ann"}),
       "Error: Dataset contains a loop! (row number 7: ann ann)"},
      {"empty values keep their blanks", Fill(kEmptyCellInfo, {"3", "", "c"}),
       "Info: Dataset contains an empty cell! (row number 3:  c)"},
      {"values are not read as parts", Fill(kLoopInfo, {"1", "{row}", "}{"}),
       "Info: Dataset contains a loop! (row number 1: {row} }{)"},
      {"a text without parts", Fill(kFinished, {}), "Finished!"},
      {"a part without a value becomes empty", Fill(kNotAWholeNumber, {}),
       "'''' is not a valid integer value"},
      {"a value without a part is dropped", Fill(kInOutError, {"32", "5"}), "I/O error 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.filled, c.expected);
  }
}

// A message shows at most 40 characters of a cell, and "..." behind;
// a UTF-8 character counts once and is never cut.
TEST(MessagesTest, AMessageShowsAtMost40CharactersOfACell) {
  struct Case {
    std::string cell, echoed;
  };
  const std::string forty(40, 'x');
  // Two UTF-8 bytes that count as one character, so forty of them, 80 bytes, are still shown
  // whole.
  const std::string e_acute = "\xC3\xA9";
  std::string forty_accents;
  for (int i = 0; i < 40; ++i) forty_accents += e_acute;
  // In the euro row, 39 x's and one three-byte character make 40 characters; the z behind them is
  // replaced by "...".
  const Case cases[] = {
      {"", "(empty)"},
      {"N/A", "N/A"},
      {forty, forty},
      {forty + "y", forty + "..."},
      {std::string(100000, '9'), std::string(40, '9') + "..."},
      {forty_accents, forty_accents},
      {forty_accents + "z", forty_accents + "..."},
      {std::string(39, 'x') + "\xE2\x82\xAC" + "z", std::string(39, 'x') + "\xE2\x82\xAC..."},
      // Bytes of another code page, and broken sequences, count one each.
      {std::string(41, '\xE9'), std::string(40, '\xE9') + "..."},
      {std::string(39, 'x') + "\xE2\x82", std::string(39, 'x') + "\xE2..."},
  };
  for (const Case& c : cases) {
    // Only 60 bytes go into the trace, since one cell holds 100000, and the brackets make an empty
    // cell visible.
    SCOPED_TRACE("[" + c.cell.substr(0, 60) + "]");
    EXPECT_EQ(EchoedCell(c.cell), c.echoed);
  }
}

}  // namespace
}  // namespace rowlink::messages
