// rowlink-generate: writes a seeded edge list for trying Rowlink on large files.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/workload.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: rowlink-generate [--rows N] [--names K] [--length L] [--tab] [--two-mode]\n"
    "                        [--info] [--seed S] OUTPUT\n"
    "Writes a header line and N lines \"name,name,value\" with K distinct names of L bytes.\n";

}  // namespace

int main(int argc, char** argv) {
  rowlink::bench::WorkloadShape shape;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto number = [&]() -> long long {
      if (i + 1 >= argc) {
        std::cerr << kUsage;
        std::exit(1);
      }
      return std::atoll(argv[++i]);
    };
    if (arg == "--rows") shape.Rows = number();
    else if (arg == "--names") shape.Names = number();
    else if (arg == "--length") shape.NameLength = static_cast<int>(number());
    else if (arg == "--seed") shape.Seed = static_cast<uint64_t>(number());
    else if (arg == "--tab") shape.Separator = '\t';
    else if (arg == "--two-mode") shape.TwoMode = true;
    else if (arg == "--info") shape.InfoColumns = true;
    else if (!arg.starts_with("-") && output.empty()) output = arg;
    else {
      std::cerr << kUsage;
      return 1;
    }
  }
  if (output.empty() || shape.Rows < 0 || shape.Names < 1) {
    std::cerr << kUsage;
    return 1;
  }
  try {
    const long long size = rowlink::bench::WriteWorkload(shape, output);
    std::cerr << output << ": " << size << " bytes\n";
  } catch (const std::exception& error) {
    std::cerr << "rowlink-generate: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
