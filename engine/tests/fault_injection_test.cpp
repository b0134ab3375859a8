// Every file operation of a run fails in turn; every time the run must report
// the error and leave nothing behind, and the old network file must be as it
// was, unless only the flush after the move failed: then the new one is in
// place, as the move did happen. A network written over the old file in
// place is the old one, or the new one's start, after every failure. Only
// the write-out ahead of the flush may fail unseen.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "engine/system/file_faults.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

// A full disk, a failing device and a refusal, in the system's numbering.
#ifdef _WIN32
constexpr int kFaults[] = {ERROR_DISK_FULL, ERROR_IO_DEVICE, ERROR_ACCESS_DENIED};
#else
constexpr int kFaults[] = {ENOSPC, EIO, EACCES};
#endif

struct Shape {
  const char* name;
  bool interactive;
  bool two_mode;
  Threading threading;  // on two threads, the input's reads fail on the reading thread
  // The old network has a second name, so the run writes it in place: the
  // whole new network is flushed elsewhere first, then copied over it.
  bool in_place = false;
  // The run writes the partition file too, which goes into place just
  // before the network.
  bool partition = false;
  // The output is a link to nothing yet: the new network appears where it
  // leads, whole, or not at all.
  bool link_to_nothing = false;
  // The file system has no unnamed files: the new network has a name of
  // its own from the start.
  bool named_from_the_start = false;
  // A vertex table gives a partition with its legend and a vector, which
  // go into place in that order, after the mode partition and before the
  // network.
  bool side_files = false;
};

// The files that the vertex table's columns give, in the order they move.
constexpr const char* kSideFiles[] = {"out.club.clu", "out.club.legend.csv", "out.w.vec"};

// More than one read block and more than one write buffer, so that the
// middle of a pass has fault points too.
std::string LargeInput() {
  std::string input = "from;to;weight\n";
  for (int n = 0; n < 90000; ++n) {
    input += "name" + std::to_string(n % 997) + ";other" + std::to_string(n % 503) + ";" +
             std::to_string(n) + "\n";
  }
  return input;
}

