#pragma once
// Buttons that offer an AdMob ad in a scene without code: each loads its ad at the moment the
// scene chose, shows it when clicked, is clickable exactly while the adapter can serve ads, and
// forwards every outcome to its scene events.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"

namespace engine {
class Button;
}

namespace TorvaskAssets::AdMob {

enum class LoadingTypes { Custom = 0, AtCreation = 1, Enable = 2, Instant = 3 };

class AdButtonBase : public engine::Component {
 public:
  int _adIndex = -1;
  LoadingTypes _loadingType = LoadingTypes::Custom;
  bool _reload = false;
  engine::Event<> _onAdRequested, _onLoadSuccess, _onLoadFail, _onAdOpen, _onAdClose,
      _onViewSuccess, _onViewFail;

  virtual void LoadAd() = 0;
  virtual void DisplayAd() = 0;
  void SetIndex(int adIndex) { _adIndex = adIndex; }
  void SetReload(bool reload) { _reload = reload; }
  bool canShowAd() const { return _canShowAd; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 protected:
  // An action raising one of this button's events, while the button lives.
  engine::Action Raise(engine::Event<> AdButtonBase::*event);

 private:
  engine::Ref<engine::Button> _button;
  bool _canShowAd = false;
};

class InterstitialAdButton : public AdButtonBase {
 public:
  void LoadAd() override;
  void DisplayAd() override;
};

class RewardedAdButton : public AdButtonBase {
 public:
  engine::Event<> _onRewardGranted;
  void LoadAd() override;
  void DisplayAd() override;
};

class RewardedInterstitialAdButton : public AdButtonBase {
 public:
  engine::Event<> _onRewardGranted;
  void LoadAd() override;
  void DisplayAd() override;
};

}  // namespace TorvaskAssets::AdMob

namespace engine {
template <>
struct EnumNames<TorvaskAssets::AdMob::LoadingTypes> {
  static constexpr const char* kNames[] = {"Custom", "AtCreation", "Enable", "Instant"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};
}  // namespace engine
