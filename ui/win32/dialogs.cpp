#include "ui/win32/dialogs.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "ui/application_title.h"
#include "ui/dialog_recorder.h"
#include "ui/win32/wide_text.h"
#include "ui/window_text.h"

namespace rowlink::ui::win32 {
namespace {

// Room for a long path (up to the system's limit of 32767 characters).
constexpr DWORD kPathRoom = 32768;

// The dialog's list of file types: each entry's name and its patterns
// (joined by ';'), each ended by a zero, and one zero more after the last.
std::wstring FilterList(FileFilters filters) {
  std::wstring list;
  for (const std::string_view entry : filters) {
    list += Wide(entry);
    list += L'\0';
    std::string patterns;
    for (const std::string& pattern : FilterPatterns(entry)) {
      if (!patterns.empty()) patterns += ';';
      patterns += pattern;
    }
    list += Wide(patterns);
    list += L'\0';
  }
  return list;
}

// The user's documents folder, or empty when the system does not say.
std::wstring DocumentsFolder() {
  PWSTR folder = nullptr;
  std::wstring documents;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder))) documents = folder;
  CoTaskMemFree(folder);
  return documents;
}

std::optional<std::string> FileDialog(HWND owner, const std::string& start,
                                      const std::string& name, FileFilters filters, int& filter,
                                      std::string_view default_ending, bool save) {
  // The dialog opens in `start`, a folder, with `name` in its name field.
  std::wstring file = Wide(name);
  if (file.size() >= kPathRoom) file.clear();
  file.resize(kPathRoom, L'\0');
  const std::wstring folder = start.empty() ? DocumentsFolder() : Wide(start);
  const std::wstring list = FilterList(filters);
  const std::wstring ending = Wide(default_ending);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = list.empty() ? nullptr : list.c_str();
  // The system counts the file types from 1.
  dialog.nFilterIndex = static_cast<DWORD>(std::max(filter, 0) + 1);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kPathRoom;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = ending.empty() ? nullptr : ending.c_str();
  // A typed name need not exist yet: the run says so if it still does not;
  // an existing output is replaced without a question.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  if (dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= filters.size()) {
    filter = static_cast<int>(dialog.nFilterIndex) - 1;
  }
  file.resize(file.find(L'\0'));
  return Utf8(file);
}

}  // namespace

void Dialogs::ShowMessage(HWND owner, std::string_view text, MessageIcon icon) {
  if (DialogRecorder::RecordMessage(text)) return;
  const UINT kind = icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION;
  MessageBoxW(owner, Wide(text).c_str(), Wide(kApplicationTitle).c_str(), MB_OK | kind);
}

std::optional<std::string> Dialogs::OpenFileName(HWND owner, const std::string& start,
                                                 FileFilters filters, int& filter) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start, filter);
  return FileDialog(owner, start, {}, filters, filter, {}, /*save=*/false);
}

std::optional<std::string> Dialogs::SaveFileName(HWND owner, const std::string& start,
                                                 const std::string& name, FileFilters filters,
                                                 std::string_view default_ending) {
  if (DialogRecorder::Recording()) return DialogRecorder::NextFileAnswer(start + name);
  int filter = 0;
  return FileDialog(owner, start, name, filters, filter, default_ending, /*save=*/true);
}

void Dialogs::OpenAddress(HWND owner, const std::string& address) {
  if (DialogRecorder::Recording()) {
    DialogRecorder::RecordAddress(address);
    return;
  }
  ShellExecuteW(owner, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOW);
}

}  // namespace rowlink::ui::win32
