// The signals that would end the program: each removes the registered files
// first and then ends the process as it would have, but SIGPIPE and SIGXFSZ,
// which only make their write fail, so that the run reports a file error.
// Every case runs in a child process of its own, which writes no core file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/conversion_run.h"
#include "engine/system/errors.h"
#include "engine/system/interrupt_cleanup.h"
#include "engine/tests/run_fixture.h"

namespace rowlink::test {
namespace {

using Names = std::vector<std::string>;

// How a child process ended: "exit 3" or "signal 15 (Terminated)".
std::string Ending(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) +
           ")";
  }
  return "status " + std::to_string(status);
}

// Runs `body` in a child process that may not dump core, and returns how
// the child ended; it exits with 0 when `body` returns.
std::string InChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    body();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return "not started";
  return Ending(status);
}

// Whether this system delivers `signal_number` to a process at all: an
// emulator (qemu-user, which runs the 32-bit build where the kernel runs no
// 32-bit code) keeps the last real-time signals for itself and drops them.
bool Delivered(int signal_number) {
  static volatile sig_atomic_t caught = 0;
  const std::string ending = InChild([signal_number] {
    struct sigaction action {};
    action.sa_handler = [](int) { caught = 1; };
    ::sigaction(signal_number, &action, nullptr);
    ::kill(::getpid(), signal_number);
    ::_exit(caught ? 0 : 1);
  });
  return ending == "exit 0";
}

bool AtDefault(int signal_number) {
  struct sigaction action;
  return ::sigaction(signal_number, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
         action.sa_handler == SIG_DFL;
}

// Every signal whose default action ends a Linux process, but SIGKILL,
// SIGPIPE and SIGXFSZ.
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGSTKFLT, SIGPWR,  SIGILL,
                              SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV,   SIGSYS};
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    signals.push_back(signal_number);
  }
  return signals;
}

TEST(InterruptCleanupTest, EverySignalThatEndsTheProgramRemovesTheRegisteredFilesFirst) {
  TempDir dir;
  const std::string file = dir.File(".rowlink-network-test");
  for (int signal_number : EndingSignals()) {
    SCOPED_TRACE(::strsignal(signal_number));
    // A signal that a sanitizer's run-time handles stays with it (see the
    // next test); this process passes its handlers on to the child.
    if (!AtDefault(signal_number) || !Delivered(signal_number)) continue;
    WriteBytes(file, "half a network");
    const std::string ending = InChild([&] {
      InstallInterruptCleanup();
      RemovedOnInterrupt registration(file);
      // Sent from outside, as kill sends it, to whichever thread takes it.
      ::kill(::getpid(), signal_number);
      ::sleep(10);
    });
    EXPECT_EQ(ending, Ending(W_EXITCODE(0, signal_number)));
    EXPECT_TRUE(FileNames(dir.Path()).empty());
  }
}

// A real fault, raised by the faulting thread itself, is handled the same.
TEST(InterruptCleanupTest, AFaultRemovesTheRegisteredFilesAndStillEndsWithTheFault) {
  if (!AtDefault(SIGSEGV)) GTEST_SKIP() << "a run-time of this build handles SIGSEGV";
  TempDir dir;
  const std::string file = dir.File(".rowlink-network-test");
  WriteBytes(file, "half a network");
  const std::string ending = InChild([&] {
    InstallInterruptCleanup();
    RemovedOnInterrupt registration(file);
    ::raise(SIGSEGV);
  });
  EXPECT_EQ(ending, Ending(W_EXITCODE(0, SIGSEGV)));
  EXPECT_TRUE(FileNames(dir.Path()).empty());
}

void ExitWithSeven(int) { ::_exit(7); }

// The clean-up takes only signals at their default action: one that the
// program was started to ignore stays ignored (nohup), one that something
// else handles already stays handled.
TEST(InterruptCleanupTest, ASignalNotAtItsDefaultActionIsLeftAsItIs) {
  struct Case {
    int signal_number;
    void (*before)(int);  // SIG_IGN or a handler
    const char* ending;
  };
  const Case cases[] = {
      {SIGHUP, SIG_IGN, "exit 0"},        {SIGTERM, SIG_IGN, "exit 0"},
      {SIGUSR1, SIG_IGN, "exit 0"},       {SIGPIPE, SIG_IGN, "exit 0"},
      {SIGUSR2, ExitWithSeven, "exit 7"}, {SIGSEGV, ExitWithSeven, "exit 7"},
  };
  TempDir dir;
  const std::string file = dir.File(".rowlink-network-test");
  for (const Case& c : cases) {
    SCOPED_TRACE(::strsignal(c.signal_number));
    WriteBytes(file, "half a network");
    const std::string ending = InChild([&] {
      ::signal(c.signal_number, c.before);
      InstallInterruptCleanup();
      RemovedOnInterrupt registration(file);
      ::raise(c.signal_number);
    });
    EXPECT_EQ(ending, c.ending);
    EXPECT_EQ(FileNames(dir.Path()), Names{".rowlink-network-test"});
  }
}

// SIGPIPE and SIGXFSZ leave the program running, and the write that raised
// them fails with EPIPE and EFBIG; programs it starts get them at their
// default action again. The child exits with the number of the first check
// that failed.
TEST(InterruptCleanupTest, SigpipeAndSigxfszMakeTheirWriteFail) {
  TempDir dir;
  const std::string file = dir.File("limited");
  const std::string ending = InChild([&] {
    InstallInterruptCleanup();
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(10);
    ::close(ends[0]);
    if (::write(ends[1], "x", 1) != -1 || errno != EPIPE) ::_exit(11);

    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(12);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string bytes(1500, 'x');
    if (::write(fd, bytes.data(), bytes.size()) != 1000) ::_exit(13);
    if (::write(fd, bytes.data(), bytes.size()) != -1 || errno != EFBIG) ::_exit(14);

    // Sent from outside, they change nothing either.
    if (::kill(::getpid(), SIGPIPE) != 0 || ::kill(::getpid(), SIGXFSZ) != 0) ::_exit(15);

    // A shell started from here is ended by its own SIGPIPE as usual.
    const pid_t shell = ::fork();
    if (shell == 0) {
      ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    if (::waitpid(shell, &status, 0) != shell || !WIFSIGNALED(status) ||
        WTERMSIG(status) != SIGPIPE) {
      ::_exit(16);
    }
  });
  EXPECT_EQ(ending, "exit 0");
}

// Under a file size limit (`ulimit -f`) a run ends with the file error of
// its write and removes what it wrote, rather than being ended by SIGXFSZ.
TEST(InterruptCleanupTest, ARunOverTheFileSizeLimitFailsWithAFileError) {
  TempDir dir;
  std::string input;
  for (int row = 0; row < 20000; ++row) {
    input += "p" + std::to_string(row) + ";c" + std::to_string(row % 100) + "\n";
  }
  WriteBytes(dir.File("in.csv"), input);
  const std::string message_file = dir.File("message");
  const std::string ending = InChild([&] {
    InstallInterruptCleanup();
    std::string message = "no error";
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      RecordingObserver observer;
      RunConversion(SemicolonSettings(dir.File("in.csv"), dir.File("out.net")), observer);
    } catch (const EInOutError& error) {
      message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    WriteBytes(message_file, message);
    ::_exit(1);
  });
  EXPECT_EQ(ending, "exit 1");
  EXPECT_EQ(ReadBytes(message_file), "I/O error 27");
  EXPECT_EQ(FileNames(dir.Path()), (Names{"in.csv", "message"}));
}

}  // namespace
}  // namespace rowlink::test
