#include "ui/dialog_recorder.h"

#include <deque>
#include <utility>

namespace rowlink::ui {
namespace {

struct Record {
  bool active = false;
  bool messages_too = true;
  std::deque<std::pair<std::string, int>> file_answers;  // a path and a filter
  std::vector<std::string> messages;
  std::vector<std::string> addresses;
  std::vector<std::string> starts;
  std::vector<int> filters;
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

void DialogRecorder::QueueFileAnswer(std::string path, int filter) {
  TheRecord().file_answers.emplace_back(std::move(path), filter);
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

std::vector<int> DialogRecorder::TakeDialogFilters() {
  return std::exchange(TheRecord().filters, {});
}

bool DialogRecorder::Recording() { return TheRecord().active; }

bool DialogRecorder::RecordMessage(std::string_view text) {
  Record& r = TheRecord();
  if (!r.active || !r.messages_too) return false;
  r.messages.emplace_back(text);
  return true;
}

std::optional<std::string> DialogRecorder::NextFileAnswer(const std::string& start, int& filter) {
  Record& r = TheRecord();
  r.starts.push_back(start);
  r.filters.push_back(filter);
  if (r.file_answers.empty()) return std::nullopt;
  auto [answer, chosen] = std::move(r.file_answers.front());
  r.file_answers.pop_front();
  if (answer.empty()) return std::nullopt;
  if (chosen >= 0) filter = chosen;
  return answer;
}

void DialogRecorder::RecordAddress(const std::string& address) {
  TheRecord().addresses.push_back(address);
}

}  // namespace rowlink::ui
