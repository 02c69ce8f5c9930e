// The game scene's presentation layer played through the protocol: the quality level chosen by
// --memory-mb with its renderer settings, a character bought with gems and worn (and still
// unlocked after a restart), a refused purchase, the counting cash label, the swaying crowns and
// the camera that follows the player.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/shell/presentation/CountingLabel.h"
#include "game/shell/presentation/GraphicsQuality.h"
#include "tests/scenario/GameRun.h"

namespace {

// Plays the scene through commands, then reads the outcome from the stored prefs or directly from
// components in world(). The quality cases set memoryMb first and boot inside the test body,
// because the options are read when the game is built. The Presentation cases share a SetUp that
// boots the scene and steps it once. Restart destroys the game and its world, so pointers found
// before it must be looked up again.
struct QualityCase {
  const char* name;
  int memoryMb;
  int level;
  bool shadows;
  float renderScale;
};

// googletest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would show as raw bytes.
void PrintTo(const QualityCase& c, std::ostream* os) {
  *os << c.name;
}

class QualityInTheScene : public scenario::GameRun,
                          public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityInTheScene, FollowsTheMemoryGivenOnTheCommandLine) {
  const QualityCase& c = GetParam();
  options_.memoryMb = c.memoryMb;
  Boot(scenario::GameScene());
  Run("step 1");
  auto* quality = world().Find("#graphicsQuality")->GetComponent<GraphicsQuality>();
  EXPECT_EQ(quality->level(), c.level);
  // Shadows count as on at any strength above zero, so the table holds a yes or no and not the
  // strength itself.
  EXPECT_EQ(engine::Light::Main(world())->shadowStrength > 0, c.shadows);
  EXPECT_FLOAT_EQ(engine::Camera::Main(world())->renderScale, c.renderScale);
}

INSTANTIATE_TEST_SUITE_P(Memory, QualityInTheScene,
                         ::testing::Values(QualityCase{"OneGigabyteIsLow", 1000, 0, false, 0.6f},
                                           QualityCase{"ThreeGigabytesIsMedium", 3072, 1, true,
                                                       0.8f},
                                           QualityCase{"FourGigabytesIsHigh", 4096, 2, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class Presentation : public scenario::GameRun {
 protected:
  void SetUp() override {
    Boot(scenario::GameScene());
    Run("step 1");
  }
  // Gives -1 when the key is missing or holds something other than an integer, which keeps "never
  // stored" apart from a stored 0.
  int Stored(const std::string& key) {
    const engine::Json value = Run("prefs " + key)["value"];
    return value.is_number_integer() ? value.get<int>() : -1;
  }
  // The name of the model the player wears.
  std::string Worn() {
    engine::Transform* gfx =
        world().Find("#playerGfx") ? &world().Find("#playerGfx")->transform() : nullptr;
    // Takes the last child as the worn model, so anything else attached after it under #playerGfx
    // would be reported instead. No figure or no children gives an empty name.
    if (!gfx || gfx->ChildCount() == 0) return "";
    return gfx->Child(gfx->ChildCount() - 1)->gameObject().name();
  }
  // Steps count from the character the panel opens on: in these cases one step reaches the baker
  // and two reach the knight. The panel is left open for the caller.
  void Browse(int steps) {
    Run("click #menuCustomize");
    for (int i = 0; i < steps; ++i)
      Run("click #customiseNext");
    Run("step 1");
  }
};

TEST_F(Presentation, ACharacterBoughtWithGemsIsWornAndStaysUnlockedAfterARestart) {
  EXPECT_EQ(Worn(), "CharacterFarmer");
  // 100 gems cover the price of 80 on the label and leave the 20 checked below. The second click
  // on the same button must select without charging again.
  Run("prefs-set Currency_gem int 100");
  Browse(2);
  EXPECT_EQ(world().Find("#customiseBuyLabel")->GetComponent<engine::Text>()->text,
            "Buy for 80 gems");
  Run("click #customiseBuy");  // buys
  Run("click #customiseBuy");  // selects
  Run("click #customisePanelClose");
  Run("step 1");
  EXPECT_EQ(Stored("Character_knight"), 1);
  EXPECT_EQ(Stored("Currency_gem"), 20);
  EXPECT_EQ(Worn(), "CharacterKnight");

  Restart();
  Run("step 1");
  EXPECT_EQ(Worn(), "CharacterFarmer") << "the choice lives for one run";
  Browse(2);
  // "Select" in place of a price shows that the unlock was read back from the data folder,
  // although the choice itself was not kept.
  EXPECT_EQ(world().Find("#customiseBuyLabel")->GetComponent<engine::Text>()->text, "Select");
}

TEST_F(Presentation, APurchaseWithoutEnoughGemsUnlocksNothing) {
  Run("prefs-set Currency_gem int 29");
  Browse(1);
  Run("click #customiseBuy");
  Run("step 1");
  // -1 means no unlock was written at all, and the untouched 29 shows that the refusal took no
  // gems.
  EXPECT_EQ(Stored("Character_baker"), -1);
  EXPECT_EQ(Stored("Currency_gem"), 29);
  EXPECT_EQ(Worn(), "CharacterFarmer");
}

TEST_F(Presentation, TheCashLabelCountsUpToANewBalance) {
  auto* label = world().Find("#cashText")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "30");
  world().Find("#finance")->GetComponent<FinanceMinister>()->Credit(100);
  Run("wait 0.25");
  // The balance goes from 30 to 130. A quarter of a second in, the label must be strictly between
  // the two, which rules out both a jump to the end and a count that has not begun; by 0.75
  // seconds it must have arrived.
  const int halfway = std::stoi(label->text);
  EXPECT_GT(halfway, 30);
  EXPECT_LT(halfway, 130);
  Run("wait 0.5");
  EXPECT_EQ(label->text, "130");
}

TEST_F(Presentation, TreeCrownsSwayWhileTheTreeStaysStill) {
  engine::SceneObject* tree = world().Find("#tree0");
  ASSERT_NE(tree, nullptr);
  engine::Transform* crown = tree->transform().Find("Crown");
  ASSERT_NE(crown, nullptr);
  const glm::quat treeRotation = tree->transform().rotation();
  Run("wait 1");
  // The angle is measured from an unrotated crown: above 0.2 degrees proves movement, below 4
  // keeps it a gentle sway. The tree's own rotation is compared exactly, so the sway must not
  // touch it.
  EXPECT_GT(glm::angle(crown->localRotation()), glm::radians(0.2f));
  EXPECT_LT(glm::angle(crown->localRotation()), glm::radians(4.0f));
  EXPECT_EQ(tree->transform().rotation(), treeRotation);
}

TEST_F(Presentation, TheCameraKeepsItsOffsetToTheWalkingPlayer) {
  const glm::vec3 offset = engine::Camera::Main(world())->transform().position() -
                           world().Find("#player")->transform().position();
  Run("walkto #tree0");
  const glm::vec3 now = engine::Camera::Main(world())->transform().position() -
                        world().Find("#player")->transform().position();
  // Measures the distance between the two offset vectors, not the difference of their lengths, so
  // a camera that swung around the player at the same range would fail too.
  EXPECT_NEAR(glm::distance(now, offset), 0, 1e-3);
}

}  // namespace
