// Sound in a headless run of the game scene with the committed clips: the music loop starts
// with the scene, walking makes alternating footsteps at half volume, and the music switch is
// stored and applied again after a restart; `sounds` reports all of it.
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/services/BuildFlavour.h"
#include "tests/scenario/GameRun.h"

namespace {

class AudioRun : public scenario::GameRun {
 protected:
  float MusicVolume() {
    return world().Find("#music")->GetComponent<engine::AudioSource>()->volume;
  }
};

TEST_F(AudioRun, MusicPlaysFootstepsFollowTheWalkAndTheMusicSwitchSurvivesARestart) {
  Boot(scenario::GameScene());
  Run("step 2");
  engine::Json s = Run("sounds");
  EXPECT_EQ(s["output"], "headless");
  EXPECT_EQ(s["MusicToggle"], "True");
  EXPECT_EQ(s["SfxToggle"], "True");
  EXPECT_EQ(s["starts"]["Audio/Music"], 1);
  EXPECT_EQ(s["cashLoop"], false);
  EXPECT_FLOAT_EQ(MusicVolume(), 1.0f);

  Run("stick 1 0");
  Run("wait 2");
  Run("stick 0 0");
  s = Run("sounds 4");
  EXPECT_GE(s["starts"].value("Audio/Step1", 0), 2) << s.dump();
  EXPECT_GE(s["starts"].value("Audio/Step2", 0), 2) << s.dump();
  ASSERT_EQ(s["recent"].size(), 4u);
  for (const auto& start : s["recent"]) {
    if (start["clip"] == "Audio/Step1" || start["clip"] == "Audio/Step2") {
      EXPECT_FLOAT_EQ(start["volume"].get<float>(), 0.5f);
      EXPECT_EQ(start["source"], "Sfx");
    }
  }

  Run("call #audio AudioManager MusicToggleClick");
  EXPECT_EQ(Run("prefs MusicToggle")["value"], "False");
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f);
  if (!services::IsDevelopmentBuild(world())) {  // development builds send no analytics
    EXPECT_NE(Run("analytics 50").dump().find("settings_music_clk_off"), std::string::npos);
  }
  Restart();
  Run("step 2");
  EXPECT_FLOAT_EQ(MusicVolume(), 0.0f) << "the stored switch applies at the next start";
  EXPECT_EQ(Run("sounds")["MusicToggle"], "False");
}

// What a purchase sounds like with the switches in each position.
struct PurchaseCase {
  const char* name;
  bool music;
  bool effects;
  bool cashLoop;  // started while the cash goes in
  int unlocks;
};

class AudioPurchase : public AudioRun, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(AudioPurchase, PayingRunsTheCashLoopAndTheUnlockChimesByTheSwitches) {
  const PurchaseCase& c = GetParam();
  Boot(scenario::GameScene());
  Run("wait 1");
  if (!c.music) Run("call #audio AudioManager MusicToggleClick");
  if (!c.effects) Run("call #audio AudioManager SfxToggleClick");
  Run("prefs-set cash int 200");
  Run("walkto #tree2Buy");
  Run("wait 8");
  ASSERT_TRUE(world().Find("#tree2")->activeInHierarchy()) << "bought";
  const engine::Json s = Run("sounds");
  EXPECT_EQ(s["starts"].value("Audio/Cash", 0) > 0, c.cashLoop) << s.dump();
  EXPECT_EQ(s["starts"].value("Audio/Unlock", 0), c.unlocks) << s.dump();
  EXPECT_EQ(s["cashLoop"], false) << "the loop stops once the price is paid";
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioPurchase,
                         ::testing::Values(PurchaseCase{"BothOn", true, true, true, 1},
                                           PurchaseCase{"MusicOff", false, true, false, 1},
                                           PurchaseCase{"EffectsOff", true, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioRun, SoundsRefusesABadCount) {
  Boot(scenario::GameScene());
  out_.str("");
  EXPECT_FALSE(game_->automation().Execute("sounds many", 1));
  EXPECT_NE(out_.str().find("sounds: the count"), std::string::npos) << out_.str();
  EXPECT_FALSE(game_->automation().Execute("sounds 1 2", 2));
}

}  // namespace
