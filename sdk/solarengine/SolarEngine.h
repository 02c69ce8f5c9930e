#pragma once
// The stand-in of the SolarEngine attribution SDK, one per world: pre-initialisation and
// initialisation with the app key, completing after the configured delay with the configured
// code, then the attribution answer; and ad impressions, taken on any thread. The real SDK is
// process-wide and its reporting calls are static, so while this stand-in lives it is also the
// process's SDK that Reporter() returns. Settings: "solarEngine" in services.json; journal:
// "attribution". The app key is recorded and logged masked.
#include <memory>
#include <string>

#include "sdk/core/Services.h"
#include "sdk/solarengine/Impression.h"
#include "sdk/solarengine/ImpressionReporter.h"
#include "sdk/solarengine/SolarEngineSettings.h"

namespace sdk::solarengine {

class SolarEngine : public engine::WorldSystem {
 public:
  explicit SolarEngine(engine::World& world);
  ~SolarEngine() override;
  SolarEngine(const SolarEngine&) = delete;
  SolarEngine& operator=(const SolarEngine&) = delete;

  static SolarEngine& Of(engine::World& world) { return world.GetOrEmplace<SolarEngine>(); }
  // The process's SDK for the static reporting calls; null when no world has one. Any thread.
  static std::shared_ptr<ImpressionReporter> Reporter();

  const SolarEngineSettings& settings() const { return settings_; }

  // Main thread. An empty key is refused; initialising twice is refused.
  void PreInitialise(const std::string& appKey);
  void Initialise(const std::string& appKey, InitConfig config, RemoteConfig remote);
  bool initialised() const { return reporter_->initialised(); }
  // Initialise was accepted in this run (it may not have completed yet).
  bool initialiseRequested() const { return initialising_; }
  ImpressionReporter& reporter() { return *reporter_; }

 private:
  void Completed(int code, const InitConfig& config);

  Services& services_;
  SolarEngineSettings settings_;
  std::shared_ptr<Journal> journal_;
  std::shared_ptr<ImpressionReporter> reporter_;
  std::string preInitialisedKey_;
  bool initialising_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // expires with this object
};

}  // namespace sdk::solarengine
