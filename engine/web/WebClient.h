#pragma once
// The web worker: runs GET requests on one background thread with libcurl (certificate checks
// on, http and https only, a time-out per request) and posts each outcome to the main-thread
// queue. Destroying the client aborts what is in flight and joins the worker.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/WorldSystem.h"
#include "engine/web/WebRequest.h"

namespace engine {

struct WebSettings {
  std::chrono::milliseconds timeout{10000};
  std::size_t maxResponseBytes = 8u << 20;  // a probe page is small; refuse anything huge
  std::string userAgent = "OrchardMarket/1.0";
};

class WebClient : public WorldSystem {
 public:
  // `queue` must outlive the client.
  explicit WebClient(MainThreadQueue& queue, WebSettings settings = {});
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Starts a GET at once; the outcome arrives through the main-thread queue.
  WebRequest Get(std::string url);
  WebRequest Get(std::string url, std::chrono::milliseconds timeout);

  const WebSettings& Settings() const { return settings_; }

 private:
  struct Job {
    std::string url;
    std::chrono::milliseconds timeout;
    std::shared_ptr<WebRequestState> state;
  };
  class Worker;

  MainThreadQueue& queue_;
  WebSettings settings_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
