#include "ui/win32/dialogs.h"

#include <commdlg.h>
#include <shellapi.h>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/win32/wide_text.h"

namespace rowlink::ui::win32 {
namespace {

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
  if (DialogRecorder::RecordMessage(text)) return;
  MessageBoxW(owner, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), MB_OK);
}

std::optional<std::string> Dialogs::OpenFileName(HWND owner, const std::string& start,
                                                 std::string_view filter) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start);
  // The filter is the entry's name and its pattern, each ended by a zero,
  // and one zero more after the last pair.
  std::wstring filters = Wide(filter);
  filters += L'\0';
  filters += Wide(FilterPattern(filter));
  filters += L'\0';
  return FileDialog(owner, start, filters, /*save=*/false);
}

std::optional<std::string> Dialogs::SaveFileName(HWND owner, const std::string& start) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start);
  return FileDialog(owner, start, std::wstring(), /*save=*/true);
}

void Dialogs::OpenAddress(HWND owner, const std::string& address) {
  if (DialogRecorder::Recording()) {
    DialogRecorder::RecordAddress(address);
    return;
  }
  ShellExecuteW(owner, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace rowlink::ui::win32
