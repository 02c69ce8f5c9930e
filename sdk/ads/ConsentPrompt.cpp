/*
 * Holds one consent form in current_ from Show until Answer, which serves the player's button and
 * the headless timer alike. Answer clears the form at once and queues the SDK's handler, so that
 * handler can ask for another form.
 */
#include "sdk/ads/ConsentPrompt.h"

namespace sdk::ads {

ConsentPrompt::ConsentPrompt(engine::World& world)
    : services_(Services::Of(world)), journal_(services_.SharedJournal("ads")) {}

ConsentPrompt::~ConsentPrompt() = default;

bool ConsentPrompt::Show(ConsentRequest request, std::function<void(bool accepted)> answered) {
  if (current_) {
    journal_->Record({{"op", "consentShow"}, {"network", request.network}, {"shown", false}});
    return false;
  }
  journal_->Record({{"op", "consentShow"}, {"network", request.network}, {"shown", true}});
  current_ = std::make_unique<Showing>(Showing{std::move(request), std::move(answered)});
  const auto& r = current_->request;
  // Tests whether an answer is configured, not what it is: a configured false still starts the
  // timer and declines.
  if (services_.headless() && r.autoAnswer) {
    std::weak_ptr<bool> alive = alive_;
    Showing* showing = current_.get();
    current_->autoTimer =
        services_.After(r.answerAfterSeconds, [this, alive, showing, accept = *r.autoAnswer] {
          // Compares the form too, so that a timer does not answer a form that has taken the place
          // of its own.
          if (alive.expired() || current_.get() != showing) return;
          std::string why;
          Answer(accept, why);
        });
  }
  return true;
}

bool ConsentPrompt::Answer(bool accept, std::string& why) {
  if (!current_) {
    why = "no consent form is on screen";
    return false;
  }
  std::unique_ptr<Showing> ended = std::move(current_);
  // Zero means no timer was started. Cancelling keeps an automatic answer from following one given
  // earlier by hand.
  if (ended->autoTimer) services_.Cancel(ended->autoTimer);
  journal_->Record(
      {{"op", "consentAnswer"}, {"network", ended->request.network}, {"accepted", accept}});
  std::weak_ptr<bool> alive = alive_;
  services_.After(0, [alive, answered = std::move(ended->answered), accept] {
    if (!alive.expired() && answered) answered(accept);
  });
  return true;
}

}  // namespace sdk::ads