TEST(FaultInjectionTest, EveryFailingFileOperationIsReportedAndLeavesNoTrace) {
  const std::string input = LargeInput();
  const Shape shapes[] = {{"batch 1-mode", false, false, Threading::OneThread},
                          {"batch 2-mode", false, true, Threading::OneThread},
                          {"interactive 1-mode", true, false, Threading::OneThread},
                          {"interactive 2-mode", true, true, Threading::OneThread},
                          {"batch 1-mode, two threads", false, false, Threading::TwoThreads},
                          {"interactive 2-mode, two threads", true, true, Threading::TwoThreads},
                          {"batch 1-mode, in place", false, false, Threading::OneThread, true},
                          {"interactive 2-mode, in place", true, true, Threading::OneThread, true},
                          {"batch 2-mode with a partition", false, true, Threading::OneThread,
                           false, true},
                          {"interactive 2-mode with a partition, two threads", true, true,
                           Threading::TwoThreads, false, true},
                          {"batch 2-mode in place with a partition", false, true,
                           Threading::OneThread, true, true},
                          {"batch 1-mode with a vertex table's files", false, false,
                           Threading::OneThread, false, false, false, false, true},
                          {"interactive 2-mode with a partition and a vertex table's files, "
                           "in place", true, true, Threading::OneThread, true, true, false, false,
                           true},
#ifndef _WIN32
                          // (Wine resolves no links.)
                          {"batch 1-mode through a link to nothing", false, false,
                           Threading::OneThread, false, false, true},
                          {"interactive 2-mode through a link to nothing with a partition", true,
                           true, Threading::TwoThreads, false, true, true},
                          {"batch 2-mode with a partition, named from the start", false, true,
                           Threading::OneThread, false, true, false, true},
#endif
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    SimulateNoUnnamedFiles(shape.named_from_the_start);
    TempDir dir;
    ScopedCurrentDirectory current(dir.Path());
    WriteBytes(dir.File("in.csv"), input);
    ConversionSettings settings = SemicolonSettings(dir.File("in.csv"), dir.File("out.net"));
    settings.Interactive = shape.interactive;
    settings.ValueKind = ValueKind::FromColumn;
    settings.ValueColumn = 3;
    settings.SkipLines = 1;
    settings.TwoMode = shape.two_mode;
    settings.Threading = shape.threading;
    settings.WritePartition = shape.partition;
    if (shape.side_files) {
      WriteBytes(dir.File("vertices.csv"), "name;club;w\nname1;x;1.5\nnobody;y;\nname2;x;2\n");
      settings.VerticesPath = dir.File("vertices.csv");
      settings.VerticesSkip = 1;
      settings.PartitionColumns = {2};
      settings.VectorColumns = {3};
    }

    // A clean run tells how many calls of each kind there are, with an old
    // network in place, as in every run below (but behind a link to nothing).
    const auto set_old_files = [&] {
      if (shape.link_to_nothing) {
        std::filesystem::remove(dir.Path() / "linked.net");
      } else {
        WriteBytes(dir.File("out.net"), "the old network");
      }
      if (shape.partition) WriteBytes(dir.File("out.clu"), "the old partition");
      if (shape.side_files) {
        for (const char* side : kSideFiles) WriteBytes(dir.File(side), "the old side file");
      }
    };
    std::vector<std::string> files = {"in.csv", "out.net"};
    if (shape.link_to_nothing) {
      std::filesystem::create_symlink("linked.net", dir.Path() / "out.net");
    }
    set_old_files();
    if (shape.partition) files.push_back("out.clu");
    if (shape.side_files) {
      files.push_back("vertices.csv");
      for (const char* side : kSideFiles) files.push_back(side);
    }
    if (shape.in_place) {
      std::filesystem::create_hard_link(dir.Path() / "out.net", dir.Path() / "other.net");
      files.push_back("other.net");
    }
    ClearFileFaults();
    RecordingObserver clean_observer;
    ASSERT_EQ(RunConversion(settings, clean_observer), RunOutcome::Written);
    const std::string network = ReadBytes(dir.File("out.net"));
    if (shape.link_to_nothing) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "out.net"));
      files.push_back("linked.net");
    }
    std::sort(files.begin(), files.end());
    const std::string partition = shape.partition ? ReadBytes(dir.File("out.clu")) : "";
    std::vector<std::string> side_files;
    if (shape.side_files) {
      for (const char* side : kSideFiles) side_files.push_back(ReadBytes(dir.File(side)));
    }
    int counts[kFileOperationKinds];
    for (int op = 0; op < kFileOperationKinds; ++op) {
      counts[op] = FileOperationCount(static_cast<FileOperation>(op));
    }
    EXPECT_GE(counts[static_cast<int>(FileOperation::Open)], 5);
    EXPECT_GE(counts[static_cast<int>(FileOperation::Read)], 3);
    EXPECT_GE(counts[static_cast<int>(FileOperation::Write)], 4);
    const int side_moves = shape.side_files ? static_cast<int>(std::size(kSideFiles)) : 0;
    const int moves = (shape.in_place ? 0 : 1) + (shape.partition ? 1 : 0) + side_moves;
    // (A network named from the start needs no naming to be kept.)
    EXPECT_EQ(counts[static_cast<int>(FileOperation::Keep)],
              shape.named_from_the_start ? 0 : moves);
    EXPECT_EQ(counts[static_cast<int>(FileOperation::Rename)], moves);
    EXPECT_EQ(counts[static_cast<int>(FileOperation::SyncFolder)], moves);
#ifndef _WIN32
    // A batch run copies tie lines in the kernel, writing them out behind
    // (Windows has no write-out to start).
    if (!shape.interactive) {
      EXPECT_GE(counts[static_cast<int>(FileOperation::WriteOut)], 1);
    }
