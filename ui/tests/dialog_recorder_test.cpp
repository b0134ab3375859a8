// The record that both views' dialogs keep for tests and tools.
#include "ui/dialog_recorder.h"

#include <gtest/gtest.h>

namespace rowlink::ui {
namespace {

using Texts = std::vector<std::string>;

TEST(DialogRecorderTest, AnswersFileDialogsFromItsQueueAndRecordsTheRest) {
  DialogRecorder::Start();
  EXPECT_TRUE(DialogRecorder::Recording());
  DialogRecorder::QueueFileAnswer("/data/ties.txt");
  DialogRecorder::QueueFileAnswer("");  // a cancel
  EXPECT_EQ(DialogRecorder::NextFileAnswer(""), "/data/ties.txt");
  EXPECT_EQ(DialogRecorder::NextFileAnswer("/data/ties.txt"), std::nullopt);
  EXPECT_EQ(DialogRecorder::NextFileAnswer("/data"), std::nullopt);  // nothing queued
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), (Texts{"", "/data/ties.txt", "/data"}));
  EXPECT_EQ(DialogRecorder::TakeDialogStarts(), Texts{});

  EXPECT_TRUE(DialogRecorder::RecordMessage("Finished!"));
  DialogRecorder::RecordAddress("file:///guide.html");
  EXPECT_EQ(DialogRecorder::TakeMessages(), Texts{"Finished!"});
  EXPECT_EQ(DialogRecorder::TakeMessages(), Texts{});
  EXPECT_EQ(DialogRecorder::TakeOpenedAddresses(), Texts{"file:///guide.html"});

  // A test that answers message boxes itself records the rest only.
  DialogRecorder::Start(/*record_messages=*/false);
  EXPECT_FALSE(DialogRecorder::RecordMessage("Finished!"));
  EXPECT_TRUE(DialogRecorder::Recording());
  EXPECT_EQ(DialogRecorder::TakeMessages(), Texts{});

  DialogRecorder::QueueFileAnswer("/left/over.txt");
  DialogRecorder::Stop();
  EXPECT_FALSE(DialogRecorder::Recording());
  EXPECT_FALSE(DialogRecorder::RecordMessage("Finished!"));
  DialogRecorder::Start();
  EXPECT_EQ(DialogRecorder::NextFileAnswer(""), std::nullopt);  // a new record, empty
  DialogRecorder::Stop();
}

}  // namespace
}  // namespace rowlink::ui
