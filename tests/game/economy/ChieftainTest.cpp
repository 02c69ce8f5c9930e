// The workers panel: levels and prices from the town's actor manager, upgrades only once a worker
// is hired, cash hires up to workersBeforeAds and rewarded hires up to maxWorkers, and no
// interstitial on the close right after a rewarded hire (the next close asks for one).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/panels/Chieftain.h"
#include "game/population/Town.h"
#include "game/shell/GameManager.h"
#include "tests/game/population/WorkerTown.h"

namespace {

// The fixture's town: hires cost 10 + 5 a worker, speed 20 + 10 a level, capacity 30 + 15; three
// level rows; two cash hires, then rewarded ones up to three workers.
class WorkersPanel : public workertown::WorkerTown {
 protected:
  // Stores the given counts before Begin, so the town starts with them, and only then builds the
  // panel. Levels are counted from 0 here, while the panel's labels start at "Level 1".
  void Open(int workers, int speedLevel, int capacityLevel) {
    Store().SetInt("town1Workers", workers);
    Store().SetInt("town1WorkersSpeedLevel", speedLevel);
    Store().SetInt("town1WorkersCapacityLevel", capacityLevel);
    Begin();
    engine::SceneObject& panelObject = world.CreateObject("WorkerPanel");
    // Kept inactive until each widget is assigned. Switching it on at the end is what opens the
    // panel, with the references it needs in place.
    panelObject.SetActive(false);
    auto child = [&](const char* name) -> engine::SceneObject& {
      return world.CreateObject(name, &panelObject.transform());
    };
    panel = &panelObject.AddComponent<Chieftain>();
    panel->town = world.Find("#town")->GetComponent<Town>();
    panel->workerSpeed = &child("SpeedLevel").AddComponent<engine::Text>();
    panel->workerCapacity = &child("CapacityLevel").AddComponent<engine::Text>();
    panel->speedButton = &child("SpeedButton").AddComponent<engine::Button>();
    panel->capacityButton = &child("CapacityButton").AddComponent<engine::Button>();
    panel->speedButtonText = &child("SpeedPrice").AddComponent<engine::Text>();
    panel->capacityButtonText = &child("CapacityPrice").AddComponent<engine::Text>();
    panel->workerButtonCash = &child("HireForCash");
    panel->workerButtonText = &child("HirePrice").AddComponent<engine::Text>();
    panel->workerButtonAd = &child("HireForAd");
    panelObject.SetActive(true);
  }

  Chieftain* panel = nullptr;
};

// The stored state of a town and what the panel has to show for it. The open flags say whether an
// upgrade button can be pressed; the hire flags say which of the two hire buttons is visible.
struct PanelCase {
  const char* name;
  int workers, speedLevel, capacityLevel;
  const char *speedLabel, *speedPrice;
  bool speedOpen;
  const char* capacityPrice;
  bool capacityOpen;
  bool cashHire, adHire;
  const char* hirePrice;  // shown while the cash hire is
};

// In OneWorker the hire costs 10 + 5 * 1 = 15, speed 20 + 10 * 1 = 30, and capacity, still at
// level 0, costs 30. With three level rows, level 2 is the last, so it shows MAX and closes the
// button. NoWorkerYet shows its prices although both upgrades are closed.
const PanelCase kPanels[] = {
    {"NoWorkerYet", 0, 0, 0, "Level 1", "20", false, "30", false, true, false, "10"},
    {"OneWorker", 1, 1, 0, "Level 2", "30", true, "30", true, true, false, "15"},
    {"CashHiresSpent", 2, 0, 0, "Level 1", "20", true, "30", true, false, true, ""},
    {"AllHired", 3, 0, 0, "Level 1", "20", true, "30", true, false, false, ""},
    {"SpeedAtTheTop", 1, 2, 2, "Level 3", "MAX", false, "MAX", false, true, false, "15"},
};

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface rather than TestWithParam.
class WorkersPanelStates : public WorkersPanel, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(WorkersPanelStates, ShowWhatTheTownCanBuyWhenOpened) {
  const PanelCase& c = GetParam();
  Open(c.workers, c.speedLevel, c.capacityLevel);
  EXPECT_EQ(panel->workerSpeed->text, c.speedLabel);
  EXPECT_EQ(panel->speedButtonText->text, c.speedPrice);
  EXPECT_EQ(panel->speedButton->interactable, c.speedOpen);
  EXPECT_EQ(panel->capacityButtonText->text, c.capacityPrice);
  EXPECT_EQ(panel->capacityButton->interactable, c.capacityOpen);
  EXPECT_EQ(panel->workerButtonCash->activeSelf(), c.cashHire);
  EXPECT_EQ(panel->workerButtonAd->activeSelf(), c.adHire);
  // The table leaves the price empty where the cash hire is hidden, so the text is compared only
  // while the button is shown.
  if (c.cashHire) EXPECT_EQ(panel->workerButtonText->text, c.hirePrice);
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkersPanelStates, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkersPanel, ACashHireShowsAtOnceAndUnlocksTheUpgrades) {
  Open(0, 0, 0);
  // No frame runs between the call and the checks, so the panel has to refresh itself within the
  // call. The first hire costs 10 of the 100 cash and raises the next price to 15.
  panel->IncreaseCount();
  EXPECT_EQ(manager->Workers(), 1);
  EXPECT_EQ(Cash(), 90);
  EXPECT_EQ(panel->workerButtonText->text, "15");
  EXPECT_TRUE(panel->speedButton->interactable);
  // Possible only because a worker now exists. The next speed level then costs 20 + 10 * 1 = 30.
  panel->IncreaseSpeed();
  EXPECT_EQ(manager->WorkerSpeedLevel(), 1);
  EXPECT_EQ(panel->workerSpeed->text, "Level 2");
  EXPECT_EQ(panel->speedButtonText->text, "30");
}

TEST_F(WorkersPanel, NoInterstitialOnTheCloseRightAfterARewardedHire) {
  // Set up before Open starts the town, and kept in a variable because the calls are read from it
  // later.
  adfakes::Networks networks = UseRewardedAds(true);  // every rewarded view is granted at once
  networks.admob->interstitial = true;
  world.CreateObject("GameManager").AddComponent<GameManager>();
  // Reads the list of calls afresh each time, so every use counts the interstitials shown up to
  // that moment.
  auto interstitials = [&] {
    const auto calls = networks.admob->Calls();
    return std::count(calls.begin(), calls.end(), "DisplayInterstitialAd");
  };
  // Two workers use up the cash hires, so the IncreaseCount below takes the rewarded path and
  // fills the third and last place.
  Open(2, 0, 0);
  panel->IncreaseCount();
  EXPECT_EQ(manager->Workers(), 3);
  EXPECT_TRUE(panel->rewardedWatched);
  EXPECT_FALSE(panel->workerButtonAd->activeSelf()) << "the last worker is hired";
  // The first close uses up the flag that the rewarded hire set: it skips the interstitial and
  // clears rewardedWatched.
  panel->PanelClose();
  EXPECT_FALSE(panel->rewardedWatched);
  EXPECT_EQ(interstitials(), 0);
  // Closed again without reopening. With the flag cleared, this close is treated like an ordinary
  // one.
  panel->PanelClose();
  EXPECT_EQ(interstitials(), 1) << "the next close asks the game manager for one";
}

}  // namespace
