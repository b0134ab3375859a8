#include <iostream>
#include <string>
#include <vector>

#include "shell/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
