#pragma once
// The small values of the mobile-ads SDK the game handles: the ad request with its extra
// parameters, load and show errors, a reward, banner sizes and positions, and the state of a
// mediation adapter after initialisation.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/BannerStrips.h"

namespace sdk::admob {

struct AdRequest {
  std::map<std::string, std::string> Extras;  // extra network parameters ("collapsible")
};

struct AdError {
  int Code = 0;
  std::string Message;
  std::string GetMessage() const { return Message; }
  std::string ToString() const { return "Code: " + std::to_string(Code) + ", Message: " + Message; }
};
using LoadAdError = AdError;

struct Reward {
  std::string Type;
  double Amount = 0;
};

// Width and height in density-independent pixels.
struct AdSize {
  int Width = 320;
  int Height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  // The phone's full width, at this stand-in's phone (411 dp wide).
  static constexpr int kFullWidth = 411;
  static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

// The SDK numbers banner positions as every network does.
using AdPosition = sdk::ads::BannerPosition;

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  AdapterState InitializationState = AdapterState::Ready;
  std::string Description;
  int Latency = 0;
};

// What initialisation reports: each mediation adapter's state, in the SDK's order.
class InitializationStatus {
 public:
  explicit InitializationStatus(std::vector<std::pair<std::string, AdapterStatus>> adapters)
      : adapters_(std::move(adapters)) {}
  const std::vector<std::pair<std::string, AdapterStatus>>& getAdapterStatusMap() const {
    return adapters_;
  }

 private:
  std::vector<std::pair<std::string, AdapterStatus>> adapters_;
};

enum class AppState { Background = 0, Foreground = 1 };

}  // namespace sdk::admob
