// What scripts/test-packages.sh does with the installed Rowlink's Start-menu
// shortcuts under Wine, reading them as the system's shell does (IShellLinkW):
//   shortcut_tool.exe show LINK
//       prints the program that LINK starts, the folder it starts it in and
//       its arguments, a line each
//   shortcut_tool.exe convert LINK INPUT
//       starts what LINK starts, where it starts it, and converts as the
//       user guide's example does in the window: Input File, INPUT typed
//       into the open dialog's name box, semicolon, one line to ignore, hours
//       as the line values, Create Kelvo File; then Exit. Prints the input
//       file the window took and the message the run ended with.
// Texts are printed in UTF-8; what went wrong goes to standard error, with
// the windows the program showed then, and the exit status is 1.
#include <windows.h>
#include <commctrl.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr wchar_t kMainCaption[] = L"Rowlink: Create Kelvo Files from Text Files";
constexpr wchar_t kReportCaption[] = L"Rowlink: Report";
// The open dialog's file name box: a box with a list (an edit box inside),
// or an edit box.
constexpr int kFileNameEdit = 0x480;
constexpr int kFileNameCombo = 0x47c;
constexpr DWORD kPatience = 60000;

void Print(const std::wstring& text, FILE* to = stdout) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  std::fputs(bytes.c_str(), to);
  std::fputs("\n", to);
  std::fflush(to);
}

bool Fail(const std::wstring& what) {
  Print(L"shortcut_tool: " + what, stderr);
  return false;
}

struct Shortcut {
  std::wstring program, folder, arguments;
};

// The shortcut at `path` as the shell reads it, or false.
bool ReadShortcut(const wchar_t* path, Shortcut& shortcut) {
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  bool read = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path, STGM_READ))) {
    wchar_t program[MAX_PATH] = L"", folder[MAX_PATH] = L"", arguments[MAX_PATH] = L"";
    read = link->GetPath(program, MAX_PATH, nullptr, 0) == S_OK &&
           SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH)) &&
           SUCCEEDED(link->GetArguments(arguments, MAX_PATH));
    shortcut = {program, folder, arguments};
  }
  if (file != nullptr) file->Release();
  if (link != nullptr) link->Release();
  return read || Fail(std::wstring(L"cannot read the shortcut ") + path);
}

// --- Another process's windows, through the messages the system carries
// between processes.

std::wstring Text(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kPatience, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, kPatience, &copied);
  text.resize(copied);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// The first visible top-level window of process `process` for which `wanted`
// holds, waiting for it up to a minute; null when none came.
HWND WaitForWindow(DWORD process, const std::function<bool(HWND)>& wanted) {
  struct Search {
    DWORD process;
    const std::function<bool(HWND)>* wanted;
    HWND found;
  } search{process, &wanted, nullptr};
  for (DWORD waited = 0; waited < kPatience; waited += 100) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto& search = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != search.process || !IsWindowVisible(window) || !(*search.wanted)(window)) {
            return TRUE;
          }
          search.found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(100);
  }
  return nullptr;
}

// The first child of `parent` for which `wanted` holds, or null.
HWND FindChild(HWND parent, const std::function<bool(HWND)>& wanted) {
  struct Search {
    const std::function<bool(HWND)>* wanted;
    HWND found;
  } search{&wanted, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        if (!(*search.wanted)(child)) return TRUE;
        search.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Button(HWND window, const wchar_t* caption) {
  return FindChild(window,
                   [&](HWND child) { return ClassOf(child) == L"Button" && Text(child) == caption; });
}

// Tells the control's window that the user did `code` on it, as the control
// itself would.
void Notify(HWND control, WORD code, bool wait) {
  const WPARAM command = MAKEWPARAM(GetDlgCtrlID(control), code);
  if (wait) {
    SendMessageW(GetParent(control), WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
  } else {
    PostMessageW(GetParent(control), WM_COMMAND, command, reinterpret_cast<LPARAM>(control));
  }
}

// The main window's list that offers every entry of `entries`.
HWND ListOffering(HWND window, std::initializer_list<const wchar_t*> entries) {
  return FindChild(window, [&](HWND child) {
    if (ClassOf(child) != L"ComboBox") return false;
    for (const wchar_t* entry : entries) {
      if (SendMessageW(child, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(entry)) < 0) {
        return false;
      }
    }
    return true;
  });
}

bool Choose(HWND list, const wchar_t* entry) {
  const LRESULT index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(entry));
  if (index < 0) return false;
  SendMessageW(list, CB_SETCURSEL, index, 0);
  Notify(list, CBN_SELCHANGE, /*wait=*/true);
  return true;
}

// The edit box beside `button`, at its height to the right of it.
HWND BoxBeside(HWND window, HWND button) {
  RECT at;
  GetWindowRect(button, &at);
  HWND nearest = nullptr;
  LONG nearest_left = 0;
  FindChild(window, [&](HWND child) {
    RECT box;
    GetWindowRect(child, &box);
    if (ClassOf(child) == L"Edit" && box.left >= at.right && box.top < at.bottom &&
        box.bottom > at.top && (nearest == nullptr || box.left < nearest_left)) {
      nearest = child;
      nearest_left = box.left;
    }
    return false;
  });
  return nearest;
}

// The text of a message box: its longest static text.
std::wstring MessageText(HWND box) {
  std::wstring text;
  FindChild(box, [&](HWND child) {
    if (ClassOf(child) == L"Static" && Text(child).size() > text.size()) text = Text(child);
    return false;
  });
  return text;
}

bool IsDialog(HWND window) { return ClassOf(window) == L"#32770"; }

// Shows on standard error what the process has on the screen: each visible
// window's class and caption, and the texts in it.
void ShowWindows(DWORD process) {
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != static_cast<DWORD>(data) || !IsWindowVisible(window)) return TRUE;
        Print(L"window " + ClassOf(window) + L" \"" + Text(window) + L"\"", stderr);
        FindChild(window, [](HWND child) {
          const std::wstring text = Text(child);
          Print(L"  " + ClassOf(child) + L" " + std::to_wstring(GetDlgCtrlID(child)) +
                    (IsWindowVisible(child) ? L" \"" : L" hidden \"") + text + L"\"",
                stderr);
          return false;
        });
        return TRUE;
      },
      static_cast<LPARAM>(process));
}

