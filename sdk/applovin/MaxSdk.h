#pragma once
// The stand-in of the AppLovin MAX SDK: initialisation with the key of its settings, per-ad-unit
// loads and shows of interstitial, rewarded and app-open ads on the shared ad screen, banners
// at a position with a background colour, revenue with the serving network, placement and
// format, and the mediation debugger. Every event reaches its listeners on the main thread in
// a later frame, named by ad-unit id. Configured by the "appLovin" section. Main thread.
// Journal: "applovin" (ad units and the key masked).
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "sdk/ads/AdBehaviour.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/applovin/AdInfo.h"
#include "sdk/applovin/MaxErrors.h"
#include "sdk/applovin/MaxSettings.h"
#include "sdk/core/Listeners.h"
#include "sdk/core/Services.h"

namespace sdk::applovin {

// The events of one full-screen format, each with the ad unit it concerns.
struct FullScreenAdEvents {
  Listeners<std::string, AdInfo> OnAdLoadedEvent;
  Listeners<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Listeners<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  Listeners<std::string, AdInfo> OnAdDisplayedEvent;
  Listeners<std::string, AdInfo> OnAdHiddenEvent;
  Listeners<std::string, AdInfo> OnAdRevenuePaidEvent;
  Listeners<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;  // rewarded only
};

struct BannerEvents {
  Listeners<std::string, AdInfo> OnAdLoadedEvent;
  Listeners<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Listeners<std::string, AdInfo> OnAdRevenuePaidEvent;
};

class MaxSdk : public engine::WorldSystem {
 public:
  static constexpr const char* kNetwork = "AppLovin";

  explicit MaxSdk(engine::World& world);
  ~MaxSdk() override;
  MaxSdk(const MaxSdk&) = delete;
  MaxSdk& operator=(const MaxSdk&) = delete;
  static MaxSdk& Of(engine::World& world) { return world.GetOrEmplace<MaxSdk>(); }

  // Initialisation with the key of the settings; OnSdkInitializedEvent follows after the
  // configured delay (never when the settings say it does not complete). Again: nothing new.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  Listeners<> OnSdkInitializedEvent;
  void ShowMediationDebugger();

  // Full-screen formats: Interstitial, Rewarded, AppOpen.
  FullScreenAdEvents& Events(sdk::ads::AdFormat format);
  void Load(sdk::ads::AdFormat format, const std::string& adUnitId);
  bool IsReady(sdk::ads::AdFormat format, const std::string& adUnitId) const;
  void Show(sdk::ads::AdFormat format, const std::string& adUnitId);

  // Banners: created (and loaded) at a position; shown once loaded when the game asks.
  BannerEvents Banner;
  void CreateBanner(const std::string& adUnitId, sdk::ads::BannerPosition position);
  void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 colour);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  void DestroyBanner(const std::string& adUnitId);

  const MaxSettings& settings() const { return settings_; }

 private:
  struct Unit {
    bool loading = false;
    bool ready = false;
  };
  struct BannerView {
    sdk::ads::BannerPosition position = sdk::ads::BannerPosition::Bottom;
    glm::vec4 colour{0.05f, 0.55f, 0.95f, 1.0f};
    bool loaded = false;
    bool wantShown = false;
    int strip = 0;
    int loadNumber = 0;
  };
  using Key = std::pair<sdk::ads::AdFormat, std::string>;

  AdInfo Info(sdk::ads::AdFormat format, const std::string& adUnitId) const;
  void Later(double seconds, std::function<void(MaxSdk&)> task);
  void Record(sdk::Record entry);
  void ShowOnScreen(sdk::ads::AdFormat format, const std::string& adUnitId);
  void LoadBanner(const std::string& adUnitId);
  sdk::Record Inventory() const;

  engine::World& world_;
  Services& services_;
  std::shared_ptr<Journal> journal_;
  MaxSettings settings_;
  sdk::ads::AdDice dice_;
  bool initializing_ = false;
  bool initialized_ = false;
  FullScreenAdEvents interstitial_, rewarded_, appOpen_;
  std::map<Key, Unit> units_;
  std::map<std::string, BannerView> banners_;
  int bannerLoads_ = 0;
  Subscription inventory_;
  std::shared_ptr<MaxSdk*> self_;  // cleared at destruction: late timers find nothing
};

}  // namespace sdk::applovin
