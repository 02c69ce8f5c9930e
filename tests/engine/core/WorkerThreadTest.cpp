// Engine threads leave termination signals to the main thread, and leave its own mask as it was.
#include <gtest/gtest.h>

#include <pthread.h>
#include <csignal>

#include "engine/core/WorkerThread.h"

namespace engine {
namespace {

bool Blocked(int signal) {
  sigset_t current;
  pthread_sigmask(SIG_BLOCK, nullptr, &current);
  return sigismember(&current, signal) == 1;
}

TEST(WorkerThread, StartsWithTerminationSignalsBlockedAndLeavesTheCallerAsItWas) {
  ASSERT_FALSE(Blocked(SIGINT));
  bool interrupt = false, terminate = false;
  std::thread worker = StartWorkerThread([&] {
    interrupt = Blocked(SIGINT);
    terminate = Blocked(SIGTERM);
  });
  worker.join();
  EXPECT_TRUE(interrupt);
  EXPECT_TRUE(terminate);
  EXPECT_FALSE(Blocked(SIGINT)) << "the main thread still takes the signals";
  EXPECT_FALSE(Blocked(SIGTERM));
}

}  // namespace
}  // namespace engine
