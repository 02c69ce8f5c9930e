#pragma once
// The push-messaging part of the stand-in: listeners of a new registration token and of
// received messages. The configured token reaches token listeners a set time after the first
// one subscribes; further tokens and messages come from the automation protocol (or tests).
// Notifications reach listeners on the main thread. Main thread only.
#include <map>
#include <string>

#include "sdk/core/Listeners.h"
#include "sdk/core/Services.h"

namespace sdk::firebase {

struct Message {
  std::string from;  // the sender id
  std::string messageId;
  std::map<std::string, std::string> data;
};

class Messaging {
 public:
  Messaging(Services& services, std::string token, double tokenAfterSeconds);
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  Subscription OnTokenReceived(std::function<void(const std::string& token)> listener);
  Subscription OnMessageReceived(std::function<void(const Message& message)> listener);

  // A new token or a message, as the service would push it; listeners hear of it in the next
  // frame. The token's value is recorded masked.
  void PushToken(std::string token);
  void PushMessage(Message message);

  std::size_t tokenListeners() const { return tokens_.size(); }
  std::size_t messageListeners() const { return messages_.size(); }

 private:
  Services& services_;
  std::shared_ptr<Journal> journal_;
  std::string token_;
  double tokenAfterSeconds_;
  bool tokenScheduled_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with this object
  Listeners<std::string> tokens_;
  Listeners<Message> messages_;
};

}  // namespace sdk::firebase
