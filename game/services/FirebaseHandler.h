#pragma once
// Lets scene events (buttons, animations) log an analytics event or a screen through the sink:
// a Connect names the sender, and the next LogEvent or SetScreen uses it once.
#include <string_view>

#include "engine/core/Component.h"

namespace TorvaskAssets::Firebase {

class FirebaseHandler : public engine::Component {
 public:
  void Connect(engine::SceneObject* sender);
  // Dropped with a warning without a connection (or when its object has been destroyed).
  void LogEvent(std::string_view eventName);
  void SetScreen(std::string_view screenName);

  bool connected() const;

 private:
  // The connected sender, used up; null (with a warning) without a connection or a sink.
  engine::SceneObject* TakeConnection(std::string_view action, std::string_view what,
                                      std::string_view name);

  engine::Ref<engine::SceneObject> _connectedObject;
};

}  // namespace TorvaskAssets::Firebase
