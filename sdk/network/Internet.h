#pragma once
// What a web request of the game reaches: the host's real network (the engine's web client:
// libcurl on the web worker, results on the main thread), or a simulated network that answers
// every request after a set latency, either connected (status 204) or without internet access
// (a failure naming the host). Headless runs simulate a connected network unless configured
// otherwise, so they never depend on the host. The automation protocol switches the view
// (`net internet yes|no`). Every request is recorded in the "network" journal. Main thread.
#include <string>

#include "engine/web/WebRequest.h"
#include "sdk/core/Services.h"
#include "sdk/network/InternetSettings.h"

namespace sdk::network {

enum class InternetView { Host, Yes, No };

class Internet : public engine::WorldSystem {
 public:
  explicit Internet(engine::World& world);
  static Internet& Of(engine::World& world) { return world.GetOrEmplace<Internet>(); }

  const InternetSettings& settings() const { return settings_; }
  InternetView view() const { return view_; }
  void SetView(InternetView view);

  // A GET of `url` (http or https only: anything else fails at once, without a request). The
  // outcome arrives on the main thread; dropping the request aborts it.
  engine::WebRequest Get(const std::string& url);

 private:
  engine::WebRequest Simulated(const std::string& url, bool connected);

  engine::World& world_;
  Services& services_;
  InternetSettings settings_;
  std::shared_ptr<Journal> journal_;
  InternetView view_;
};

}  // namespace sdk::network
