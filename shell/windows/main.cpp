// The program on Windows, with its windows. It is a window program, which
// a console does not wait for.
#include <iostream>
#include <string>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "shell/program.h"
#include "shell/windows_arguments.h"
#include "ui/window_entry.h"

// Windows hands the program its command line whole, as UTF-16; the program
// splits it by its own rules and takes the parameters as UTF-8, the form its
// file layer expects paths in.
int main() {
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
  // Without parameters it opens its windows; with them it writes to the
  // console it was started from.
  if (arguments.size() <= 1) return rowlink::ui::RunWindows();
  rowlink::ui::UseParentConsole();
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
