#pragma once
// The stand-in of the analytics / crash-report / messaging SDK, one per world. The dependency
// check completes on the SDK's worker thread after the configured delay with the configured
// status; the default app exists only once a check found the services available; analytics,
// crash reports and messaging behave as their parts say (Analytics.h, Crashlytics.h,
// Messaging.h). Settings: the "firebase" section of services.json. Journals: "firebase" (the
// app), "analytics", "crashlytics", "messaging".
#include <atomic>
#include <memory>
#include <optional>

#include "sdk/core/Future.h"
#include "sdk/core/Services.h"
#include "sdk/firebase/Analytics.h"
#include "sdk/firebase/App.h"
#include "sdk/firebase/Crashlytics.h"
#include "sdk/firebase/DependencyChecker.h"
#include "sdk/firebase/FirebaseSettings.h"
#include "sdk/firebase/Messaging.h"

namespace sdk::firebase {

class Firebase : public engine::WorldSystem {
 public:
  explicit Firebase(engine::World& world);
  ~Firebase() override;

  static Firebase& Of(engine::World& world) { return world.GetOrEmplace<Firebase>(); }

  const FirebaseSettings& settings() const { return settings_; }

  // Starts a check, or returns the one still running. Main thread.
  Future<DependencyStatus> CheckAndFixDependenciesAsync();
  // The default app: made on first call once a check found the services available; null, with
  // an error, before. Main thread.
  std::shared_ptr<const App> DefaultInstance();

  Analytics& analytics() { return analytics_; }
  Crashlytics& crashlytics() { return crashlytics_; }
  Messaging& messaging() { return messaging_; }

  // The frame that handed a check to the worker waits for it here.
  void FrameEnd() override;

 private:
  engine::World& world_;
  Services& services_;  // not used from the worker thread or the destructor
  FirebaseSettings settings_;
  std::shared_ptr<Journal> journal_;
  std::atomic<bool> appReady_{false};
  std::optional<DependencyStatus> lastStatus_;  // of the last completed check (main thread)
  std::shared_ptr<const App> app_;
  Future<DependencyStatus> running_;
  bool handedOver_ = false;
  bool lateSaid_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with this object
  Analytics analytics_;
  Crashlytics crashlytics_;
  Messaging messaging_;
  DependencyChecker checker_;  // last: its thread stops before the rest goes
};

}  // namespace sdk::firebase
