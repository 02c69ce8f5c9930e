#pragma once
// The one sink of named analytics events, for the game and the ad layer. It initialises the
// analytics SDK once per run, queues the events logged before the SDK is ready and sends them,
// in order and ahead of any later event, once it is; it reports screens, switches crash reports
// on and listens to push messaging. Lives across scene loads; a later duplicate destroys itself.
// LogEvent may be called from any thread while the sink lives: one lock guards the queue and the
// ready flag.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/core/Listeners.h"
#include "sdk/firebase/Firebase.h"

namespace TorvaskAssets::Firebase {

class FirebaseManager : public engine::Component {
 public:
  // The shared instance, set by the first instance created.
  static FirebaseManager* Main;

  // The SDK is ready: events are sent at once.
  bool Initialized() const;

  // Sends the event, or queues it until the SDK is ready; nothing in a development build.
  void LogEvent(std::string_view eventName);
  // The same, after the log line "Logging Firebase event NAME by SENDER".
  void LogEvent(std::string_view eventName, engine::SceneObject* sender);
  // Reports the current screen; dropped with a warning before the SDK is ready.
  void SetScreen(std::string_view screenName, engine::SceneObject* sender);

  // The events waiting for the SDK, oldest first (a copy).
  std::vector<std::string> OfflineEvents() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void DependencyCheckCompleted(sdk::firebase::DependencyStatus status);
  void ListenToMessaging(sdk::firebase::Messaging& messaging);

  std::shared_ptr<const sdk::firebase::App> _app;
  bool _initialized = false;                // guarded by lock_
  std::vector<std::string> _offlineEvents;  // guarded by lock_
  mutable std::mutex lock_;
  bool developmentBuild_ = false;
  // Parts of the world's SDK stand-in, which outlives every component. Set in Awake.
  sdk::firebase::Analytics* analytics_ = nullptr;
  sdk::firebase::Firebase* sdk_ = nullptr;
  sdk::Subscription tokenSubscription_;
  sdk::Subscription messageSubscription_;
  // Expires with this object: a dependency check that completes later finds it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TorvaskAssets::Firebase
