#pragma once
// The privacy-consent form a network's consent SDK puts on screen: a short text with Accept and
// Decline. One at a time. The answer reaches the SDK in the frame after the player (or
// automation) gives it; headless, a configured answer is given by itself after its delay on the
// frame clock, so it comes while the game's time scale is 0. Main thread. Journal: "ads".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/core/Services.h"

namespace sdk::ads {

struct ConsentRequest {
  std::string network;  // whose consent SDK asks
  std::string text;
  std::optional<bool> autoAnswer;  // headless: accept (true) or decline (false) by itself
  double answerAfterSeconds = 0;
};

class ConsentPrompt : public engine::WorldSystem {
 public:
  explicit ConsentPrompt(engine::World& world);
  ~ConsentPrompt() override;
  static ConsentPrompt& Of(engine::World& world) { return world.GetOrEmplace<ConsentPrompt>(); }

  // False (and `answered` dropped) when a form is on screen already.
  bool Show(ConsentRequest request, std::function<void(bool accepted)> answered);
  // The player's button. False with `why` when no form is on screen.
  bool Answer(bool accept, std::string& why);

  bool showing() const { return current_ != nullptr; }
  const ConsentRequest* current() const { return current_ ? &current_->request : nullptr; }

 private:
  struct Showing {
    ConsentRequest request;
    std::function<void(bool)> answered;
    Services::TimerId autoTimer = 0;
  };

  Services& services_;
  std::shared_ptr<Journal> journal_;
  std::unique_ptr<Showing> current_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::ads
