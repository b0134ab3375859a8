// Replays conversion fuzzer inputs through the text reading and keeps what
// each run gave, so that two versions of the engine can be compared on the
// fuzzer's corpus byte for byte (fuzz/compare-text-reading.sh):
//   text_reading_replay OUT_FOLDER INPUT...
// For each INPUT it writes OUT_FOLDER/<its name>: the run's outcome on the
// first line, then the network file as the run left it. The settings are
// the fuzzer's, in the text reading without trimming, on one thread.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/conversion_run.h"
#include "fuzz/conversion_case.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER INPUT...\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  const std::string work = out + "/.run";
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string bytes = Read(path);
    if (bytes.size() < rowlink_fuzz::kSettingsBytes) continue;
    rowlink::ConversionSettings s;
    rowlink_fuzz::TextSettingsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), s);
    s.Threading = rowlink::Threading::OneThread;
    s.InputPath = work + ".in";
    s.OutputPath = work + ".net";
    Write(s.InputPath, bytes.substr(rowlink_fuzz::kSettingsBytes));
    Write(s.OutputPath, "OLD");
    rowlink::SilentObserver quiet;
    const rowlink::RunOutcome outcome = rowlink::RunConversion(s, quiet);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    Write(out + "/" + name, std::to_string(static_cast<int>(outcome)) + "\n" + Read(s.OutputPath));
  }
  ::unlink((work + ".in").c_str());
  ::unlink((work + ".net").c_str());
  return 0;
}
