#pragma once
// Where the in-game log console is shown. A LogConsole that comes into a scene asks for it to
// open; the window (the frontend's log console, through the app) takes each request once.
// Headless nothing is drawn and the requests are only counted and recorded in the "console"
// journal. It also remembers, for the whole run, that debugging has begun (the log switched on
// for good), across scene loads. Main thread.
#include <utility>

#include "sdk/core/Services.h"

namespace sdk::console {

class ConsoleHost : public engine::WorldSystem {
 public:
  explicit ConsoleHost(engine::World& world)
      : journal_(Services::Of(world).SharedJournal("console")) {}
  static ConsoleHost& Of(engine::World& world) { return world.GetOrEmplace<ConsoleHost>(); }

  void RequestOpen() {
    ++requests_;
    pending_ = true;
    journal_->Record({{"op", "open"}, {"requests", requests_}});
  }
  // True once for every run of requests since the last call: the window opens its console.
  bool TakeOpenRequest() { return std::exchange(pending_, false); }
  int requests() const { return requests_; }

  void SetDebugging() {
    if (!debugging_) journal_->Record({{"op", "debugging"}});
    debugging_ = true;
  }
  bool debugging() const { return debugging_; }

 private:
  std::shared_ptr<Journal> journal_;
  int requests_ = 0;
  bool pending_ = false;
  bool debugging_ = false;
};

}  // namespace sdk::console
