#include "app/runner/Interrupt.h"

#include <atomic>
#include <csignal>

namespace app {
namespace {

// The one thing a signal handler may touch. Lock-free, so setting it is async-signal-safe, and
// atomic, because the handler may run on any thread (the web worker's, say).
std::atomic<int> gPendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The first signal wins: it is the one the exit code reports.
extern "C" void RecordSignal(int signal) {
  int none = 0;
  gPendingSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

}  // namespace

void InstallInterruptHandlers() {
  gPendingSignal.store(0, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int PendingInterrupt() {
  return gPendingSignal.load(std::memory_order_relaxed);
}

}  // namespace app
