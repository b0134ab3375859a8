// A run ended from outside at any moment, without a chance to clean up (the
// out-of-memory killer, kill -9, a task manager): the folder must hold the
// input and either the old network, unchanged, or the whole new one, and
// nothing else but, after a kill in the instant of the final move, the
// whole new network under its temporary name (on Windows, after a kill in
// the instant of its creation, also an empty one, and after one right before
// the system's replace, a second name of the old network). An old network that
// another name shares is written in place: a kill during that copy leaves
// it partly new. A partition file beside it is the old one or the whole new
// one, and the new one whenever the network is.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/tests/child_process.h"
#include "engine/tests/run_fixture.h"
#include "shell/tests/program_folder.h"

namespace rowlink::test {
namespace {

using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

constexpr const char* kOldNetwork = "the old network";
constexpr const char* kOldPartition = "the old partition";
constexpr int kKills = 16;
#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Enough ties that both passes take a while: the second one copies and
// renumbers every tie line of a 2-mode network.
std::string Input() {
  std::string input;
  for (int n = 0; n < 600000; ++n) {
    input.append("person").append(std::to_string(n % 40000)).append(";club");
    input.append(std::to_string(n % 9000)).append(";").append(std::to_string(n % 97)).append("\n");
  }
  return input;
}

// Starts the program in `folder` and returns how long it took until the new
// network was in place (the batch run's pause after it not counted).
double SecondsUntilWritten(const ProgramFolder& dir, const std::vector<std::string>& parameters,
                           const TempDir& streams) {
  const auto start = Clock::now();
  ChildProcess program(ProgramPath(), parameters, dir.Path(), streams.File("out"),
                       streams.File("err"));
  const auto old_size = std::filesystem::file_size(dir.Path() / "out.net");
  while (std::filesystem::file_size(dir.Path() / "out.net") == old_size) {
    if (program.Wait(0)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(program.Wait(60), 0) << ReadBytes(streams.File("err"));
  return seconds;
}

TEST(KilledRunTest, LeavesTheOldNetworkOrTheWholeNewOneAndNothingElse) {
  ProgramFolder dir;
  TempDir streams;
  dir.Write("in.csv", Input());
  struct Way {
    const char* mode;
    bool in_place;
    // With the partition file, which goes into place just before the network.
    bool partition = false;
  };
  for (const Way way : {Way{"2", false}, Way{"1", false}, Way{"1", true}, Way{"2", false, true}}) {
    const char* const mode = way.mode;
    SCOPED_TRACE(std::string("mode ") + mode + (way.in_place ? ", in place" : "") +
                 (way.partition ? ", with a partition" : ""));
    std::filesystem::remove(dir.Path() / "other.net");
    std::filesystem::remove(dir.Path() / "out.clu");
    dir.Write("out.net", kOldNetwork);
    if (way.in_place) std::filesystem::create_hard_link(dir.Path() / "out.net", dir.Path() / "other.net");
    std::vector<std::string> parameters = {"in.csv", "out.net", "semicolon", "1", "2",
                                           "3", "0", mode, "1"};
    if (way.partition) parameters.push_back("--partition");
    // The faster of two runs: a start of the program can take much longer
    // than the next (under an emulator, most of all), and kills spread over
    // a too long run would mostly come after its end.
    double run_seconds = 1e9;
    for (int calibration = 0; calibration < 2; ++calibration) {
      dir.Write("out.net", kOldNetwork);
      run_seconds = std::min(run_seconds, SecondsUntilWritten(dir, parameters, streams));
    }
    const std::string network = dir.Read("out.net");
    ASSERT_GT(network.size(), 1000u);
    const std::string partition = way.partition ? dir.Read("out.clu") : "";

    // Spread over the whole run, from its start to the moment the network
    // is moved into place, and a little beyond; with a partition also close
    // around the two moves, where the partition goes first.
    std::vector<double> moments;
    for (int kill = 0; kill < kKills; ++kill) moments.push_back(1.1 * kill / (kKills - 1));
    if (way.partition) {
      for (int kill = 0; kill < kKills / 2; ++kill) moments.push_back(0.9 + 0.24 * kill / kKills);
    }
    int old_kept = 0;
    int left_behind = 0;       // by the kills spread over the run
    int left_near_moves = 0;   // by those close around the moves
    int new_partition_old_network = 0;
    for (size_t kill = 0; kill < moments.size(); ++kill) {
      const bool near_moves = kill >= static_cast<size_t>(kKills);
      const auto moment = std::chrono::duration<double>(run_seconds * moments[kill]);
      SCOPED_TRACE("killed after " + std::to_string(moment.count()) + " s of " +
                   std::to_string(run_seconds) + " s");
      dir.Write("out.net", kOldNetwork);
      if (way.partition) dir.Write("out.clu", kOldPartition);
      {
        ChildProcess program(ProgramPath(), parameters, dir.Path(), streams.File("out"),
                             streams.File("err"));
        std::this_thread::sleep_for(moment);
        program.Kill();
      }
      // The one moment a kill can leave a file is that of the new network's
      // naming right before its move (on Windows also that of its creation,
      // before the system is told to delete it): the file is then the whole
      // network (or still empty). A half-written one is never left.
      for (const std::string& name : dir.Names()) {
        if (name == "in.csv" || name == "out.net" || name == "other.net" ||
            (way.partition && name == "out.clu")) {
          continue;
        }
        const std::string left = dir.Read(name);
        // On Windows the system's replace works on a second name of the
        // old network, made right before it: a kill in that instant leaves
        // that name, with the old network.
        const bool second_name_of_the_old = kOnWindows && left == kOldNetwork;
        const bool the_new_partition = way.partition && left == partition;
        // Wine's replace moves the replaced file to a name of its own,
        // rf….tmp, which it makes empty first: a kill within it can leave
        // that name, empty or with the old file.
        const bool wines_own = kOnWindows && name.starts_with("rf") && name.ends_with(".tmp") &&
                               (left.empty() || left == kOldNetwork || left == kOldPartition);
        EXPECT_TRUE(wines_own ||
                    (name.starts_with(".rowlink-network-") &&
                     (left.empty() || left == network || second_name_of_the_old ||
                      the_new_partition || (kOnWindows && left == kOldPartition))))
            << name << " left behind, " << left.size() << " bytes of " << network.size();
        std::filesystem::remove(dir.Path() / name);
        ++(near_moves ? left_near_moves : left_behind);
      }
      const std::string found = dir.Read("out.net");
      if (way.in_place) {
        EXPECT_EQ(dir.Read("other.net"), found);
      }
      if (way.partition) {
        // Each file whole, old or new; a new network only beside the new partition.
        const std::string found_partition = dir.Read("out.clu");
        EXPECT_TRUE(found_partition == kOldPartition || found_partition == partition)
            << "a partition file of " << found_partition.size() << " bytes";
        if (found != kOldNetwork) {
          EXPECT_TRUE(found_partition == partition);
        }
        if (found == kOldNetwork && found_partition == partition) ++new_partition_old_network;
      }
      if (found == kOldNetwork) {
        ++old_kept;
      } else if (way.in_place) {
        // The new network's start over what is left of the old one.
        const size_t copied = static_cast<size_t>(
            std::mismatch(found.begin(), found.end(), network.begin(), network.end()).first -
            found.begin());
        const std::string old = kOldNetwork;
        EXPECT_EQ(found.substr(copied), copied < old.size() ? old.substr(copied) : "")
            << "not a network copied over the old one: " << found.size() << " bytes";
      } else {
        EXPECT_TRUE(found == network) << "neither the old network nor the whole new one: "
                                      << found.size() << " bytes";
      }
    }
    // Most kills came before the move, while the run was still working, and
    // that moment is short.
    EXPECT_GE(old_kept, kKills / 3);
    EXPECT_LE(left_behind, 2);
    EXPECT_LE(left_near_moves, kKills / 4);
    // Both files are flushed before either moves, so that only the two
    // moves lie between the partition's and the network's change: a kill
    // finds the new partition beside the old network all but never.
    EXPECT_LE(new_partition_old_network, 1);
  }
}

}  // namespace
}  // namespace rowlink::test
