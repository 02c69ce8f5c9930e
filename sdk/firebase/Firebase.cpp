/*
 * Carries a dependency check from request to result and makes the default app. A check waits as a
 * timer, moves to the checker's worker, and its status comes back through the main-thread queue to
 * lastStatus_, which must be Available before DefaultInstance makes the app. FrameEnd holds the
 * frame that handed a check over until the worker is done or the wait runs out.
 */
#include "sdk/firebase/Firebase.h"

#include "engine/core/Log.h"

namespace sdk::firebase {

Firebase::Firebase(engine::World& world)
    : world_(world),
      services_(Services::Of(world)),
      settings_(services_.config().Read("firebase", &ReadFirebaseSettings)),
      journal_(services_.SharedJournal("firebase")),
      analytics_(services_.SharedJournal("analytics"), appReady_,
                 settings_.analyticsCollectionEnabled),
      crashlytics_(services_.SharedJournal("crashlytics")),
      messaging_(services_, settings_.messagingToken, settings_.tokenAfterSeconds) {}

Firebase::~Firebase() = default;

Future<DependencyStatus> Firebase::CheckAndFixDependenciesAsync() {
  // Calls made during a check share its future and add no record; once it has completed, the next
  // call starts a new check.
  if (running_.valid() && !running_.IsCompleted()) return running_;
  journal_->Record({{"op", "checkAndFixDependencies"}});
  Promise<DependencyStatus> promise;
  running_ = promise.future();
  const DependencyStatus status = settings_.dependencyStatus;
  // The timer and the posted task can run after this object is gone, so both test this pointer
  // before they touch a member.
  std::weak_ptr<bool> alive = alive_;
  services_.After(settings_.dependencyCheckSeconds, [this, promise, status, alive] {
    if (alive.expired()) return;
    handedOver_ = true;
    // The worker records the outcome and, before the continuations run, lets the main thread
    // see it (through the queue), so DefaultInstance works in any continuation posted after.
    checker_.Complete(promise, status, [this, status, alive] {
      journal_->Record({{"op", "dependenciesChecked"}, {"status", std::string(NameOf(status))}});
      world_.mainThread().Post([this, status, alive] {
        if (!alive.expired()) lastStatus_ = status;
      });
    });
  });
  return running_;
}

std::shared_ptr<const App> Firebase::DefaultInstance() {
  // Once made, the app stays, even if a later check ends with another status.
  if (app_) return app_;
  // An empty lastStatus_ also compares unequal, so this covers the time before the first result.
  if (lastStatus_ != DependencyStatus::Available) {
    const std::string why = lastStatus_ ? "the services are " + std::string(NameOf(*lastStatus_))
                                        : "no dependency check has completed";
    engine::Log::Error("Firebase: cannot make the default app: " + why);
    journal_->Record({{"op", "defaultInstance"}, {"made", false}, {"reason", why}});
    return nullptr;
  }
  app_ = std::make_shared<const App>();
  // From here on analytics no longer refuses events for want of an app.
  appReady_ = true;
  journal_->Record({{"op", "defaultInstance"}, {"made", true}, {"name", app_->name()}});
  return app_;
}

void Firebase::FrameEnd() {
  if (!handedOver_) return;
  handedOver_ = false;
  // The first late check can hold a frame for 1000 ms; after that the wait is 0, so a slow worker
  // does not stall later frames.
  if (checker_.WaitIdle(lateSaid_ ? std::chrono::milliseconds(0) : DependencyChecker::kHandOver)) {
    return;
  }
  if (!lateSaid_) {
    engine::Log::Warning("Firebase: the dependency check thread is late; its result comes later");
  }
  lateSaid_ = true;
}

}  // namespace sdk::firebase
