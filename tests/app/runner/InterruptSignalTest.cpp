// The real program, sent SIGINT or SIGTERM in the middle of a long wait: it stops at the next
// frame, exits with 128 + the signal and keeps what the script stored. The test waits for the
// program's own output line, never for a time; the timeout only bounds a failure.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/Prefs.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

constexpr int kFailureBoundMs = 60000;

// A child `orchard` whose standard output (with standard error) the test reads.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with default signal handling, whatever the test runner set up.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads until the output holds `text` (true) or ends or the bound passes (false).
  bool ReadUntil(const std::string& text) {
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome()) return false;
    }
    return true;
  }
  // Reads to the end of the output, then reaps the child; its exit code, or -1.
  int Finish() {
    while (ReadSome()) {
    }
    if (!eof_) return -1;  // still running after the bound: the destructor kills it
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool ReadSome() {
    if (eof_) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, kFailureBoundMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool eof_ = false;
  bool reaped_ = false;
  std::string output_;
};

struct SignalCase {
  const char* name;
  int signal;
  int exitCode;
  const char* signalName;
};

class SignalToTheProgram : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalToTheProgram, DuringALongWaitExitsWithItsCodeAndKeepsTheStore) {
  const SignalCase& c = GetParam();
  engine::testing::TempFolder folder;
  const std::string script = (folder / "long-wait.txt").string();
  // The wait would last a simulated year; only the signal can end it in time.
  std::ofstream(script) << "prefs-set marker int 7\nwait 30000000\n";
  const std::string data = (folder / "data").string();
  Child child({ORCHARD_PROGRAM, "--headless", "--scene",
               std::string(ORCHARD_TEST_SOURCE_DIR) + "/tests/app/fixtures/probe.json",
               "--data-dir", data, "--script", script});
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.ReadUntil(R"("key":"marker")")) << "no readiness line: " << child.output();
  ASSERT_EQ(kill(child.pid(), c.signal), 0);
  EXPECT_EQ(child.Finish(), c.exitCode) << child.output();
  EXPECT_NE(child.output().find(std::string(R"("interrupted":")") + c.signalName),
            std::string::npos)
      << child.output();

  engine::Prefs store(engine::PrefsSettings{.dataDir = data});
  EXPECT_EQ(store.GetInt("marker"), 7) << "the value written before the signal is stored";
}

const SignalCase kSignals[] = {{"Sigint", SIGINT, 130, "SIGINT"},
                               {"Sigterm", SIGTERM, 143, "SIGTERM"}};

INSTANTIATE_TEST_SUITE_P(Signals, SignalToTheProgram, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
