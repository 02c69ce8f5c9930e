/*
 * Plays an attribution SDK's start-up on the world's timers and journals its steps. PreInitialise
 * remembers a key, Initialise compares it with its own and schedules Completed, and Completed
 * releases held impressions, tells the game and schedules the attribution answer. Beside this, one
 * process-wide slot points at the newest instance's reporter, so static callers can reach it
 * without a world.
 */
#include "sdk/solarengine/SolarEngine.h"

#include <mutex>

#include "engine/core/Log.h"
#include "sdk/core/Secret.h"

namespace sdk::solarengine {
namespace {

// The process-wide SDK, as the real one is.
struct Current {
  std::mutex mutex;
  // Weak, so the slot does not keep a reporter alive after its world has gone.
  std::weak_ptr<ImpressionReporter> reporter;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

Record ConfigRecord(const InitConfig& c) {
  return {{"debugMode", c.debugMode},
          {"logEnabled", c.logEnabled},
          {"gdprArea", c.gdprArea},
          {"adPersonalizationEnabled", c.adPersonalizationEnabled},
          {"adUserDataEnabled", c.adUserDataEnabled},
          {"report2G", c.report2G},
          {"coppaEnabled", c.coppaEnabled},
          {"kidsApp", c.kidsApp},
          {"trackingAuthorizationWaitSeconds", c.trackingAuthorizationWaitSeconds},
          {"attributionCallback", static_cast<bool>(c.onAttribution)},
          {"initCompletedCallback", static_cast<bool>(c.onInitCompleted)}};
}

}  // namespace

SolarEngine::SolarEngine(engine::World& world)
    : services_(Services::Of(world)),
      settings_(services_.config().Read("solarEngine", &ReadSolarEngineSettings)),
      journal_(services_.SharedJournal("attribution")),
      reporter_(std::make_shared<ImpressionReporter>(journal_)) {
  Current& c = TheCurrent();
  std::lock_guard lock(c.mutex);
  c.reporter = reporter_;
}

SolarEngine::~SolarEngine() {
  Current& c = TheCurrent();
  std::lock_guard lock(c.mutex);
  // With two worlds the later one owns the slot, and destroying the earlier must not clear it.
  // Destroying the later leaves it empty rather than going back to the earlier.
  if (c.reporter.lock() == reporter_) c.reporter.reset();
}

std::shared_ptr<ImpressionReporter> SolarEngine::Reporter() {
  Current& c = TheCurrent();
  std::lock_guard lock(c.mutex);
  // The caller gets shared ownership, so the reporter outlives the engine for as long as an ad
  // thread is using it.
  return c.reporter.lock();
}

void SolarEngine::PreInitialise(const std::string& appKey) {
  if (appKey.empty()) {
    engine::Log::Error("SolarEngine: pre-initialise refused: the app key is empty");
    journal_->Record({{"op", "preInit"}, {"accepted", false}, {"reason", "empty app key"}});
    return;
  }
  preInitialisedKey_ = appKey;
  journal_->Record({{"op", "preInit"}, {"accepted", true}, {"appKey", Masked(appKey)}});
}

void SolarEngine::Initialise(const std::string& appKey, InitConfig config, RemoteConfig remote) {
  Record entry{{"op", "init"}, {"appKey", Masked(appKey)}};
  // Moves the entry into the journal, so the caller must return straight after.
  auto refuse = [&](const std::string& why) {
    engine::Log::Error("SolarEngine: initialise refused: " + why);
    entry["accepted"] = false;
    entry["reason"] = why;
    journal_->Record(std::move(entry));
  };
  if (appKey.empty()) return refuse("the app key is empty");
  if (initialising_) return refuse("the SDK is initialised already");
  if (preInitialisedKey_.empty()) {
    engine::Log::Warning("SolarEngine: initialise without pre-initialise");
  } else if (preInitialisedKey_ != appKey) {
    engine::Log::Warning("SolarEngine: initialise with another app key than pre-initialise");
  }
  // Stays set whatever code comes later, so a second Initialise is refused even after a failed
  // one.
  initialising_ = true;
  entry["accepted"] = true;
  entry["config"] = ConfigRecord(config);
  entry["remoteConfig"] = {{"enabled", remote.enabled},
                           {"mergeType", remote.mergeType},
                           {"customIdProperties", remote.customIdProperties}};
  journal_->Record(std::move(entry));
  // The timer may fire after this object is destroyed; the weak pointer is tested before `this` is
  // touched.
  std::weak_ptr<bool> alive = alive_;
  services_.After(settings_.initSeconds, [this, alive, config = std::move(config)] {
    if (!alive.expired()) Completed(settings_.initCode, config);
  });
}

void SolarEngine::Completed(int code, const InitConfig& config) {
  journal_->Record({{"op", "initCompleted"}, {"code", code}});
  // Done before the callback, so the game sees initialised() true inside it. With another code the
  // impressions stay held.
  if (code == 0) reporter_->MarkInitialised();
  if (config.onInitCompleted) config.onInitCompleted(code);
  if (code != 0 || !config.onAttribution) return;
  std::weak_ptr<bool> alive = alive_;
  // Copies the callback, since `config` belongs to the timer that is running now. With the default
  // 0.3 and 1.0 seconds the answer comes about 1.3 after Initialise.
  services_.After(settings_.attributionSeconds, [this, alive, callback = config.onAttribution] {
    if (alive.expired()) return;
    const int error = settings_.attributionErrorCode;
    Record data = error == 0 ? Record{{"channel", settings_.attributionChannel}} : Record::object();
    journal_->Record({{"op", "attribution"}, {"errorCode", error}, {"data", data}});
    callback(error, data);
  });
}

}  // namespace sdk::solarengine
