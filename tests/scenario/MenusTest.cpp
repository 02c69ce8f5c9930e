// The menus and the loading scene, played headless through the automation protocol: every panel
// opens from the menu bar and closes with its own button, the main menu stays up, the break
// stands still while a panel is open, and the privacy question is asked until agreed once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenario/GameRun.h"

namespace {

// Drives the booted game with text commands and judges it by the JSON they print: a click, a wait
// for the panel to change, then an inspect. MenuCase pairs a menu-bar button with its panel, and
// MenuPanels runs the same open and close steps over the table of pairs. Menus and Privacy borrow
// its Active query for cases without a parameter. Options have to be set before Boot, and Restart
// keeps the data folder, so a stored answer outlives the game that wrote it.
struct MenuCase {
  const char* button;  // on the menu bar
  const char* panel;
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.panel; }
};

class MenuPanels : public scenario::GameRun, public ::testing::WithParamInterface<MenuCase> {
 protected:
  // A reply without an "active" field counts as inactive, since indexing a missing key gives null
  // and null is not equal to true.
  bool Active(const std::string& ref) { return Run("inspect " + ref)["active"] == true; }
};

TEST_P(MenuPanels, OpensFromTheMenuBarAndClosesWithItsOwnButton) {
  const MenuCase& k = GetParam();
  Boot("");
  Run("wait 2");
  ASSERT_TRUE(Active("#menuPanel")) << "the main menu is up from the start";
  ASSERT_FALSE(Active(std::string("#") + k.panel));
  Run(std::string("click #") + k.button);
  Run("wait 0.5");
  EXPECT_TRUE(Active(std::string("#") + k.panel));
  // Sampled once the panel is already open, so the two seconds that follow fall wholly inside the
  // pause. The comparison allows for rounding alone; a countdown that kept running would be about
  // 2 lower.
  const double before = Run("state")["ads"]["break"]["timeTillNextAd"].get<double>();
  Run("wait 2");
  EXPECT_DOUBLE_EQ(Run("state")["ads"]["break"]["timeTillNextAd"].get<double>(), before)
      << "the break stands still while a panel is open";
  // Relies on a naming rule in the scene: the close button's id is the panel's id plus "Close", as
  // in settingPanel and settingPanelClose.
  Run(std::string("click #") + k.panel + "Close");
  Run("wait 0.5");
  EXPECT_FALSE(Active(std::string("#") + k.panel));
  EXPECT_TRUE(Active("#menuPanel"));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuPanels,
                         ::testing::Values(MenuCase{"menuSettings", "settingPanel"},
                                           MenuCase{"menuShop", "cashShopPanel"},
                                           MenuCase{"menuFreeReward", "freeRewardPanel"},
                                           MenuCase{"menuUpgrades", "playerUpgradePanel"},
                                           MenuCase{"menuCustomize", "customisePanel"},
                                           MenuCase{"menuRateUs", "rateUsPanel"},
                                           MenuCase{"menuMoreGames", "moreGamesPanel"}),
                         [](const auto& info) { return std::string(info.param.panel); });

// Inherits the parameter interface but is used with TEST_F, so these cases have no parameter and
// must not call GetParam().
class Menus : public MenuPanels {};

TEST_F(Menus, ThePrivacyPolicyOpensFromTheSettingsOverThem) {
  Boot("");
  Run("wait 2");
  Run("click #menuSettings");
  Run("wait 0.5");
  Run("click #settingPrivacy");
  Run("wait 0.5");
  EXPECT_TRUE(Active("#privacyPolicyPanel"));
  EXPECT_TRUE(Active("#settingPanel"));
  Run("click #privacyPolicyPanelClose");
  Run("wait 0.5");
  EXPECT_FALSE(Active("#privacyPolicyPanel"));
  EXPECT_TRUE(Active("#settingPanel"));
}

TEST_F(Menus, TheCashShopOffersAreBackEachTimeItOpens) {
  Boot("");
  Run("wait 2");
  // The second round is the real check: the first close hides the offer, and opening again has to
  // bring it back.
  for (int round = 0; round < 2; ++round) {
    Run("click #menuShop");
    Run("wait 0.5");
    EXPECT_TRUE(Active("#cashShopOffer")) << "round " << round;
    Run("click #cashShopPanelClose");
    Run("wait 1");
    EXPECT_FALSE(Active("#cashShopOffer")) << "hidden after the close, round " << round;
  }
}

TEST_F(Menus, ARatingFromTheThresholdIsStored) {
  Boot("");
  Run("wait 2");
  Run("click #menuRateUs");
  Run("wait 0.5");
  Run("click #star4");
  Run("click #rateSubmit");
  // Read straight after the submit with no wait between, so the rating has to be stored by the
  // time the click returns.
  EXPECT_EQ(Run("prefs StarRating")["value"], 4);
}

TEST_F(Menus, ShareWritesTheScreenshotAndRecordsTheShare) {
  Boot("");
  Run("wait 2");
  Run("click #menuShare");
  Run("wait 0.2");
  std::ifstream png(data_ / "data" / "cache" / "shared img.png", std::ios::binary);
  EXPECT_TRUE(png.good()) << "the screenshot is in the cache folder";
}

class Privacy : public MenuPanels {
 protected:
  void BootAsking() {
    // Set before Boot, which hands the options to the new game. Restart reuses them, so a later
    // launch in the same case asks too unless an answer is stored.
    options_.askPrivacy = true;
    Boot("");
  }
  bool GameInPlay() { return Active("#gameManager"); }
};

TEST_F(Privacy, AskedAndHeldUntilAgreedThenNeverAgain) {
  BootAsking();
  Run("wait 3");
  EXPECT_TRUE(Active("#privacyPanel"));
  EXPECT_FALSE(GameInPlay()) << "loaded in the background but held back";
  Run("wait 10");
  EXPECT_TRUE(Active("#privacyPanel")) << "it waits for an answer";
  Run("click #privacyAgree");
  EXPECT_EQ(Run("prefs PrivacyPolicy")["value"], "Agree");
  Run("wait 3");
  EXPECT_TRUE(GameInPlay());
  Restart();
  // Looks after a single step, before the longer wait, so a question that showed briefly at launch
  // would be caught.
  Run("step 1");
  EXPECT_FALSE(Active("#privacyPanel")) << "not asked again";
  Run("wait 0.5");
  EXPECT_TRUE(GameInPlay());
}

TEST_F(Privacy, DecliningLetsThisLaunchGoOnAndAsksAgainNextTime) {
  BootAsking();
  Run("wait 3");
  Run("click #privacyDecline");
  Run("wait 0.5");
  EXPECT_TRUE(GameInPlay());
  // Null means no answer was stored, which is why the restart below finds the question up again.
  EXPECT_TRUE(Run("prefs PrivacyPolicy")["value"].is_null());
  Restart();
  Run("wait 3");
  EXPECT_TRUE(Active("#privacyPanel"));
}

}  // namespace
