// The main menu: it opens at start, the stars show the stored rating and gate the submit button,
// a rating opens the store page only from its threshold up, a share carries a real screenshot
// and logs the sheet's answer, and a reset clears every stored key.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/store/Prefs.h"
#include "game/shell/menus/UIManager.h"
#include "sdk/share/ShareSheet.h"
#include "tests/game/shell/menus/TransitionWorld.h"
#include "tests/support/TempFolder.h"

namespace {

using menustest::kFrame;

// Adds stored preferences and a device to the transition world, then offers two ways to build the
// menu: MakeMenu leaves it inactive for further changes, StartMenu also runs its first frame.
// Values that the menu reads at start, such as a stored rating, must be written before StartMenu.
class MainMenu : public menustest::TransitionWorld {
 protected:
  void SetUp() override {
    TransitionWorld::SetUp();
    // Kept in memory, so a test starts with no stored keys and leaves none behind.
    prefs = &world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    engine::DeviceSettings settings;
    settings.dataDir = temp.path();
    // Stands in for the system's launcher: it records the last argument, which is the link, and
    // reports success, so no browser is started.
    settings.launcher = [this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    };
    world.Emplace<engine::Device>(settings);
  }

  // The menu object with its panel, five stars and a submit button, made inactive so that the
  // test can set the fields before its first frame.
  UIManager& MakeMenu() {
    root = &world.CreateObject("UIManager");
    root->SetActive(false);
    menuPanel = &world.CreateObject("Menu_Panel", &root->transform());
    menuPanel->SetActive(false);
    auto& ui = root->AddComponent<UIManager>();
    ui._Transition = manager;
    ui.Menu_Panel = menuPanel;
    manager->Menu_Panel = menuPanel;
    // The menu panel's forward event waits for this delay, since the Menu operation opens after
    // its back delay.
    manager->MenuBackInvokeDelay = 0.25f;
    manager->Menu_Forward_Transition.AddListener([this] { ++menuOpened; });
    // Stars are added in order from the first, so index i is star i + 1 when the tests compare
    // sprites.
    for (int i = 0; i < 5; ++i) {
      auto& star = world.CreateObject("Star" + std::to_string(i + 1), &menuPanel->transform());
      ui.StartsImg.push_back(&star.AddComponent<engine::Image>());
    }
    submit = &world.CreateObject("Submit", &menuPanel->transform()).AddComponent<engine::Button>();
    ui.SubmitBtn = submit;
    ui.OnStars = "StarOn";
    ui.OffStars = "StarOff";
    // The lowest rating that opens the store page: 3 stays in the game, 4 and 5 open it.
    ui.OpenStoreOnStartCount = 4;
    ui.DetailText = "Come and sell apples";
    ui.packageIdentifier = "com.example.orchard";
    return ui;
  }
  // Activation must come after MakeMenu has filled the fields, and the single frame lets the
  // menu's start code run with them.
  UIManager& StartMenu() {
    UIManager& ui = MakeMenu();
    root->SetActive(true);
    Step();
    return ui;
  }
  // Counts the stars that show the OnStars sprite. Each comparison adds 0 or 1.
  int Lit(const UIManager& ui) const {
    int lit = 0;
    for (const auto& star : ui.StartsImg)
      lit += star->sprite == "StarOn";
    return lit;
  }

