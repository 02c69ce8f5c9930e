/*
 * Starts the program as a child process, waits for it to end and reports its time and exit code.
 * Trouble with starting or waiting is returned in `failure` with exitCode left at -1.
 */
#include "bench/game/HeadlessRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

extern char** environ;  // NOLINT: the process environment, passed on to the child

namespace townbench {
namespace {

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

}  // namespace

HeadlessRun RunOrchardHeadless(const std::string& orchard, const TownFiles& files, double seconds) {
  HeadlessRun run;
  std::vector<std::string> args = {orchard,    "--headless", "--seconds",  std::to_string(seconds),
                                   "--scene",  files.scene,  "--data-dir", files.dataDir,
                                   "--assets", Assets()};
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn. The
  // list has to end with a null.
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The redirections apply in the child only; this process keeps its own output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // The error number is the return value, not errno, and the path is used as given, without a
  // search of PATH.
  const int spawned = posix_spawn(&pid, orchard.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.failure = "cannot start " + orchard + ": " + std::strerror(spawned);
    return run;
  }
  int status = 0;
  rusage usage{};
  // A signal may interrupt the wait, which is then repeated. wait4 reports the usage of this one
  // child, so earlier runs do not add to it.
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      run.failure = std::string("cannot wait for orchard: ") + std::strerror(errno);
      return run;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  run.wallSeconds = took.count();
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  // A child ended by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (run.exitCode != 0) run.failure = "orchard exited with " + std::to_string(run.exitCode);
  return run;
}

}  // namespace townbench
