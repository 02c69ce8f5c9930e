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

TEST_F(AudioRun, SoundsRefusesABadCount) {
  Boot(scenario::GameScene());
  out_.str("");
  EXPECT_FALSE(game_->automation().Execute("sounds many", 1));
  EXPECT_NE(out_.str().find("sounds: the count"), std::string::npos) << out_.str();
  EXPECT_FALSE(game_->automation().Execute("sounds 1 2", 2));
}

}  // namespace
