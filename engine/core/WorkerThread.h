#pragma once
// Threads of the engine's own (the web worker, the store's checkpointer) start with SIGINT and
// SIGTERM blocked, so the process's handler always runs on the main thread: there a blocked read
// of a script is broken off, and the frame loop, which polls for the signal, ends the run.
#include <pthread.h>
#include <csignal>
#include <thread>
#include <utility>

namespace engine {

template <class Body>
std::thread StartWorkerThread(Body&& body) {
  sigset_t termination, previous;
  sigemptyset(&termination);
  sigaddset(&termination, SIGINT);
  sigaddset(&termination, SIGTERM);
  // A new thread inherits its creator's mask: blocked from its first instruction.
  pthread_sigmask(SIG_BLOCK, &termination, &previous);
  std::thread thread(std::forward<Body>(body));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace engine
