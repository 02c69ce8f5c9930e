#pragma once
// The main menu: opens it at start, gives every button below it the tap sound, and runs the
// menu's own buttons: the star rating and the store page, sharing a screenshot, the more-games
// links, resetting the saved game and reloading the scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/shell/TransitionManager.h"

class UIManager : public engine::Component {
 public:
  static constexpr const char* STAR_RATING_KEY = "StarRating";
  static constexpr const char* SHARE_FILE_NAME = "shared img.png";

  // ---- scene fields ----
  engine::Ref<TransitionManager> _Transition;
  engine::Ref<engine::SceneObject> Menu_Panel;
  int OpenStoreOnStartCount = 4;
  engine::Ref<engine::Button> SubmitBtn;
  std::vector<engine::Ref<engine::Image>> StartsImg;
  std::string OnStars;
  std::string OffStars;
  std::string DetailText;
  bool ShareScreenshot = true;
  // Configuration of the app's identity on the store.
  std::string storePageAddress = "https://play.google.com/store/apps/details?id=";
  std::string packageIdentifier = "com.orchardmarket.game";
  std::string productName = "Orchard Market";

  // ---- state ----
  int StarRating = 0;

  std::string GameURL() const;

  void Share();
  void MoreGamesButton(std::string _url);
  void RateUs();
  void StarButton(int BtnNumber);
  void SubmitRatingButton();
  void ResetGame();
  void ReloadScene();

  void Start() override;

 private:
  engine::Routine ShareAfterFrame();
  std::filesystem::path WriteScreenshot();
  void ShowStars(int lit);
  void OpenLink(const std::string& url);
};
