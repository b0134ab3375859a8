// A full disk at every moment of a run, on a real file system: a small
// tmpfs (mounted by the tests when they run as root), filled so that only
// so many bytes are left before each run. Whatever the level, the run
// writes the whole network or fails with "Disk full", and then the old
// network (and partition) are exactly as they were and nothing is left
// beside them: also where the old file is written over in place, and
// behind a link to nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

constexpr size_t kPage = 4096;

// Whether the file at `path` holds `bytes`; the failure names sizes only, as
// the files are large.
::testing::AssertionResult Holds(const std::string& path, const std::string& bytes) {
  const std::string found = ReadBytes(path);
  if (found == bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " holds " << found.size()
                                       << " bytes other than the " << bytes.size() << " expected";
}

// A tmpfs of `bytes` at `folder`, unmounted when the object goes.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, size_t bytes) : folder_(folder) {
    std::filesystem::create_directory(folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    error_ = mounted_ ? "" : std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

  // Takes all the free room but `left` bytes (in whole pages) with a file
  // of its own, which Empty gives back.
  bool LeaveFree(size_t left) {
    Empty();
    struct statvfs space;
    if (::statvfs(folder_.c_str(), &space) != 0) return false;
    const size_t free = static_cast<size_t>(space.f_bavail) * space.f_frsize;
    if (free <= left) return true;
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool taken = ::fallocate(fd, 0, 0, static_cast<off_t>(free - left)) == 0;
    ::close(fd);
    return taken;
  }
  void Empty() { std::filesystem::remove(folder_ + "/filler"); }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string error_;
};

// A network of some 200 kB, with work files of about as much.
std::string Input() {
  std::string input;
  for (int n = 0; n < 12000; ++n) {
    input += "person" + std::to_string(n % 3001) + ";club" + std::to_string(n % 211) + ";" +
             std::to_string(n % 17) + "\n";
  }
  return input;
}

struct Shape {
  const char* name;
  bool old_network;      // an old network is there to be replaced
  bool second_name;      // it has another hard link: it is written in place
  bool link_to_nothing;  // the output is a link to a file not there yet
  bool partition;        // a 2-mode run that writes the partition file too
  // The run is the user nobody's, who may write the old file but not its
  // folder: the network is written in place, and its work files and the
  // network itself first go to the temporary folder, on another disk.
  bool as_nobody = false;
};

TEST(FullDiskTest, EveryFillLevelLeavesTheOldFilesOrTheWholeNewOnes) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs takes root";
  TempDir dir;
  SmallDisk disk(dir.File("disk"), 2 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs here: " << disk.Error();
  const std::string input = dir.File("in.csv");  // beside the disk, not on it
  WriteBytes(input, Input());
  ::chmod(dir.Path().c_str(), 0755);  // for nobody
  const std::string out = dir.File("disk/out.net");
  // Smaller than the new network, so that writing over it needs more room.
  const std::string old_network(20000, 'o');
  const std::string old_partition = "the old partition";

  const Shape shapes[] = {
      {"a new network", false, false, false, false},
      {"an old network replaced", true, false, false, false},
      {"an old network with a second name, written in place", true, true, false, false},
      {"through a link to nothing", false, false, true, false},
      {"an old network and partition replaced", true, false, false, true},
      {"in place with a partition", true, true, false, true},
      {"in place, everything else on another disk", true, false, false, false, true},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    ConversionSettings settings = SemicolonSettings(input, out);
    settings.ValueKind = ValueKind::FromColumn;
    settings.ValueColumn = 3;
    settings.TwoMode = shape.partition;
    settings.WritePartition = shape.partition;

    // Sets the disk's old files up afresh; returns the names on it.
    const auto set_up = [&] {
      disk.Empty();
      for (const auto& entry : std::filesystem::directory_iterator(dir.File("disk"))) {
        std::filesystem::remove(entry.path());
      }
      if (shape.old_network) WriteBytes(out, old_network);
      if (shape.second_name) {
        std::filesystem::create_hard_link(out, dir.File("disk/other.net"));
      }
      if (shape.link_to_nothing) std::filesystem::create_symlink("linked.net", out);
      if (shape.partition) WriteBytes(dir.File("disk/out.clu"), old_partition);
      if (shape.as_nobody) ::chmod(out.c_str(), 0666);
      return FileNames(dir.File("disk"));
    };

    // "written", or the error's message.
    const auto run = [&] {
      const auto convert = [&]() -> std::string {
        RecordingObserver observer;
        try {
          return RunConversion(settings, observer) == RunOutcome::Written ? "written" : "refused";
        } catch (const EInOutError& error) {
          return error.what();
        }
      };
      if (!shape.as_nobody) return convert();
      const int code = RunAsNobody([&] {
        const std::string outcome = convert();
        return outcome == "written" ? 0 : outcome == FileError("", ENOSPC).what() ? 1 : 2;
      });
      return code == 0 ? std::string("written")
                       : code == 1 ? std::string(FileError("", ENOSPC).what())
                                   : "failed as nobody: " + std::to_string(code);
    };

    // The whole new files, from a run with room enough.
    set_up();
    ASSERT_EQ(run(), "written");
    const std::string network = ReadBytes(out);
    const std::string partition = shape.partition ? ReadBytes(dir.File("disk/out.clu")) : "";

    // From no room at all to room for everything, a page at a time at
    // first, where the work files' first blocks fail, then in larger steps.
    int written = 0, full = 0;
    for (size_t left = 0; left <= 1200 * 1024; left += left < 64 * 1024 ? kPage : 5 * kPage) {
      SCOPED_TRACE(std::to_string(left) + " bytes free");
      const std::vector<std::string> names = set_up();
      ASSERT_TRUE(disk.LeaveFree(left));
      const std::string outcome = run();
      disk.Empty();
      if (outcome == "written") {
        ++written;
        EXPECT_TRUE(Holds(out, network));
        if (shape.second_name) {
          EXPECT_TRUE(Holds(dir.File("disk/other.net"), network));
        }
        if (shape.partition) {
          EXPECT_TRUE(Holds(dir.File("disk/out.clu"), partition));
        }
        std::vector<std::string> expected = names;
        if (shape.link_to_nothing) expected.push_back("linked.net");
        if (!shape.old_network && !shape.link_to_nothing) expected.push_back("out.net");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FileNames(dir.File("disk")), expected);
        continue;
      }
      ++full;
      ASSERT_EQ(outcome, FileError("", ENOSPC).what());
      // Room for the work files and the network, or for the network twice
      // (the one written first, and its copy over an old file), is enough:
      // the work files give their room back before the copy.
      EXPECT_LT(left, 2 * network.size() + 64 * 1024);
      EXPECT_EQ(FileNames(dir.File("disk")), names);
      if (shape.old_network) {
        EXPECT_TRUE(Holds(out, old_network));
      }
      if (shape.second_name) {
        EXPECT_TRUE(Holds(dir.File("disk/other.net"), old_network));
      }
      if (shape.partition) {
        EXPECT_TRUE(Holds(dir.File("disk/out.clu"), old_partition));
      }
    }
    // The levels reached both ends.
    EXPECT_GT(full, 10);
    EXPECT_GT(written, 10);
  }
}

}  // namespace
}  // namespace rowlink::test
