/*
 * Hands registration tokens and messages to their listeners. Both push methods record the event at
 * once and post the raise to the services, so listeners run after the caller has gone on. Deferred
 * tasks hold alive_ weakly and do nothing once this object is gone.
 */
#include "sdk/firebase/Messaging.h"

#include "sdk/core/Secret.h"

namespace sdk::firebase {

Messaging::Messaging(Services& services, std::string token, double tokenAfterSeconds)
    : services_(services),
      journal_(services.SharedJournal("messaging")),
      token_(std::move(token)),
      tokenAfterSeconds_(tokenAfterSeconds) {}

Subscription Messaging::OnTokenReceived(std::function<void(const std::string&)> listener) {
  journal_->Record({{"op", "subscribe"}, {"notification", "tokenReceived"}});
  Subscription s = tokens_.Add(std::move(listener));
  // Only one subscription ever schedules the configured token, so a listener that joins after that
  // token was raised does not get it from here. An empty token is never scheduled.
  if (!tokenScheduled_ && !token_.empty()) {
    tokenScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    services_.After(tokenAfterSeconds_, [this, alive] {
      if (!alive.expired()) PushToken(token_);
    });
  }
  return s;
}

Subscription Messaging::OnMessageReceived(std::function<void(const Message&)> listener) {
  journal_->Record({{"op", "subscribe"}, {"notification", "messageReceived"}});
  return messages_.Add(std::move(listener));
}

void Messaging::PushToken(std::string token) {
  // The listener count is taken now and the raise comes later, so the two can differ.
  journal_->Record(
      {{"op", "tokenReceived"}, {"token", Masked(token)}, {"listeners", tokens_.size()}});
  std::weak_ptr<bool> alive = alive_;
  services_.Post([this, alive, token = std::move(token)] {
    if (!alive.expired()) tokens_.Raise(token);
  });
}

void Messaging::PushMessage(Message message) {
  journal_->Record({{"op", "messageReceived"},
                    {"from", message.from},
                    {"messageId", message.messageId},
                    {"listeners", messages_.size()}});
  std::weak_ptr<bool> alive = alive_;
  services_.Post([this, alive, message = std::move(message)] {
    if (!alive.expired()) messages_.Raise(message);
  });
}

}  // namespace sdk::firebase
