#pragma once
// Device and application facilities: memory size, development-build flag, quality levels,
// reachability, opening links and the data and cache folders. Each can be overridden from the
// command line (DeviceSettings) and in tests.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/device/Environment.h"
#include "engine/device/LinkOpener.h"

namespace engine {

// The platform's reachability flag, ordered as the platforms report it.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

struct DeviceSettings {
  std::optional<int> memoryMb;                      // --memory-mb
  std::optional<bool> developmentBuild;             // --dev-build
  std::optional<NetworkReachability> reachability;  // --offline: NotReachable
  std::optional<int> qualityLevel;                  // default: the highest level
  std::filesystem::path dataDir;                    // --data-dir; empty: the platform default
  std::filesystem::path cacheDir;                   // empty: derived from the data folder rules
  EnvLookup env;                                    // empty: the process environment
  AccountHomeLookup accountHome;                    // empty: the password database
  LinkLauncher launcher;                            // empty: spawn the system's link opener
};

class Device : public WorldSystem {
 public:
  explicit Device(DeviceSettings settings = {});

  // Memory in megabytes: the override, else what the system reports.
  int SystemMemorySize() const { return memoryMb_; }
  bool IsDevelopmentBuild() const { return developmentBuild_; }

  // Quality levels, ordered from lowest: "Low", "Medium", "High".
  static const std::vector<std::string>& QualityLevelNames();
  int QualityLevel() const { return qualityLevel_; }
  // Out-of-range levels are clamped, with a warning.
  void SetQualityLevel(int level);

  NetworkReachability InternetReachability() const;
  bool InternetReachable() const;
  // Replaces the system's flag (the automation protocol's connectivity switch); nullopt
  // returns to the system's own flag.
  void OverrideReachability(std::optional<NetworkReachability> reachability);

  // Opens an http or https link in the browser; anything else is refused with a warning.
  bool OpenURL(std::string_view url);

  // Private to the user (created 0700 when missing). Empty when there is none to use (no home
  // folder, or one that cannot be created or is not safely ours); the reason is logged once as
  // an error.
  const std::filesystem::path& PersistentDataPath() const { return dataPath_; }
  const std::filesystem::path& TemporaryCachePath();

 private:
  int memoryMb_;
  bool developmentBuild_;
  int qualityLevel_;
  std::optional<NetworkReachability> reachabilityOverride_;
  mutable std::optional<bool> interfaceUp_;
  mutable std::chrono::steady_clock::time_point interfaceCheckedAt_;
  std::filesystem::path dataPath_;
  std::filesystem::path cachePath_;
  std::string cacheWhy_;
  bool cacheChecked_ = false;
  LinkOpener links_;
};

}  // namespace engine
