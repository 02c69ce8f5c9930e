#pragma once
// What LevelPlay notifications carry: an error with its code, the ad information of a shown or
// loaded ad, the placement of a reward, the ad units to initialise and the banner size; each
// has the text form the adapter writes into its log lines.
#include <string>

namespace sdk::ironsource {

enum class AdUnit { RewardedVideo, Interstitial, Banner };

struct IronSourceError {
  int code = 0;
  std::string description;
  std::string ToString() const { return std::to_string(code) + " : " + description; }
};

struct AdInfo {
  std::string adUnit;  // "interstitial", "rewarded_video", "banner"
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::string auctionId;
  std::string ToString() const {
    return "adUnit: " + adUnit + ", adNetwork: " + adNetwork + ", instanceName: " + instanceName;
  }
};

struct Placement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName;
  int rewardAmount = 0;
  std::string ToString() const {
    return placementName + " : " + rewardName + " x " + std::to_string(rewardAmount);
  }
};

// A banner size; adaptive ones fill a container of the given size in dp.
struct BannerSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;
  float containerWidth = 0;
  float containerHeight = 0;
};

// Error codes the stand-in reports.
inline constexpr int kErrorNoFill = 509;
inline constexpr int kErrorNotInitialized = 508;
inline constexpr int kErrorShowFailed = 1022;
inline constexpr int kErrorNotReady = 1023;

}  // namespace sdk::ironsource
