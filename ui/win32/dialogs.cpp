#include "ui/win32/dialogs.h"

#include <commdlg.h>
#include <shellapi.h>

#include <deque>
#include <utility>

#include "ui/win32/wide_text.h"

namespace rowlink::ui::win32 {
namespace {

struct Recorder {
  bool active = false;
  bool messages_too = true;
  std::deque<std::string> file_answers;
  std::vector<std::string> messages;
  std::vector<std::string> addresses;
  std::vector<std::string> starts;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

std::optional<std::string> NextFileAnswer(const std::string& start) {
  Recorder& r = TheRecorder();
  r.starts.push_back(start);
  if (r.file_answers.empty()) return std::nullopt;
  std::string answer = std::move(r.file_answers.front());
  r.file_answers.pop_front();
  if (answer.empty()) return std::nullopt;
  return answer;
}

// Room for a long path (up to the system's limit of 32767 characters).
constexpr DWORD kPathRoom = 32768;

std::optional<std::string> FileDialog(HWND owner, const std::string& start,
                                      const std::wstring& filter, bool save) {
  std::wstring file = Wide(start);
  file.resize(kPathRoom, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathRoom;
  // A typed name need not exist yet: the run says so if it still does not;
  // an existing output is replaced without a question.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  file.resize(file.find(L'\0'));
  return Utf8(file);
}

}  // namespace

std::string FilterPattern(std::string_view filter) {
  const size_t open = filter.rfind('(');
  const size_t close = filter.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::string(filter);
  }
  return std::string(filter.substr(open + 1, close - open - 1));
}

void Dialogs::ShowMessage(HWND owner, std::string_view text) {
  if (TheRecorder().active && TheRecorder().messages_too) {
    TheRecorder().messages.emplace_back(text);
    return;
  }
  MessageBoxW(owner, Wide(text).c_str(), kApplicationTitle, MB_OK);
}

std::optional<std::string> Dialogs::OpenFileName(HWND owner, const std::string& start,
                                                 std::string_view filter) {
  if (TheRecorder().active) return NextFileAnswer(start);
  // The filter is the entry's name and its pattern, each ended by a zero,
  // and one zero more after the last pair.
  std::wstring filters = Wide(filter);
  filters += L'\0';
  filters += Wide(FilterPattern(filter));
  filters += L'\0';
  return FileDialog(owner, start, filters, /*save=*/false);
}

std::optional<std::string> Dialogs::SaveFileName(HWND owner, const std::string& start) {
  if (TheRecorder().active) return NextFileAnswer(start);
  return FileDialog(owner, start, std::wstring(), /*save=*/true);
}

void Dialogs::OpenAddress(HWND owner, const std::string& address) {
  if (TheRecorder().active) {
    TheRecorder().addresses.push_back(address);
    return;
  }
  ShellExecuteW(owner, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOW);
}

void Dialogs::StartRecording(bool record_messages) {
  TheRecorder() = Recorder();
  TheRecorder().active = true;
  TheRecorder().messages_too = record_messages;
}

void Dialogs::StopRecording() { TheRecorder() = Recorder(); }

void Dialogs::QueueFileAnswer(const std::string& path) {
  TheRecorder().file_answers.push_back(path);
}

std::vector<std::string> Dialogs::TakeMessages() {
  return std::exchange(TheRecorder().messages, {});
}

std::vector<std::string> Dialogs::TakeOpenedAddresses() {
  return std::exchange(TheRecorder().addresses, {});
}

std::vector<std::string> Dialogs::TakeDialogStarts() {
  return std::exchange(TheRecorder().starts, {});
}

}  // namespace rowlink::ui::win32
