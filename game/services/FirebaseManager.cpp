/*
 * Awake claims the shared pointer, fetches the SDK parts and starts an asynchronous dependency
 * check. Its completion, on the main thread, flushes the queue, sets the ready flag and then turns
 * on crash reports and messaging. Until then LogEvent fills the queue, while SetScreen gives up
 * with a warning. The ready flag goes from false to true once and is not set back.
 */
#include "game/services/FirebaseManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/services/BuildFlavour.h"

namespace TorvaskAssets::Firebase {

using sdk::firebase::DependencyStatus;

FirebaseManager* FirebaseManager::Main = nullptr;

namespace {

std::string TextOf(const engine::SceneObject* sender) {
  return sender ? sender->name() : std::string();
}

}  // namespace

void FirebaseManager::Awake() {
  // A duplicate leaves before `analytics_` is set, so a LogEvent on it does nothing and it starts
  // no dependency check.
  if (Main && Main != this) {
    Destroy(&gameObject());
    return;
  }
  Main = this;
  world().DontDestroyOnLoad(gameObject());
  developmentBuild_ = services::IsDevelopmentBuild(world());
  sdk_ = &sdk::firebase::Firebase::Of(world());
  analytics_ = &sdk_->analytics();
  // The completion holds a raw `this`, so it tests this weak copy before using it. Capturing
  // `alive_` itself would keep the token from expiring.
  std::weak_ptr<bool> alive = alive_;
  sdk_->CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
      world().mainThread(), [this, alive](const DependencyStatus& status) {
        if (!alive.expired()) DependencyCheckCompleted(status);
      });
}

void FirebaseManager::OnDestroy() {
  // The test keeps a dying duplicate from clearing the pointer to the surviving instance.
  if (Main == this) Main = nullptr;
  tokenSubscription_.Reset();
  messageSubscription_.Reset();
}

bool FirebaseManager::Initialized() const {
  std::lock_guard lock(lock_);
  return _initialized;
}

std::vector<std::string> FirebaseManager::OfflineEvents() const {
  std::lock_guard lock(lock_);
  return _offlineEvents;
}

void FirebaseManager::DependencyCheckCompleted(DependencyStatus status) {
  // With another status the sink stays not ready: events go on queuing and screens go on being
  // refused.
  if (status != DependencyStatus::Available) {
    engine::Log::Warning("Could not resolve all Firebase dependencies: " +
                         std::string(sdk::firebase::NameOf(status)));
    return;
  }
  engine::Log::Info("Firebase Initialized");
  _app = sdk_->DefaultInstance();
  analytics_->SetAnalyticsCollectionEnabled(true);
  {
    // Held across the whole flush: an event logged meanwhile waits for the lock and then goes
    // out after the queue, never lost and never twice.
    std::lock_guard lock(lock_);
    if (!_initialized) {
      for (const std::string& event : _offlineEvents) {
        // Calls the SDK directly: this class's LogEvent would lock the same non-recursive mutex
        // again. With "a" and "b" queued and "c" logged from another thread during the loop, the
        // SDK gets a, b, c.
        analytics_->LogEvent(event);
      }
      _offlineEvents.clear();
      _initialized = true;
    }
  }
  sdk_->crashlytics().SetCrashlyticsCollectionEnabled(true);
  sdk_->crashlytics().SetReportUncaughtExceptionsAsFatal(true);
  ListenToMessaging(sdk_->messaging());
}

void FirebaseManager::ListenToMessaging(sdk::firebase::Messaging& messaging) {
  // Notifications arrive on the main thread; the subscriptions end with this object.
  tokenSubscription_ = messaging.OnTokenReceived(
      [](const std::string&) { engine::Log::Info("Received Registration Token"); });
  messageSubscription_ = messaging.OnMessageReceived([](const sdk::firebase::Message& message) {
    engine::Log::Info("Received a new message from: " + message.from);
  });
}

void FirebaseManager::LogEvent(std::string_view eventName) {
  // Without `analytics_` the event is dropped, not queued.
  if (developmentBuild_ || !analytics_) return;
  std::lock_guard lock(lock_);
  if (_initialized) {
    analytics_->LogEvent(eventName);
  } else {
    _offlineEvents.emplace_back(eventName);
  }
}

void FirebaseManager::LogEvent(std::string_view eventName, engine::SceneObject* sender) {
  // Written before the other overload tests the build, so a development build still shows the line
  // although it sends nothing.
  engine::Log::Info("Logging Firebase event " + std::string(eventName) + " by " + TextOf(sender));
  LogEvent(eventName);
}

void FirebaseManager::SetScreen(std::string_view screenName, engine::SceneObject* sender) {
  // Readiness also implies that `analytics_` is set, which is why it is used below without a null
  // test.
  if (!Initialized()) {
    engine::Log::Warning("Could not set Screen name, Firebase not yet initialized." +
                         std::string(screenName));
    return;
  }
  engine::Log::Info("Setting Firebase screen " + std::string(screenName) + " by " + TextOf(sender));
  if (developmentBuild_) return;
  analytics_->LogEvent(
      sdk::firebase::kEventScreenView,
      {{std::string(sdk::firebase::kParameterScreenName), std::string(screenName)}});
}

ORCHARD_REFLECT(FirebaseManager) {
  // The cast picks the overload without a sender; the bare name would be ambiguous.
  r.Method("LogEvent",
           static_cast<void (FirebaseManager::*)(std::string_view)>(&FirebaseManager::LogEvent));
}

}  // namespace TorvaskAssets::Firebase
