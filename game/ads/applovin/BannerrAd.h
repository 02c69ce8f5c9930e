#pragma once
// The AppLovin banner component: a list of banner units, each with its SDK position and
// background colour, loaded (and shown once loaded) by index, shown, hidden or destroyed one
// by one or all at once. Banners are not retried; their revenue goes to analytics and
// attribution.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/core/Listeners.h"

namespace TorvaskAssets::AppLovin {

struct BannerAdUnit {
  std::string AdUnitID;
  int _bannerPosition = 1;  // the SDK's positions: top 0, bottom 1, ... centre 6
  glm::vec4 _backgroundColor{0, 0, 0, 0};
  engine::Action _onBannerAdLoadSuccess, _onBannerAdLoadFail;

  template <class V>
  void Visit(V&& v) {
    v("AdUnitID", AdUnitID);
    v("_bannerPosition", _bannerPosition);
    v("_backgroundColor", _backgroundColor);
  }
};

class BannerrAd : public engine::Component {
 public:
  std::vector<BannerAdUnit> _bannerAdUnits;

  void LoadBannerAd(int adIndex) { LoadBannerAd(adIndex, {}, {}); }
  void LoadBannerAd(int adIndex, engine::Action onBannerAdLoadSuccess,
                    engine::Action onBannerAdLoadFail);
  void ShowBannerAd(int adIndex);
  void ToggleBannerAd(int adIndex, bool show);
  void DestroyBannerAd(int adIndex);
  bool registered() const { return _initialized; }

  void OnDestroy() override { subscriptions_.clear(); }

 private:
  void Register();
  bool Refuse(int i, const char* what) const;
  int IndexOf(const std::string& id) const;
  void Destroy(int i);

  std::map<std::string, int> _bannerAdIndexes;
  bool _initialized = false;
  std::vector<sdk::Subscription> subscriptions_;
};

}  // namespace TorvaskAssets::AppLovin
