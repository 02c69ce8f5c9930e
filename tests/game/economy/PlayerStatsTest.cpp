// The player's upgrade panel: levels and prices from the player's table, "MAX" and a locked
// button at its top, and purchases that go through the player and show at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/economy/panels/PlayerStats.h"
#include "game/keys/Keys.h"
#include "game/population/Player.h"

namespace {

// Five rows; speed costs 100 + 50 a level, capacity 80 + 40 a level.
class PlayerPanel : public ::testing::Test {
 protected:
  // Builds the world in the order the panel depends on: stored levels, balance, player, one frame,
  // and then the panel, which stays inactive until its fields are wired. The cash arrives as the
  // initial amount because no balance is stored.
  void Open(int speedLevel, int capacityLevel, int cash) {
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    // Stored levels count from zero while the panel counts from one, so a stored 0 is shown as
    // "Level 1".
    keys::PlayerSpeedLevel().Set(world, speedLevel);
    keys::PlayerCapacityLevel().Set(world, capacityLevel);
    auto& finance = world.CreateObject("Finance").AddComponent<FinanceMinister>();
    finance.inititalAmount = cash;
    engine::SceneObject& playerObject = world.CreateObject("Player");
    playerObject.SetTag("Player");
    world.CreateObject("Inventory", &playerObject.transform());
    player = &playerObject.AddComponent<Player>();
    // Five rows make 4 the highest level; the "MAX" cases below depend on this count.
    for (int i = 0; i < 5; ++i)
      player->playerLevels.push_back(PlayerLevel{3 + i, 4.0f + i, 0.3f, 4, 0.3f, 4});
    player->speedPrice = 100;
    player->speedIncrement = 50;
    player->capacityPrice = 80;
    player->capacityIncrement = 40;
    // Gives the balance and the player a frame before the panel looks at them.
    world.Step();

    engine::SceneObject& panelObject = world.CreateObject("PlayerPanel");
    panelObject.SetActive(false);  // opened below, as a menu opens it
    // Each widget gets its own child object under the panel, named after its role.
    auto text = [&](const char* name) {
      return &world.CreateObject(name, &panelObject.transform()).AddComponent<engine::Text>();
    };
    auto button = [&](const char* name) {
      return &world.CreateObject(name, &panelObject.transform()).AddComponent<engine::Button>();
    };
    panel = &panelObject.AddComponent<PlayerStats>();
    panel->player = player;
    panel->speedButton = button("SpeedButton");
    panel->capacityButton = button("CapacityButton");
    panel->speedButtonText = text("SpeedPrice");
    panel->capacityButtonText = text("CapacityPrice");
    panel->speedCount = text("SpeedLevel");
    panel->capacityCount = text("CapacityLevel");
    // Activation has to come last: the tests read the labels without another frame, so the panel
    // fills them from its fields during this call.
    panelObject.SetActive(true);
  }

  engine::World world{5};
  Player* player = nullptr;
  PlayerStats* panel = nullptr;
};

// The levels are the stored, zero-based ones; the counts and labels are the exact texts expected,
// and the open flags say whether a button can still be pressed.
struct PanelCase {
  const char* name;
  int speedLevel, capacityLevel;
  const char *speedCount, *speedLabel;
  bool speedOpen;
  const char *capacityCount, *capacityLabel;
  bool capacityOpen;
};

// Speed at level 2 costs 100 + 2 * 50 = 200; capacity costs 80 + 40 = 120 at level 1 and 80 + 3 *
// 40 = 200 at level 3. Level 4 has no next row, so the label gives up its price and the button
// closes. The two upgrades are judged apart, as the third row shows.
const PanelCase kPanels[] = {
    {"FirstLevels", 0, 0, "Level 1", "100", true, "Level 1", "80", true},
    {"MiddleLevels", 2, 1, "Level 3", "200", true, "Level 2", "120", true},
    {"SpeedAtTheTop", 4, 3, "Level 5", "MAX", false, "Level 4", "200", true},
    {"BothAtTheTop", 4, 4, "Level 5", "MAX", false, "Level 5", "MAX", false},
};

// PlayerPanel is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PlayerPanelStates : public PlayerPanel, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PlayerPanelStates, ShowTheStoredLevelsWhenOpened) {
  const PanelCase& c = GetParam();
  // With no cash at all the buttons below the top still stay open: they follow the level, not what
  // the player can afford.
  Open(c.speedLevel, c.capacityLevel, 0);
  EXPECT_EQ(panel->speedCount->text, c.speedCount);
  EXPECT_EQ(panel->speedButtonText->text, c.speedLabel);
  EXPECT_EQ(panel->speedButton->interactable, c.speedOpen);
  EXPECT_EQ(panel->capacityCount->text, c.capacityCount);
  EXPECT_EQ(panel->capacityButtonText->text, c.capacityLabel);
  EXPECT_EQ(panel->capacityButton->interactable, c.capacityOpen);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerPanelStates, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPanel, APurchaseShowsAtOnceAndTheTopLocksTheButton) {
  // The step from level 3 to the top costs 100 + 3 * 50 = 250, which is the amount missing from
  // the 1000 afterwards.
  Open(3, 0, 1000);
  panel->IncreaseSpeed();
  EXPECT_EQ(player->SpeedLevel(), 4);
  EXPECT_EQ(FinanceMinister::Main->Cash(), 1000 - 250);
  EXPECT_EQ(panel->speedCount->text, "Level 5");
  EXPECT_EQ(panel->speedButtonText->text, "MAX");
  EXPECT_FALSE(panel->speedButton->interactable);
}

TEST_F(PlayerPanel, WithoutTheCashNothingChanges) {
  // 50 is less than the first capacity price of 80, so the level, the balance and the label must
  // all stay as they were.
  Open(0, 0, 50);
  panel->IncreaseCapacity();
  EXPECT_EQ(player->CapacityLevel(), 0);
  EXPECT_EQ(FinanceMinister::Main->Cash(), 50);
  EXPECT_EQ(panel->capacityButtonText->text, "80");
}

}  // namespace
