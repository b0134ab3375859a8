// The batch-only program on Windows, a console program: started without
// parameters, it prints its usage.
#include <iostream>
#include <string>
#include <vector>

#include "engine/system/interrupt_cleanup.h"
#include "shell/program.h"
#include "shell/windows_arguments.h"

// Windows hands the program its command line whole, as UTF-16; the program
// splits it by its own rules and takes the parameters as UTF-8, the form its
// file layer expects paths in.
int main() {
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
