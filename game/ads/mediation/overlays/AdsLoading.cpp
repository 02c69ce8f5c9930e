/*
 * Switches the ad overlay's panels: a timed no-ad panel, a wait panel, and a no-internet popup
 * that closes itself on reconnection. The panels share this object as their root, so each display
 * call activates the root as well, and hiding the loading or wait panel takes the root down with
 * whatever else is open. OnAdNotAvailable chooses between a short notice and the popup by whether
 * the internet is reachable.
 */
#include "game/ads/mediation/overlays/AdsLoading.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"
#include "game/services/FirebaseManager.h"

namespace TorvaskAssets::AdMob {

namespace {

// Scene references may be unset; such a panel is skipped.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

#if defined(__ANDROID__)
constexpr bool kOnAndroid = true;
#else
constexpr bool kOnAndroid = false;
#endif

}  // namespace

void AdsLoading::DisplayLoading() {
  if (_isDisplayingLoading) return;
  _isDisplayingLoading = true;
  gameObject().SetActive(true);
  SetActive(_noRewarded, true);
  // The method is named by a string, so a rename of HideLoading has to reach this line and the
  // registration below.
  Invoke("HideLoading", _noRewardedDuration);
}

// Deactivates the shared root too, which hides the wait panel while its flag stays set.
void AdsLoading::HideLoading() {
  gameObject().SetActive(false);
  SetActive(_noRewarded, false);
  _isDisplayingLoading = false;
}

void AdsLoading::DisplayWait() {
  // Repeated calls are not counted: one HideWait ends the wait however many times it was asked
  // for.
  if (_isDisplayingWait) return;
  _isDisplayingWait = true;
  gameObject().SetActive(true);
  SetActive(_wait, true);
}

void AdsLoading::HideWait() {
  gameObject().SetActive(false);
  SetActive(_wait, false);
  _isDisplayingWait = false;
}

void AdsLoading::OnAdNotAvailable() {
  if (InternetReachable()) {
    ShowNotice();
    return;
  }
  // The root comes up with the popup, as with the other panels: the popup is one of its
  // children, and the reconnection wait runs on it.
  gameObject().SetActive(true);
  SetActive(_noInternet, true);
  LogEvent("no_internet_visit");
  // Ends the wait of an earlier call, so repeated misses leave one routine and one
  // "internet_connected" event.
  StopRoutine(noInternetRoutine);
  noInternetRoutine = StartRoutine(WaitForReconnection(), "AdsLoading.WaitForReconnection");
}

// A copy of the panel beside the overlay root (which may be hidden), gone 1.25 s later.
void AdsLoading::ShowNotice() {
  if (!_noRewarded) {
    engine::Log::Warning("AdsLoading " + gameObject().Path() + ": no _noRewarded to copy");
    return;
  }
  engine::SceneObject* notice = Instantiate(*_noRewarded, transform().parent());
  if (!notice) return;
  notice->SetActive(true);
  if (auto* text = notice->GetComponentInChildren<engine::Text>(true)) {
    text->SetText("Ads are loading..");
  } else {
    engine::Log::Warning("AdsLoading " + gameObject().Path() + ": the notice has no text label");
  }
  // Only the copy is destroyed; _noRewarded stays for DisplayLoading and later notices.
  Destroy(notice, NOTICE_SECONDS);
}

engine::Routine AdsLoading::WaitForReconnection() {
  co_await engine::WaitUntil([this] { return InternetReachable(); });
  LogEvent("internet_connected");
  SetActive(_noInternet, false);
}

// Hides the popup but does not stop the reconnection wait, which can still log its event later.
void AdsLoading::NotInternetClose() {
  SetActive(_noInternet, false);
}

// No Android here: the settings screens exist only there.
void AdsLoading::OpenWifiSettingsScreen(bool isWifi) {
  if (!kOnAndroid) {
    engine::Log::Warning("Wi-Fi settings can only be opened on Android devices.");
    return;
  }
  LogEvent(isWifi ? "wifi_click" : "data_click");
  engine::Log::Warning(std::string("Wifie Exception: ") + "this build has no Android bridge");
}

bool AdsLoading::InternetReachable() const {
  const auto* device = world().Get<engine::Device>();
  // Without a device system the answer is no, which leads OnAdNotAvailable to the popup.
  return device && device->InternetReachable();
}

void AdsLoading::LogEvent(const char* eventName) {
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) {
    sink->LogEvent(eventName, &gameObject());
  }
}

ORCHARD_REFLECT(AdsLoading) {
  r.Field("_noRewardedDuration", &AdsLoading::_noRewardedDuration);
  r.Field("_noRewarded", &AdsLoading::_noRewarded);
  r.Field("_noInternet", &AdsLoading::_noInternet);
  r.Field("_wait", &AdsLoading::_wait);
  r.Method("DisplayLoading", &AdsLoading::DisplayLoading);
  r.Method("DisplayWait", &AdsLoading::DisplayWait);
  r.Method("HideWait", &AdsLoading::HideWait);
  r.Method("OnAdNotAvailable", &AdsLoading::OnAdNotAvailable);
  r.Method("NotInternetClose", &AdsLoading::NotInternetClose);
  r.Method("OpenWifiSettingsScreen", &AdsLoading::OpenWifiSettingsScreen);
  r.Method("HideLoading", &AdsLoading::HideLoading);
}

}  // namespace TorvaskAssets::AdMob