bool Convert(const wchar_t* path, const wchar_t* input_path) {
  Shortcut shortcut;
  if (!ReadShortcut(path, shortcut)) return false;
  std::wstring command = L"\"" + shortcut.program + L"\" " + shortcut.arguments;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(shortcut.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, shortcut.folder.empty() ? nullptr : shortcut.folder.c_str(), &start,
                      &started)) {
    return Fail(L"cannot start " + shortcut.program);
  }
  CloseHandle(started.hThread);
  const DWORD process = started.dwProcessId;
  auto ends = [&] {
    if (WaitForSingleObject(started.hProcess, kPatience) != WAIT_OBJECT_0) {
      TerminateProcess(started.hProcess, 1);
      return Fail(L"the program did not end");
    }
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return status == 0 || Fail(L"the program ended with " + std::to_wstring(status));
  };
  auto gives_up = [&](const std::wstring& what) {
    ShowWindows(process);
    TerminateProcess(started.hProcess, 1);
    CloseHandle(started.hProcess);
    return Fail(what);
  };

  HWND main = WaitForWindow(process, [](HWND window) { return Text(window) == kMainCaption; });
  if (main == nullptr) return gives_up(L"the main window did not open");
  HWND input = Button(main, L"Input File");
  HWND create = Button(main, L"Create Kelvo File");
  HWND exit = Button(main, L"Exit");
  HWND input_box = input == nullptr ? nullptr : BoxBeside(main, input);
  if (create == nullptr || exit == nullptr || input_box == nullptr) {
    return gives_up(L"the main window lacks its buttons or its input box");
  }

  // The input's path typed into the name box, as a user who goes to the
  // folder and picks the file ends.
  Notify(input, BN_CLICKED, /*wait=*/false);
  HWND dialog = WaitForWindow(process, [](HWND window) {
    return IsDialog(window) &&
           (GetDlgItem(window, kFileNameEdit) != nullptr || GetDlgItem(window, kFileNameCombo) != nullptr);
  });
  if (dialog == nullptr) return gives_up(L"the open dialog did not open");
  HWND name_box = nullptr;
  if (HWND combo = GetDlgItem(dialog, kFileNameCombo); combo != nullptr && IsWindowVisible(combo)) {
    name_box = FindChild(combo, [](HWND child) { return ClassOf(child) == L"Edit"; });
  } else {
    name_box = GetDlgItem(dialog, kFileNameEdit);
  }
  if (name_box == nullptr) return gives_up(L"the open dialog has no file name box");
  SendMessageW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(input_path));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  for (DWORD waited = 0; IsWindow(dialog) && waited < kPatience; waited += 100) Sleep(100);
  if (IsWindow(dialog)) return gives_up(L"the open dialog did not take " + std::wstring(input_path));
  // Picking the input ends with the Report window.
  if (WaitForWindow(process, [](HWND window) { return Text(window) == kReportCaption; }) == nullptr) {
    return gives_up(L"the Report window did not open");
  }
  Print(L"input: " + Text(input_box));

  HWND separators = ListOffering(main, {L"tab", L"comma", L"semicolon", L"blank"});
  if (separators == nullptr || !Choose(separators, L"semicolon")) {
    return gives_up(L"no separator list offers semicolon");
  }
  HWND arrows = FindChild(main, [](HWND child) { return ClassOf(child) == UPDOWN_CLASSW; });
  HWND ignore = arrows == nullptr ? nullptr : reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0));
  if (ignore == nullptr) return gives_up(L"no box of lines to ignore");
  SendMessageW(ignore, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
  Notify(ignore, EN_KILLFOCUS, /*wait=*/true);
  // The line values' list offers the value 1 beside the columns.
  HWND values = ListOffering(main, {L"1", L"hours"});
  if (values == nullptr || !Choose(values, L"hours")) return gives_up(L"no line values list offers hours");

  Notify(create, BN_CLICKED, /*wait=*/false);
  HWND message = WaitForWindow(process, [](HWND window) { return IsDialog(window) && !MessageText(window).empty(); });
  if (message == nullptr) return gives_up(L"the run ended without a message");
  Print(L"message: " + MessageText(message));
  PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  for (DWORD waited = 0; IsWindow(message) && waited < kPatience; waited += 100) Sleep(100);
  Notify(exit, BN_CLICKED, /*wait=*/false);
  return ends();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  CoInitialize(nullptr);
  const std::wstring what = argc > 1 ? argv[1] : L"";
  bool done = false;
  if (what == L"show" && argc == 3) {
    Shortcut shortcut;
    done = ReadShortcut(argv[2], shortcut);
    if (done) {
      Print(shortcut.program);
      Print(shortcut.folder);
      Print(shortcut.arguments);
    }
  } else if (what == L"convert" && argc == 4) {
    done = Convert(argv[2], argv[3]);
  } else {
    Fail(L"usage: shortcut_tool.exe show LINK | convert LINK INPUT");
  }
  CoUninitialize();
  return done ? 0 : 1;
}
