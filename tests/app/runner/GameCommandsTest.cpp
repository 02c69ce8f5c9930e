// walkto steers the player by joystick around a wall to a facility's trigger, and ends with an
// error when its target or the player goes away on the way; state reports the balance, the
// player's stack and levels.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/automation/Automation.h"
#include "app/runner/GameCommands.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Joystick.h"

namespace {

// Runs walkto and state against a small scene kept as JSON text and loaded anew for each test. The
// fixture joins a world, an output stream and an Automation that has the game commands added;
// tests execute a line and read the last JSON line printed. One Execute call runs the whole walk,
// frames included, so whatever should happen on the way (a destruction, a signal, frozen time) is
// arranged before the call.
constexpr const char* kScene = R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.5},
    {"itemType": "Apple_Juice", "template": "$Model", "topBound": 0.7},
    {"itemType": "Apple_Jam", "template": "$Model", "topBound": 0.6}]}]},
  {"id": "finance", "components": [{"type": "FinanceMinister", "inititalAmount": 25}]},
  {"id": "stick", "components": [{"type": "Joystick"}]},
  {"id": "ground", "components": [{"type": "NavSurface", "size": [30, 0, 30]}]},
  {"id": "wall", "position": [0, 1, 4], "components": [
    {"type": "NavObstacle", "size": [8, 2, 1]}, {"type": "BoxCollider", "size": [8, 2, 1]}]},
  {"id": "target", "position": [0, 0, 8], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"id": "cart", "name": "Cart", "position": [-6, 0, 10], "children": [
    {"id": "parcel", "name": "Parcel", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "Player", "joystick": "#stick:Joystick", "controller": "#player:CharacterMover",
     "animator": "#player:Animator",
     "playerLevels": [{"capacity": 3, "speed": 5, "fetchDuration": 0.3, "fetchFrequency": 4,
                       "releaseDuration": 0.3, "releaseFrequency": 4}]},
    {"type": "CharacterMover", "center": [0, 1, 0]},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
    {"type": "Animator"}],
   "children": [{"name": "Inventory", "position": [0, 1, 0], "children": [{"name": "Slot0"}]}]}
 ]})";

class GameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // An in-memory store keeps tests from leaving files behind or seeing each other's values.
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    engine::SceneError error;
    // A fatal failure here also skips the test body, which would otherwise look up objects that
    // were not loaded.
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "walk.json", error))
        << error.ToString();
    app::AddGameCommands(automation, world);
    world.Step();
  }
  // Drops the final newline and parses what follows the one before it. With a single line rfind
  // gives npos, and npos + 1 is 0, so the whole text is taken. Something must have been printed:
  // pop_back on an empty string is undefined.
  engine::Json Last() {
    std::string text = out.str();
    text.pop_back();
    return engine::Json::parse(text.substr(text.rfind('\n') + 1));
  }
  // Declared before the automation, which is built from the world and the stream and so must be
  // constructed after them and destroyed before them.
  engine::World world{5};
  std::ostringstream out;
  app::Automation automation{world, out};
};

// The player starts at the origin and the wall covers x from -4 to 4 and z from 3.5 to 4.5, so the
// straight line to the target at z 8 is blocked. The trigger begins at z 7 and the player's sphere
// has radius 0.5, so the walk can end a little short of the target; hence the bound of 5.5.
TEST_F(GameCommands, WalktoGoesAroundTheWallIntoTheTrigger) {
  ASSERT_TRUE(automation.Execute("walkto #target", 1)) << out.str();
  EXPECT_EQ(Last()["ok"], "walkto");
  glm::vec3 p = world.Find("#player")->transform().position();
  EXPECT_GT(p.z, 5.5f) << "the player should stand past the wall, near the target";
  EXPECT_FALSE(automation.Execute("walkto #ghost", 2));
}

TEST_F(GameCommands, StateReportsCashAndThePlayer) {
  ASSERT_TRUE(automation.Execute("state", 1));
  engine::Json s = Last();
  EXPECT_EQ(s["cash"], 25);
  EXPECT_EQ(s["player"]["capacity"], 3);  // from the first row of the level table
  // Capacity 3 gives three entries: an empty slot is reported as null, not left out.
  EXPECT_EQ(s["player"]["stack"], engine::Json::array({nullptr, nullptr, nullptr}));
  EXPECT_EQ(s["player"]["speedLevel"], 0);
  EXPECT_TRUE(s["counter"].is_null());
  EXPECT_EQ(s["customers"]["inTown"], 0);
}

