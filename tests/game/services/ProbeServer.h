#pragma once
// A loopback web server for the connectivity probe: counts the requests it gets, answers with
// the status the test sets, and can hold its answers until the test lets them go.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace services::testing {

class ProbeServer {
 public:
  ProbeServer() {
    server_.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return !holding_; });
      res.status = status_;
    });
    // One request per connection: a client that keeps its connection (the web worker does)
    // would otherwise hold the server's stop for its keep-alive time.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ProbeServer() {
    Release();
    // stop() does nothing before the loop runs; a bound loop starts at once.
    while (port_ > 0 && !server_.is_running())
      std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  ProbeServer(const ProbeServer&) = delete;
  ProbeServer& operator=(const ProbeServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/probe"; }
  int requests() const { return requests_; }
  void SetStatus(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  // Answers wait until Release.
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  int status_ = 204;
  std::thread thread_;
};

}  // namespace services::testing