#endif

    for (int op = 0; op < kFileOperationKinds; ++op) {
      const auto operation = static_cast<FileOperation>(op);
      for (int nth = 1; nth <= counts[op]; ++nth) {
        for (int error : kFaults) {
          SCOPED_TRACE(std::string(FileOperationName(operation)) + " #" + std::to_string(nth) +
                       " fails with system error " + std::to_string(error));
          set_old_files();
          InjectFileFault(operation, nth, error);
          RecordingObserver observer;
          if (operation == FileOperation::WriteOut) {
            // Writing out ahead of the flush is no promise: the flush writes
            // what it did not, and the run goes on.
            EXPECT_NO_THROW(EXPECT_EQ(RunConversion(settings, observer), RunOutcome::Written));
            EXPECT_EQ(FileNames(dir.Path()), files);
            EXPECT_EQ(ReadBytes(dir.File("out.net")), network);
            if (shape.in_place) {
              EXPECT_EQ(ReadBytes(dir.File("other.net")), network);
            }
            continue;
          }
          std::string reported = "no error";
          try {
            RunConversion(settings, observer);
          } catch (const EInOutError& e) {
            reported = e.what();
            // The error names a file the user knows, never one the program made.
            EXPECT_EQ(e.Path().find(".rowlink-"), std::string::npos) << e.Path();
          }
          EXPECT_EQ(reported, FileError("", error).what());
          // The moves that took place before the failure: the partition's
          // comes first, and a failure after both leaves both new.
          const int moves_done = FileOperationCount(FileOperation::Rename) -
                                 (operation == FileOperation::Rename ? 1 : 0);
          const bool partition_moved = shape.partition && moves_done >= 1;
          const bool network_moved = !shape.in_place && moves_done == moves;
          if (shape.partition) {
            EXPECT_EQ(ReadBytes(dir.File("out.clu")),
                      partition_moved ? partition : "the old partition");
          }
          for (int j = 0; j < side_moves; ++j) {
            const bool moved = moves_done > (shape.partition ? 1 : 0) + j;
            EXPECT_EQ(ReadBytes(dir.File(kSideFiles[j])),
                      moved ? side_files[static_cast<size_t>(j)] : "the old side file")
                << kSideFiles[j];
          }
          if (shape.link_to_nothing) {
            // Nothing appears where the link leads, unless the whole network.
            std::vector<std::string> left = files;
            if (!network_moved) std::erase(left, "linked.net");
            EXPECT_EQ(FileNames(dir.Path()), left);
            if (network_moved) {
              EXPECT_EQ(ReadBytes(dir.File("out.net")), network);
            }
            continue;
          }
          EXPECT_EQ(FileNames(dir.Path()), files);
          const std::string found = ReadBytes(dir.File("out.net"));
          if (shape.in_place) {
            // Once the copy over the old file has begun, a failure leaves
            // what it had copied over the old content: the whole network
            // after a failure of its end or its flush, its first blocks
            // where the copy goes through the program block by block.
            // A full disk is found when the room is reserved, before the
            // old file is touched.
            if (operation == FileOperation::Reserve) {
              EXPECT_EQ(found, "the old network");
            }
            EXPECT_TRUE(found == "the old network" || network.starts_with(found))
                << found.size() << " bytes";
            EXPECT_EQ(ReadBytes(dir.File("other.net")), found);
          } else {
            EXPECT_EQ(found, network_moved ? network : "the old network");
          }
        }
      }
    }
    // And the same settings still work once the file system does.
    ClearFileFaults();
    RecordingObserver observer;
    ASSERT_EQ(RunConversion(settings, observer), RunOutcome::Written);
    EXPECT_EQ(ReadBytes(dir.File("out.net")), network);
  }
  ClearFileFaults();
  SimulateNoUnnamedFiles(false);
}

}  // namespace
}  // namespace rowlink::test
