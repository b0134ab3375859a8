#include "engine/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace rowlink::messages {
namespace {

TEST(MessagesTest, FillPutsTheValuesIntoThePartsInTheirOrder) {
  struct Case {
    const char* name;
    std::string filled;
    std::string expected;
  };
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

}  // namespace
}  // namespace rowlink::messages
