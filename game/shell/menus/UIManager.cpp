/*
 * Runs the main menu's buttons, most of them thin calls into the preferences, device and scene
 * services. Rating takes two steps: StarButton keeps the tapped number in StarRating, and
 * SubmitRatingButton stores it and may open the store page. Sharing runs as a routine, because the
 * screenshot has to wait for the end of the frame. A missing service makes an action do less or
 * nothing instead of failing.
 */
#include "game/shell/menus/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scenes.h"
#include "engine/store/Prefs.h"
#include "game/shell/audio/AudioManager.h"
#include "sdk/share/ShareSheet.h"

std::string UIManager::GameURL() const {
  // Joined without a separator, so the address has to end right where the identifier belongs, as
  // the default does with "id=".
  return storePageAddress + packageIdentifier;
}

void UIManager::Start() {
  if (Menu_Panel) Menu_Panel->SetActive(true);
  if (_Transition) _Transition->MenuTransition("Forward");
  const auto* prefs = world().Get<engine::Prefs>();
  if (prefs && prefs->HasKey(STAR_RATING_KEY)) ShowStars(static_cast<int>(StartsImg.size()));
  // Read at the tap, not now: the audio manager may come later or go first.
  for (engine::Button* button : GetComponentsInChildren<engine::Button>(true)) {
    // Added once, at start; buttons created below this object later do not get the sound.
    button->onClick.AddListener([] {
      if (AudioManager::Audio) AudioManager::Audio->UITap2();
    });
  }
}

void UIManager::ShowStars(int lit) {
  // `lit` is a count, not an index: 3 lights images 0, 1 and 2, and 0 turns them all off.
  for (std::size_t i = 0; i < StartsImg.size(); ++i) {
    if (StartsImg[i]) StartsImg[i]->SetSprite(static_cast<int>(i) < lit ? OnStars : OffStars);
  }
}

void UIManager::StarButton(int BtnNumber) {
  const auto* prefs = world().Get<engine::Prefs>();
  int stored = prefs ? prefs->GetInt(STAR_RATING_KEY) : 0;
  // Only a rating above the stored one can be submitted: with 3 stored, tapping 4 enables the
  // button and tapping 3 disables it.
  if (SubmitBtn) SubmitBtn->SetInteractable(stored < BtnNumber);
  // Held in memory only; nothing is stored until SubmitRatingButton runs.
  StarRating = BtnNumber;
  ShowStars(BtnNumber);
}

void UIManager::SubmitRatingButton() {
  if (auto* prefs = world().Get<engine::Prefs>()) prefs->SetInt(STAR_RATING_KEY, StarRating);
  // The rating is stored whatever its value, but with the default threshold of 4 a rating of 3
  // does not open the store page.
  if (StarRating >= OpenStoreOnStartCount) OpenLink(GameURL());
  // Stays locked until StarButton is tapped with a number above the one just stored.
  if (SubmitBtn) SubmitBtn->SetInteractable(false);
}

void UIManager::RateUs() {
  OpenLink(GameURL());
}

void UIManager::MoreGamesButton(std::string _url) {
  OpenLink(_url);
}

void UIManager::OpenLink(const std::string& url) {
  auto* device = world().Get<engine::Device>();
  if (!device) {
    engine::Log::Warning("UIManager '" + gameObject().Path() + "': no device to open " + url);
    return;
  }
  device->OpenURL(url);
}

void UIManager::ResetGame() {
  // Clears the whole store, not just game progress: the star rating and the privacy answer go too,
  // so the privacy question comes back at the next launch. StarRating in memory is not touched.
  if (auto* prefs = world().Get<engine::Prefs>()) prefs->DeleteAll();
}

void UIManager::ReloadScene() {
  if (auto* scenes = world().Get<engine::Scenes>()) {
    // A negative index means there is no listed scene to reload, and the call does nothing.
    if (scenes->activeSceneIndex() >= 0) scenes->Load(scenes->activeSceneIndex());
  }
}

void UIManager::Share() {
  StartRoutine(ShareAfterFrame(), "Share");
}

// Returns an empty path when there is no cache folder or the PNG cannot be written.
// ShareAfterFrame then shares the text and link without a picture.
std::filesystem::path UIManager::WriteScreenshot() {
  auto* device = world().Get<engine::Device>();
  const std::filesystem::path folder = device ? device->TemporaryCachePath() : "";
  if (folder.empty()) {
    engine::Log::Warning("UIManager '" + gameObject().Path() +
                         "': no cache folder for the screenshot; sharing without it");
    return {};
  }
  std::filesystem::path file = folder / SHARE_FILE_NAME;
  engine::RgbImage image = engine::ScreenCapture::Of(world()).Capture();
  if (!engine::WritePng(image, file)) return {};
  return file;
}

engine::Routine UIManager::ShareAfterFrame() {
  // The frame has to be fully drawn before it is captured, or the picture could be incomplete.
  co_await engine::EndOfFrame();
  sdk::share::ShareRequest request{productName, DetailText, GameURL(), {}};
  if (ShareScreenshot) request.file = WriteScreenshot();
  // The callback only logs and captures nothing from this object, so it does not matter if the
  // menu is gone when the result arrives.
  sdk::share::ShareSheet::Of(world()).Share(
      std::move(request), [](sdk::share::ShareResult result, const std::string& app) {
        engine::Log::Info(std::string("Share result: ") + sdk::share::ToString(result) +
                          ", selected app: " + app);
      });
}

ORCHARD_REFLECT(UIManager) {
  r.Field("_Transition", &UIManager::_Transition);
  r.Field("Menu_Panel", &UIManager::Menu_Panel);
  r.Field("OpenStoreOnStartCount", &UIManager::OpenStoreOnStartCount);
  r.Field("SubmitBtn", &UIManager::SubmitBtn);
  r.Field("StartsImg", &UIManager::StartsImg);
  r.Field("OnStars", &UIManager::OnStars);
  r.Field("OffStars", &UIManager::OffStars);
  r.Field("DetailText", &UIManager::DetailText);
  r.Field("ShareScreenshot", &UIManager::ShareScreenshot);
  r.Field("storePageAddress", &UIManager::storePageAddress);
  r.Field("packageIdentifier", &UIManager::packageIdentifier);
  r.Field("productName", &UIManager::productName);
  r.Method("Share", &UIManager::Share);
  r.Method("MoreGamesButton", &UIManager::MoreGamesButton);
  r.Method("RateUs", &UIManager::RateUs);
  r.Method("StarButton", &UIManager::StarButton);
  r.Method("SubmitRatingButton", &UIManager::SubmitRatingButton);
  r.Method("ResetGame", &UIManager::ResetGame);
  r.Method("ReloadScene", &UIManager::ReloadScene);
}
