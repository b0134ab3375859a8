#include "engine/reading/read_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/system/errors.h"
#include "engine/tests/csv_string_source.h"

namespace rowlink {
namespace {

// The text a reader gets from the buffer: every byte read, taken as soon
// as it is read but for the last one, which stays unread until the end,
// as a last line without a line end does.
std::string ReadAll(const std::string& bytes, CtrlZ ctrl_z, size_t block, size_t step) {
  StepSource source(bytes, step);
  ReadBuffer buffer(source, ctrl_z, 64, block);
  std::string text;
  const auto take = [&](size_t until) {
    text.append(buffer.Data() + buffer.Begin(), until - buffer.Begin());
    buffer.SetBegin(until);
  };
  while (buffer.Refill(1)) {
    if (buffer.End() > buffer.Begin()) take(buffer.End() - 1);
  }
  take(buffer.End());
  return text;
}

TEST(ReadBufferTest, EachReadingKeepsItsCtrlZRule) {
  struct Case {
    const char* what;
    CtrlZ ctrl_z;
    std::string bytes, text;
  };
  const Case cases[] = {
      {"text: every Ctrl-Z is a byte", CtrlZ::IsText, "a\x1a" "b\x1a", "a\x1a" "b\x1a"},
      {"the text reading: the first ends the text", CtrlZ::EndsText, "a\nb\x1a" "c\x1a",
       "a\nb"},
      {"the text reading: one first of all", CtrlZ::EndsText, "\x1a" "a", ""},
      {"the text reading: none", CtrlZ::EndsText, "a\nb", "a\nb"},
      {"the CSV reading: only a last one goes", CtrlZ::LastDropped, "a\x1a" "b\x1a",
       "a\x1a" "b"},
      {"the CSV reading: of two last ones, one goes", CtrlZ::LastDropped, "a\x1a\x1a", "a\x1a"},
      {"the CSV reading: one alone", CtrlZ::LastDropped, "\x1a", ""},
      {"the CSV reading: one before the last byte stays", CtrlZ::LastDropped, "a\x1a\n",
       "a\x1a\n"},
      {"nothing", CtrlZ::LastDropped, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t block = 2; block <= 5; ++block) {
      for (size_t step = 1; step <= 4; ++step) {
        SCOPED_TRACE("block " + std::to_string(block) + ", step " + std::to_string(step));
        EXPECT_EQ(ReadAll(c.bytes, c.ctrl_z, block, step), c.text);
      }
    }
  }
}

TEST(ReadBufferTest, GrowsForALineUpToItsLongestWithItsLineEnd) {
  // Nothing is taken: the unread bytes are one line that fills the buffer.
  for (size_t step = 1; step <= 5; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    StepSource fits(std::string(10, 'x') + "\r\n", step, "fits.txt");
    ReadBuffer buffer(fits, CtrlZ::EndsText, 10, 4);
    while (buffer.End() < 12) ASSERT_TRUE(buffer.Refill(7));
    EXPECT_EQ(std::string(buffer.Data(), buffer.End()), std::string(10, 'x') + "\r\n");
    EXPECT_EQ(buffer.Capacity(), 12u);  // 4, 8, then 12 rather than 16

    StepSource too_long(std::string(13, 'x'), step, "long.txt");
    ReadBuffer long_buffer(too_long, CtrlZ::EndsText, 10, 4);
    try {
      while (long_buffer.Refill(7)) {
      }
      ADD_FAILURE() << "a line of 13 bytes was read whole";
    } catch (const ELineTooLong& error) {
      EXPECT_EQ(error.Path(), "long.txt");
      EXPECT_EQ(error.LineNumber(), 7);
      EXPECT_EQ(long_buffer.End(), 12u);
    }
  }
}

TEST(ReadBufferTest, TradingGivesAwayTheBytesReadAndKeepsTheUnreadOnes) {
  StepSource source("abcdefgh", 8);
  ReadBuffer buffer(source, CtrlZ::IsText, 64, 6);
  ASSERT_TRUE(buffer.Refill(1));
  buffer.SetBegin(4);  // "abcd" handed out, "ef" not
  ReadBuffer::Memory memory;
  buffer.Trade(memory);
  ASSERT_GE(memory.Capacity, 6u);
  EXPECT_EQ(std::string(memory.Bytes.get(), 4), "abcd");
  EXPECT_EQ(buffer.Begin(), 0u);
  EXPECT_EQ(std::string(buffer.Data(), buffer.End()), "ef");
  EXPECT_GE(buffer.Capacity(), 6u);
  // The memory traded back in holds the unread bytes, and reading goes on.
  buffer.Trade(memory);
  EXPECT_EQ(std::string(buffer.Data(), buffer.End()), "ef");
  ASSERT_TRUE(buffer.Refill(1));
  EXPECT_EQ(std::string(buffer.Data(), buffer.End()), "efgh");
  EXPECT_FALSE(buffer.Refill(1));
  EXPECT_TRUE(buffer.AtEnd());
}

}  // namespace
}  // namespace rowlink
