#pragma once
// The ad formats the networks' stand-ins serve, with the names services.json, journals and the
// automation protocol use for them.
#include <array>
#include <optional>
#include <string_view>

namespace sdk::ads {

enum class AdFormat {
  Banner = 0,
  Interstitial = 1,
  Rewarded = 2,
  RewardedInterstitial = 3,
  AppOpen = 4
};

inline constexpr std::array<std::string_view, 5> kAdFormatNames = {
    "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen"};

inline std::string_view NameOf(AdFormat format) {
  return kAdFormatNames[static_cast<std::size_t>(format)];
}

inline std::optional<AdFormat> AdFormatNamed(std::string_view name) {
  for (std::size_t i = 0; i < kAdFormatNames.size(); ++i) {
    if (kAdFormatNames[i] == name) return static_cast<AdFormat>(i);
  }
  return std::nullopt;
}

// Full-screen formats whose view earns the player a reward.
inline bool IsRewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace sdk::ads
