/*
 * Settles the device facts once, at construction, from the settings or else the system, and
 * answers later queries from members. The data folder is prepared in the constructor, while the
 * cache folder is only resolved there and is created on the first TemporaryCachePath call.
 * Reachability is the one value read again over time, at a limited rate unless an override is set.
 */
#include "engine/device/Device.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/DataFolders.h"
#include "engine/device/SystemInfo.h"

#ifndef ORCHARD_DEVELOPMENT_BUILD
// Applies when the build does not define the macro; a developmentBuild setting still takes
// precedence at run time.
#define ORCHARD_DEVELOPMENT_BUILD 0
#endif

namespace engine {
namespace {

// The system's interface list is read at most this often: the flag is polled every frame.
constexpr std::chrono::seconds kInterfaceRecheck{2};

int ChooseMemory(std::optional<int> override) {
  if (override) {
    // Zero and negative overrides fall through to the warning and the system's value.
    if (*override > 0) return *override;
    Log::Warning("Device: ignored memory size " + std::to_string(*override) +
                 " MB (must be positive); using the system's");
  }
  return SystemMemoryMb();
}

// The folder when it can be used; otherwise empty, with the reason logged.
std::filesystem::path UsableOrReport(std::filesystem::path folder, const std::string& resolveWhy,
                                     const char* what) {
  // An empty path means resolving already failed, so the reason logged is the resolver's and the
  // disk is not touched.
  if (folder.empty()) {
    Log::Error(std::string("Device: there is no ") + what + " folder: " + resolveWhy);
    return {};
  }
  std::string why;
  switch (EnsurePrivateFolder(folder, why)) {
    case FolderCheck::Ready:
      return folder;
    case FolderCheck::CannotCreate:
      Log::Error(std::string("Device: cannot create the ") + what + " folder " + folder.string() +
                 ": " + why);
      return {};
    case FolderCheck::Refused:
      Log::Error(std::string("Device: refused the ") + what + " folder " + folder.string() + ": " +
                 why);
      return {};
  }
  return {};
}

}  // namespace

// Quality starts at the last name's index, 3 - 1 = 2 ("High"), so a missing setting leaves the
// highest level.
Device::Device(DeviceSettings settings)
    : memoryMb_(ChooseMemory(settings.memoryMb)),
      developmentBuild_(settings.developmentBuild.value_or(ORCHARD_DEVELOPMENT_BUILD != 0)),
      qualityLevel_(static_cast<int>(QualityLevelNames().size()) - 1),
      reachabilityOverride_(settings.reachability),
      links_(std::move(settings.launcher)) {
  FolderSources sources{settings.env, settings.accountHome};
  std::string why;
  // UsableOrReport takes the reason by reference, so it sees what ResolveDataFolder wrote
  // whichever argument is evaluated first.
  dataPath_ = UsableOrReport(ResolveDataFolder(settings.dataDir, sources, why), why, "data");
  // The reason is kept in a member because it is not reported until the cache folder is first
  // asked for.
  cachePath_ = ResolveCacheFolder(settings.cacheDir, settings.dataDir, sources, cacheWhy_);
  if (settings.qualityLevel) SetQualityLevel(*settings.qualityLevel);
}

const std::vector<std::string>& Device::QualityLevelNames() {
  static const std::vector<std::string> names{"Low", "Medium", "High"};
  return names;
}

void Device::SetQualityLevel(int level) {
  int top = static_cast<int>(QualityLevelNames().size()) - 1;
  // With three levels, 7 becomes 2 and -1 becomes 0.
  int clamped = std::clamp(level, 0, top);
  if (clamped != level) {
    Log::Warning("Device: quality level " + std::to_string(level) + " is outside 0.." +
                 std::to_string(top) + "; using " + std::to_string(clamped));
  }
  qualityLevel_ = clamped;
}

NetworkReachability Device::InternetReachability() const {
  if (reachabilityOverride_) return *reachabilityOverride_;
  auto now = std::chrono::steady_clock::now();
  // An empty interfaceUp_ forces the first read; after that the stored answer serves until two
  // seconds have passed. The steady clock keeps wall-clock changes from stretching or cutting that
  // interval.
  if (!interfaceUp_ || now - interfaceCheckedAt_ >= kInterfaceRecheck) {
    interfaceUp_ = AnyNetworkInterfaceUp();
    interfaceCheckedAt_ = now;
  }
  // The system check only tells up from down, so the carrier value can come only from an override.
  return *interfaceUp_ ? NetworkReachability::ReachableViaLocalAreaNetwork
                       : NetworkReachability::NotReachable;
}

bool Device::InternetReachable() const {
  return InternetReachability() != NetworkReachability::NotReachable;
}

void Device::OverrideReachability(std::optional<NetworkReachability> reachability) {
  reachabilityOverride_ = reachability;
}

bool Device::OpenURL(std::string_view url) {
  return links_.Open(url);
}

const std::filesystem::path& Device::TemporaryCachePath() {
  if (!cacheChecked_) {
    // Set before the attempt, so a failure is not retried and its error is logged once; later
    // calls return the empty path.
    cacheChecked_ = true;
    cachePath_ = UsableOrReport(std::move(cachePath_), cacheWhy_, "cache");
  }
  return cachePath_;
}

}  // namespace engine
