// A writer process is killed with SIGKILL at random moments, many times over. Every reopen
// must pass SQLite's integrity check, hold at least the last value the writer reported as
// committed, and show each frame's writes all or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/store/Prefs.h"
#include "tests/engine/store/StoreProbe.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "ORCHARD_PREFS_CHILD_DIR";
constexpr const char* kFdVariable = "ORCHARD_PREFS_CHILD_FD";
constexpr int kChildReportFd = 100;
constexpr int kKeysPerFrame = 40;
constexpr int kPauseEvery = 25;  // so that some kills land in a full sync and checkpoint

std::string KeyOf(int i) {
  return "k" + std::to_string(i);
}
// Large enough that the journal passes the background checkpoint size within a round or two.
std::string BlobOf(int n) {
  return std::string(6000, static_cast<char>('a' + n % 26)) + std::to_string(n);
}

// The writer: one frame after another, each raising the counter and every other key to the
// same value, then reporting the committed counter through the pipe.
TEST(PrefsDurabilityChild, DISABLED_WriteUntilKilled) {
  const char* dir = std::getenv(kDirVariable);
  const char* fd = std::getenv(kFdVariable);
  if (dir == nullptr || fd == nullptr) GTEST_SKIP() << "runs only as the durability test's child";
  int report = std::atoi(fd);
  Prefs prefs(PrefsSettings{dir});
  int n = prefs.GetInt("counter");
  for (int frame = 1; frame < 1'000'000; ++frame) {
    ++n;
    prefs.SetInt("counter", n);
    for (int i = 0; i < kKeysPerFrame; ++i) {
      prefs.SetInt(KeyOf(i), n);
    }
    prefs.SetString("blob", BlobOf(n));
    if (frame % kPauseEvery == 0) {
      prefs.ApplicationPause(true);
      prefs.ApplicationPause(false);
    } else {
      prefs.FrameEnd();
    }
    // A frame whose commit moved to the next frame (the checkpoint thread held the file) is
    // reported once it is in.
    if (prefs.HasPendingWrites()) continue;
    if (write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return;
  }
}

class WriterProcess {
 public:
  WriterProcess(const fs::path& dir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    read_ = fds[0];
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      env.emplace_back(*e);
    }
    env.push_back(std::string(kDirVariable) + "=" + dir.string());
    env.push_back(std::string(kFdVariable) + "=" + std::to_string(kChildReportFd));
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env) {
      envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{self, "--gtest_also_run_disabled_tests",
                                  "--gtest_filter=PrefsDurabilityChild.DISABLED_WriteUntilKilled"};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildReportFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
  }
  ~WriterProcess() {
    Kill();
    if (read_ >= 0) close(read_);
  }

  bool Started() const { return pid_ > 0 && read_ >= 0; }

  // The next reported counter; nullopt at end of stream or after `timeoutMs` without one.
  std::optional<int> NextReport(int timeoutMs) {
    pollfd p{read_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    int n = 0;
    if (read(read_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return std::nullopt;
    return n;
  }

  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int read_ = -1;
};

TEST(PrefsDurabilityTest, KilledWriterLeavesASoundStoreWithEveryReportedFrame) {
  testing::TempFolder folder;
  const fs::path file = folder / Prefs::kFileName;
  const unsigned seed = 20240102;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> reportsBeforeKill(1, 120);
  int lastReported = 0;

  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    WriterProcess writer(folder.path());
    ASSERT_TRUE(writer.Started());
    int wanted = reportsBeforeKill(random);
    for (int i = 0; i < wanted; ++i) {
      auto n = writer.NextReport(10000);
      ASSERT_TRUE(n.has_value()) << "the writer stopped reporting";
      lastReported = *n;
    }
    writer.Kill();
    while (auto n = writer.NextReport(0)) {
      lastReported = *n;  // reports sent just before death
    }

    testing::StoreProbe probe(file);
    ASSERT_EQ(probe.IntegrityCheck(), "ok");
    Prefs prefs(PrefsSettings{folder.path()});
    int counter = prefs.GetInt("counter");
    ASSERT_GE(counter, lastReported);
    ASSERT_LE(counter, lastReported + 1) << "at most the frame in flight is extra";
    for (int i = 0; i < kKeysPerFrame; ++i) {
      ASSERT_EQ(prefs.GetInt(KeyOf(i)), counter) << KeyOf(i);
    }
    ASSERT_EQ(prefs.GetString("blob"), BlobOf(counter));
  }
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
