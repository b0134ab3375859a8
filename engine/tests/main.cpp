// The engine tests' entry. Beside GoogleTest's flags it takes one of its
// own: --portable-scan switches the whole process to the portable scan
// (wide::UsePortableScan), so that CTest runs the run tests once on each
// way of scanning, as on a processor without vector instructions.
#include <gtest/gtest.h>

#include <iostream>
#include <string_view>

#include "engine/reading/wide_scan.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);  // takes GoogleTest's flags out of argv
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--portable-scan") {
      rowlink::wide::UsePortableScan(true);
    } else {
      std::cerr << "engine_tests: unknown parameter " << argv[i] << "\n";
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
