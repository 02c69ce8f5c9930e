#pragma once
// A cpp-httplib server on 127.0.0.1 with the pages the web request tests need, running on its
// own thread. "/slow" holds its answer until the server is released or stopped.
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

class LoopbackServer {
 public:
  // Plain http, or https with a freshly made self-signed certificate.
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  // Lets every held "/slow" request answer.
  void Release();
  int slowRequestsSeen() const;

 private:
  void Route();

  std::unique_ptr<httplib::Server> server_;
  bool tls_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  int slowSeen_ = 0;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

}  // namespace engine::testing
