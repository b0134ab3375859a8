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
    "       rowlink-generate --flood crafted|random [--names K] [--seed S] OUTPUT\n"
    "Writes a header line and N lines \"name,name,value\" with K distinct names of L bytes.\n"
    "With --flood: K distinct names of 8 bytes, each once, two to a line; crafted ones\n"
    "all collide under the unkeyed hash that Rowlink's registry had before, random ones\n"
    "are the same input without the attack.\n";

}  // namespace

int main(int argc, char** argv) {
  rowlink::bench::WorkloadShape shape;
  std::string flood;  // empty: an ordinary edge list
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
    else if (arg == "--flood" && i + 1 < argc) flood = argv[++i];
    else if (!arg.starts_with("-") && output.empty()) output = arg;
    else {
      std::cerr << kUsage;
      return 1;
    }
  }
  if (output.empty() || shape.Rows < 0 || shape.Names < 1 ||
      !(flood.empty() || flood == "crafted" || flood == "random")) {
    std::cerr << kUsage;
    return 1;
  }
  try {
    const long long size =
        flood.empty()
            ? rowlink::bench::WriteWorkload(shape, output)
            : rowlink::bench::WriteFlood({shape.Names, flood == "crafted", shape.Seed}, output);
    std::cerr << output << ": " << size << " bytes\n";
  } catch (const std::exception& error) {
    std::cerr << "rowlink-generate: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
