#include "ui/dialog_recorder.h"

#include <deque>
#include <utility>

namespace rowlink::ui {
namespace {

struct Record {
  bool active = false;
  bool messages_too = true;
  std::deque<std::string> file_answers;
  std::vector<std::string> messages;
  std::vector<std::string> addresses;
  std::vector<std::string> starts;
};

Record& TheRecord() {
  static Record record;
  return record;
}

}  // namespace

void DialogRecorder::Start(bool record_messages) {
  TheRecord() = Record();
  TheRecord().active = true;
  TheRecord().messages_too = record_messages;
}

void DialogRecorder::Stop() { TheRecord() = Record(); }

void DialogRecorder::QueueFileAnswer(std::string path) {
  TheRecord().file_answers.push_back(std::move(path));
}

std::vector<std::string> DialogRecorder::TakeMessages() {
  return std::exchange(TheRecord().messages, {});
}

std::vector<std::string> DialogRecorder::TakeOpenedAddresses() {
  return std::exchange(TheRecord().addresses, {});
}

std::vector<std::string> DialogRecorder::TakeDialogStarts() {
  return std::exchange(TheRecord().starts, {});
}

bool DialogRecorder::Recording() { return TheRecord().active; }

bool DialogRecorder::RecordMessage(std::string_view text) {
  Record& r = TheRecord();
  if (!r.active || !r.messages_too) return false;
  r.messages.emplace_back(text);
  return true;
}

std::optional<std::string> DialogRecorder::NextFileAnswer(const std::string& start) {
  Record& r = TheRecord();
  r.starts.push_back(start);
  if (r.file_answers.empty()) return std::nullopt;
  std::string answer = std::move(r.file_answers.front());
  r.file_answers.pop_front();
  if (answer.empty()) return std::nullopt;
  return answer;
}

void DialogRecorder::RecordAddress(const std::string& address) {
  TheRecord().addresses.push_back(address);
}

}  // namespace rowlink::ui