  engine::Prefs* prefs = nullptr;
  engine::SceneObject* root = nullptr;
  engine::SceneObject* menuPanel = nullptr;
  engine::Button* submit = nullptr;
  std::vector<std::string> opened;
  int menuOpened = 0;
};

TEST_F(MainMenu, OpensTheMenuThroughItsTransitionAtStart) {
  StartMenu();
  // The panel is already on after the first frame, while its forward event is still waiting for
  // the 0.25 s delay and is counted only after the next five frames.
  EXPECT_TRUE(menuPanel->activeSelf());
  StepSeconds(0.25 + kFrame);
  EXPECT_EQ(menuOpened, 1);
}

TEST_F(MainMenu, AStoredRatingLightsEveryStarWhateverItsValue) {
  // Stored before the menu starts, because the stars are set from it then. The value 2 shows that
  // the start lights all five rather than two.
  prefs->SetInt(UIManager::STAR_RATING_KEY, 2);
  EXPECT_EQ(Lit(StartMenu()), 5);
}

TEST_F(MainMenu, NoStoredRatingLeavesTheStarsAsTheSceneSetThem) {
  EXPECT_EQ(Lit(StartMenu()), 0);
}

// A stored rating, the star pressed after it, and whether submitting is then allowed. It takes a
// strictly higher star: with 2 stored, pressing 2 leaves the button off and pressing 3 turns it
// on.
struct StarCase {
  const char* name;
  int stored;  // -1: no key
  int pressed;
  bool submitEnabled;
  friend void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
};

class Stars : public MainMenu, public ::testing::WithParamInterface<StarCase> {};

TEST_P(Stars, SubmitIsEnabledOnlyAboveTheStoredRating) {
  const StarCase& k = GetParam();
  // A value of -1 writes nothing, so that case covers a missing key, while 0 is really stored.
  if (k.stored >= 0) prefs->SetInt(UIManager::STAR_RATING_KEY, k.stored);
  UIManager& ui = StartMenu();
  ui.StarButton(k.pressed);
  EXPECT_EQ(submit->interactable, k.submitEnabled);
  EXPECT_EQ(ui.StarRating, k.pressed);
  // Pressing 7 lights only the five stars that exist, yet StarRating keeps the 7.
  EXPECT_EQ(Lit(ui), std::min(k.pressed, 5));
  for (int i = 0; i < 5; ++i) {
    // Checks each position, since the count alone would also pass if the wrong stars were lit.
    EXPECT_EQ(ui.StartsImg[i]->sprite, i < k.pressed ? "StarOn" : "StarOff") << "star " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, Stars,
                         ::testing::Values(StarCase{"NoneStoredFirstStar", -1, 1, true},
                                           StarCase{"StoredTwoPressTwo", 2, 2, false},
                                           StarCase{"StoredTwoPressThree", 2, 3, true},
                                           StarCase{"StoredFivePressOne", 5, 1, false},
                                           StarCase{"PastTheLastStarLightsAll", 0, 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SubmitCase {
  const char* name;
  int stars;
  bool opensStore;
  friend void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }
};

class Submit : public MainMenu, public ::testing::WithParamInterface<SubmitCase> {};

// A submit stores the rating whether or not the store opens.
TEST_P(Submit, StoresTheRatingAndOpensTheStoreFromTheThreshold) {
  const SubmitCase& k = GetParam();
  UIManager& ui = StartMenu();
  ui.StarButton(k.stars);
  ui.SubmitRatingButton();
  EXPECT_EQ(prefs->GetInt(UIManager::STAR_RATING_KEY), k.stars);
  // The pressed star now equals the stored rating, so the same rating cannot be submitted twice.
  EXPECT_FALSE(submit->interactable);
  if (k.opensStore) {
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.orchard");
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, Submit,
                         ::testing::Values(SubmitCase{"BelowThreshold", 3, false},
                                           SubmitCase{"AtThreshold", 4, true},
                                           SubmitCase{"AboveThreshold", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, MoreGamesOpensOnlyWebLinks) {
  UIManager& ui = StartMenu();
  ui.MoreGamesButton("https://games.example.org/garden");
  ui.MoreGamesButton("file:///etc/passwd");
  // Comparing the whole list shows both that the https link was passed on unchanged and that the
  // file link never reached the launcher.
  EXPECT_EQ(opened, std::vector<std::string>{"https://games.example.org/garden"});
}

// Mixes text and number keys, some of them not the menu's own, to show that the reset is not
// limited to the rating.
TEST_F(MainMenu, ResetClearsEveryStoredKey) {
  prefs->SetString("PrivacyPolicy", "Agree");
  prefs->SetString("MusicToggle", "False");
  prefs->SetInt("cash", 500);
  prefs->SetInt(UIManager::STAR_RATING_KEY, 4);
  StartMenu().ResetGame();
  for (const char* key : {"PrivacyPolicy", "MusicToggle", "cash", "StarRating"}) {
    EXPECT_FALSE(prefs->HasKey(key)) << key;
  }
}

TEST_F(MainMenu, EveryButtonBelowGetsTheTapSoundInactiveOnesIncluded) {
  UIManager& ui = MakeMenu();
  engine::SceneObject& hidden = world.CreateObject("Hidden", &menuPanel->transform());
  hidden.SetActive(false);
  // The button's own object is active but its parent is not, so a search that skips inactive
  // branches would miss it.
  auto& hiddenButton =
      world.CreateObject("Deep", &hidden.transform()).AddComponent<engine::Button>();
  // Taken before the menu starts, so the difference is exactly what the start added.
  std::size_t before = hiddenButton.onClick.ListenerCount();
  root->SetActive(true);
  Step();
  EXPECT_EQ(hiddenButton.onClick.ListenerCount(), before + 1);
  // Exactly one listener also shows that a visible button is not given the sound twice.
  EXPECT_EQ(submit->onClick.ListenerCount(), 1u);
  (void)ui;
}

TEST_F(MainMenu, ShareAttachesAScreenshotFromTheCacheFolderAndLogsTheAnswer) {
  engine::LogCapture log;
  UIManager& ui = StartMenu();
  auto& sheet = sdk::share::ShareSheet::Of(world);
  // The answer has to be in place before Share, because the sheet reports it by itself a few
  // frames later.
  sheet.SetAnswer(sdk::share::ShareResult::NotShared, "Mail");
  ui.Share();
  // Share only begins the work. The request reaches the sheet during the next step, once there is
  // a frame to capture.
  EXPECT_TRUE(sheet.shares().empty()) << "the capture waits for the frame to be drawn";
  Step();
  ASSERT_EQ(sheet.shares().size(), 1u);
  const sdk::share::ShareRequest& shared = sheet.shares()[0];
  EXPECT_EQ(shared.subject, "Orchard Market");
  EXPECT_EQ(shared.text, "Come and sell apples");
  EXPECT_EQ(shared.link, ui.GameURL());
  EXPECT_EQ(shared.file.filename(), "shared img.png");
  EXPECT_EQ(shared.file.parent_path(), world.Get<engine::Device>()->TemporaryCachePath());
  std::ifstream png(shared.file, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips the
  // first byte. It shows that real image data was written, not just a file with the right name.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // The sheet's answer arrives after the share itself, so the log line is looked for only after
  // more frames.
  Step(2);
  EXPECT_TRUE(log.Contains("Share result: NotShared, selected app: Mail"));
}

// The share still goes out once, with an empty file path in place of the picture.
TEST_F(MainMenu, ShareWithoutScreenshotAttachesNothing) {
  UIManager& ui = MakeMenu();
  ui.ShareScreenshot = false;
  root->SetActive(true);
  Step();
  ui.Share();
  Step();
  auto& sheet = sdk::share::ShareSheet::Of(world);
  ASSERT_EQ(sheet.shares().size(), 1u);
  EXPECT_TRUE(sheet.shares()[0].file.empty());
}

}  // namespace