// Destroys an object after a number of frames, the way a customer's box goes when it is paid.
class Destroyer : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> victim;
  int frames = 0;
  void Update() override {
    // The victim is tested first, so the countdown stops once it is gone. Starting from 20, the
    // 20th Update destroys it; a start of 0 would step past zero and not fire.
    if (victim && --frames == 0) world().Destroy(victim.get());
  }
};

struct GoneCase {
  const char* name;
  const char* walkTo;
  const char* destroyed;
  const char* fragment;
};

class WalkTargetGone : public GameCommands, public ::testing::WithParamInterface<GoneCase> {};

// The walk reads its target and the player every frame; once either is destroyed the walk ends
// at once with an error line, instead of reading freed memory (or walking on for a minute).
TEST_P(WalkTargetGone, EndsTheWalkWithAnErrorLine) {
  const GoneCase& c = GetParam();
  auto& destroyer = world.CreateObject("Destroyer").AddComponent<Destroyer>();
  destroyer.victim = world.Find(c.destroyed);
  // Set before Execute, since the walk steps the world itself. Twenty frames are about a third of
  // a second at 60 frames a second, well inside the one-second bound below.
  destroyer.frames = 20;
  const double start = world.time().time();
  EXPECT_FALSE(automation.Execute(std::string("walkto ") + c.walkTo, 7));
  engine::Json line = Last();
  EXPECT_EQ(line["line"], 7);
  const std::string error = line["error"];
  EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  // Running into the walk's time limit would also give an error line, so the elapsed time is what
  // shows that the loss itself ended the walk.
  EXPECT_LT(world.time().time() - start, 1.0) << "the walk ends as soon as its target is gone";
  auto* stick = world.FindObjectOfType<engine::Joystick>();
  ASSERT_NE(stick, nullptr);
  // A stick left pushed would go on steering after the command has returned.
  EXPECT_EQ(stick->Horizontal(), 0.0f) << "the stick is let go";
  EXPECT_EQ(stick->Vertical(), 0.0f);
}

// In the second row the cart is destroyed and the parcel goes with it as its child; the message
// names the target as it was typed, not the object that was destroyed.
const GoneCase kGone[] = {
    {"Target", "#target", "#target", "the target '#target' was destroyed during the walk"},
    {"TargetsParent", "Cart/Parcel", "#cart", "the target 'Cart/Parcel' was destroyed"},
    {"Player", "#target", "#player", "the player was destroyed during the walk to '#target'"},
};

INSTANTIATE_TEST_SUITE_P(Walks, WalkTargetGone, ::testing::ValuesIn(kGone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCommands, ASignalStopsTheWalkAtTheNextFrame) {
  const std::uint64_t haltAt = world.time().frameCount() + 10;
  // The source returns 0 while there is no signal. The walk has to ask it each frame for the count
  // to stop exactly at haltAt, and an interrupted walk returns true: it is not an error.
  automation.SetInterruptSource([&] { return world.time().frameCount() >= haltAt ? SIGINT : 0; });
  EXPECT_TRUE(automation.Execute("walkto #target", 3));
  EXPECT_EQ(Last()["interrupted"], "SIGINT");
  EXPECT_EQ(world.time().frameCount(), haltAt);
}

TEST_F(GameCommands, AWalkInFrozenTimeEndsAfterItsLimitInRealTime) {
  // With a time scale of 0 the scaled clock stands still and a limit measured on it would never be
  // reached, so the walk must count unscaled time. The tolerance leaves room for the frame already
  // run in SetUp.
  world.time().SetTimeScale(0);
  EXPECT_FALSE(automation.Execute("walkto #target", 4));
  EXPECT_NE(Last()["error"].get<std::string>().find("within 60 simulated seconds"),
            std::string::npos);
  EXPECT_NEAR(world.time().unscaledTime(), 60.0, 0.1);
}

}  // namespace
