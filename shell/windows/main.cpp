// The program on Windows, with its windows. It is a window program, which
// a console does not wait for.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/interrupt_cleanup.h"
#include "shell/message_boxes.h"
#include "shell/program.h"
#include "shell/window_start.h"
#include "shell/windows_arguments.h"
#include "ui/window_entry.h"

// Windows hands the program its command line whole, as UTF-16; the program
// splits it by its own rules and takes the parameters as UTF-8, the form its
// file layer expects paths in.
int main() {
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
  // Without parameters it opens its windows, and with a file to open (one
  // dropped on the program, or opened with it) too.
  if (arguments.size() <= 1) return rowlink::ui::RunWindows({});
  if (const std::optional<std::string> file = rowlink::WindowInputFile(arguments)) {
    return rowlink::ui::RunWindows(*file);
  }
  // A batch run writes to the console it was started from, or where its
  // streams were redirected; started from Explorer or a shortcut it has
  // neither, and shows its messages in boxes once the run has returned.
  const rowlink::ui::ConsoleStreams console = rowlink::ui::UseParentConsole();
  const auto show = [](std::string_view text, rowlink::BoxIcon icon) {
    using rowlink::ui::BatchMessageIcon;
    BatchMessageIcon shown = BatchMessageIcon::Information;
    if (icon == rowlink::BoxIcon::Warning) shown = BatchMessageIcon::Warning;
    if (icon == rowlink::BoxIcon::Error) shown = BatchMessageIcon::Error;
    rowlink::ui::ShowBatchMessage(text, shown);
  };
  rowlink::BatchStream out(console.out, std::cout, /*errors=*/false, show);
  rowlink::BatchStream errors(console.errors, std::cerr, /*errors=*/true, show);
  return rowlink::RunProgram(arguments, out.Stream(), errors.Stream());
}
