// The player: joystick walking on the fixed heading, the ground lock, the three timed boosts,
// the full-stack label, linking with facilities, ForceStop, and the persistent levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/RealEstate.h"
#include "game/estates/Warehouse.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/Player.h"

namespace {

// A fixed frame length makes the distance walked in one step computable: at 4 units per second it
// is 4 / 60, about 0.067.
constexpr float kStep = 1.0f / 60.0f;
// Has to equal boostDuration in the scene below, since the tests time the end of a boost by it.
constexpr float kBoostSeconds = 10.0f;

// Levels: row i has 3 + 2i slots and walks at 4 + i units/s. The player starts with one slot at
// the origin; the scooter bucket sits 0.8 above the usual stack anchor.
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
  {"id": "finance", "components": [{"type": "FinanceMinister"}]},
  {"id": "stick", "components": [{"type": "Joystick"}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "Player", "joystick": "#stick:Joystick", "controller": "#player:CharacterMover",
     "animator": "#player:Animator", "dustEffect": "#dust:ParticleEffect",
     "cloudEffect": "#cloud:ParticleEffect", "maxText": "#label", "yOffset": 0.4,
     "speedBoost": 50, "capacityBoost": 2, "boostDuration": 10,
     "shoesYPosIncrement": 0.2, "scootyYPosIncrement": 0.5,
     "leftGlove": "#lglove", "rightGlove": "#rglove", "leftShoe": "#lshoe", "rightShoe": "#rshoe",
     "scooter": "#scooter", "scooterBucket": "#bucket",
     "speedPrice": 100, "speedIncrement": 50, "capacityPrice": 80, "capacityIncrement": 40,
     "playerLevels": [
      {"capacity": 3, "speed": 4, "fetchDuration": 0.3, "fetchFrequency": 4,
       "releaseDuration": 0.3, "releaseFrequency": 4},
      {"capacity": 5, "speed": 5, "fetchDuration": 0.25, "fetchFrequency": 5,
       "releaseDuration": 0.2, "releaseFrequency": 6},
      {"capacity": 7, "speed": 6, "fetchDuration": 0.2, "fetchFrequency": 6,
       "releaseDuration": 0.15, "releaseFrequency": 8}]},
    {"type": "CharacterMover", "center": [0, 1, 0]},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
    {"type": "Animator"}],
   "children": [
    {"name": "Inventory", "position": [0, 1, 0], "children": [{"name": "Slot0"}]},
    {"id": "label", "name": "MaxText", "active": false},
    {"id": "dust", "components": [{"type": "ParticleEffect", "playOnAwake": false}]},
    {"id": "cloud", "components": [{"type": "ParticleEffect", "playOnAwake": false,
                                    "looping": false, "duration": 0.1,
                                    "lifetime": 0.2}]},
    {"id": "lglove", "active": false}, {"id": "rglove", "active": false},
    {"id": "lshoe", "active": false}, {"id": "rshoe", "active": false},
    {"id": "scooter", "active": false},
    {"id": "bucket", "active": false, "position": [0, 1.8, 0.3]}]}
 ]})";

// A facility that records the link calls it gets: "I" for InitiateLink, "C" for ConcludeLink.
struct LinkProbe : RealEstate {
  // Keeps the calls in order, so "IC" stands for one link that was opened and then closed, and a
  // doubled call would show as "II" or "CC".
  std::string trace;
  // Records the call and does not pass it on to RealEstate, unlike ConcludeLink below, so touching
  // a probe moves no goods.
  void InitiateLink(Actor&) override { trace += "I"; }
  void ConcludeLink(Actor& actor) override {
    trace += "C";
    RealEstate::ConcludeLink(actor);
  }
};

// Each test gets its own world, store and player, so cash, levels and boosts never carry over from
// one test to the next.
class PlayerWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = &world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    // The stored values go in before the scene is loaded, because the player takes its starting
    // speed and capacity from them.
    for (const auto& [key, value] : storedBefore_)
      prefs->SetInt(key, value);
    engine::SceneError error;
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "player.json", error))
        << error.ToString();
    player = world.Find("#player")->GetComponent<Player>();
    stick = world.Find("#stick")->GetComponent<engine::Joystick>();
    finance = world.Find("#finance")->GetComponent<FinanceMinister>();
    world.Step();
  }

  // Store contents the scene starts with (set before SetUp runs).
  void StoreBeforeStart(const std::string& key, int value) {
    // Only queues the value. The store does not exist until SetUp runs, so a derived fixture calls
    // this first and PlayerWorld::SetUp afterwards.
    storedBefore_.push_back({key, value});
  }

  engine::SceneObject& Obj(const std::string& id) { return *world.Find("#" + id); }
  engine::Animator& Anim() { return *player->Anim(); }
  // The transform that holds the slots. The scooter moves it into the bucket, so its local
  // position tells where the stack is carried.
  engine::Transform& Anchor() { return *player->InventorySlots(); }

  // Puts a landed apple into the player's lowest free slot.
  void Carry(int count) {
    for (int i = 0; i < count; ++i) {
      Item* item = ItemManager::instance->Provide();
      item->Process(ItemType::Apple_Fruit);
      // Looked up anew for each apple, since the deposit before it has moved the next free slot
      // along.
      item->transform().SetParent(player->FinalSlot(), false);
      item->transform().SetLocalPosition(glm::vec3(0.0f));
      player->DepositItem(item);
    }
  }
  void Drop() {
    // On an empty stack RetrieveItem gives null and nothing happens. Otherwise the item goes back
    // to the pool it came from.
    if (Item* item = player->RetrieveItem(true)) ItemManager::instance->Forsake(item);
  }

  LinkProbe& FacilityAt(const glm::vec3& position, bool solidBody = false) {
    return Facility<LinkProbe>(position, 0, solidBody);
  }
  // A facility of `slots` slots with a trigger volume 2 wide and, like a tree's trunk or a
  // stall's table, optionally a solid body 0.5 wide at its centre.
  template <class T>
  T& Facility(const glm::vec3& position, int slots, bool solidBody, bool active = true) {
    engine::SceneObject& object = world.CreateObject("Facility");
    // Set before any component is added, so a facility meant to appear later does not meet the
    // player until the test activates it.
    object.SetActive(active);
    object.SetTag("RealEstate");
    object.transform().SetPosition(position);
    auto& volume = object.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(2.0f);
    // The size is set on a second collider whose isTrigger is left untouched, which makes this one
    // solid and the larger one the trigger volume.
    if (solidBody) object.AddComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
    engine::SceneObject& stack = world.CreateObject("Inventory", &object.transform());
    for (int i = 0; i < slots; ++i)
      world.CreateObject("Slot", &stack.transform());
    // The facility component is added last, when the tag, the colliders and the Inventory with its
    // slots are already there for it to find.
    return object.AddComponent<T>();
  }
  int Held() const { return player->Capacity() - player->FreeSpaces(); }

  engine::World world{3};
  engine::Prefs* prefs = nullptr;
  Player* player = nullptr;
  engine::Joystick* stick = nullptr;
  FinanceMinister* finance = nullptr;

 private:
  std::vector<std::pair<std::string, int>> storedBefore_;
};

// ---- movement ---------------------------------------------------------------------------

struct StickCase {
  float horizontal, vertical;
  glm::vec3 heading;  // world direction walked, times the deflection
};

// sin 75° = 0.9659, cos 75° = 0.2588: forward (+z) is turned toward +x.
const StickCase kStickCases[] = {
    {0, 1, {0.9659f, 0, 0.2588f}},
    {1, 0, {0.2588f, 0, -0.9659f}},
    {0, -1, {-0.9659f, 0, -0.2588f}},
    {-1, 0, {-0.2588f, 0, 0.9659f}},
    {0, 0.5f, {0.4830f, 0, 0.1294f}},
    {0.6f, 0.8f, {0.6f * 0.2588f + 0.8f * 0.9659f, 0, -0.6f * 0.9659f + 0.8f * 0.2588f}},
};

TEST_F(PlayerWorld, TheStickWalksOnTheTurnedHeadingAtLevelSpeedScaledByDeflection) {
  for (const StickCase& c : kStickCases) {
    SCOPED_TRACE(testing::Message() << "stick " << c.horizontal << ", " << c.vertical);
    // Back to the origin for each case, so the position after the step is the distance moved.
    player->transform().SetPosition(glm::vec3(0.0f));
    stick->SetAxes(c.horizontal, c.vertical);
    world.Step(kStep);
    const glm::vec3 moved = player->transform().position();
    // A full push forward gives 0.9659 * 4 / 60 = 0.0644 along x and 0.2588 * 4 / 60 = 0.0173
    // along z. With the stick at 0.5 both are halved.
    const glm::vec3 expected = c.heading * 4.0f * kStep;  // level 0 walks at 4 units/s
    EXPECT_NEAR(moved.x, expected.x, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.z, expected.z, 1e-4f);
    const glm::vec3 facing = player->transform().forward();
    // The facing has length 1 whatever the deflection, so the half-pushed stick has to be
    // normalised before the two are compared.
    const glm::vec3 heading = glm::normalize(c.heading);
    EXPECT_NEAR(facing.x, heading.x, 1e-3f);
    EXPECT_NEAR(facing.z, heading.z, 1e-3f);
    // The animator gets the length of the stick vector, not the speed in units: 0.6 and 0.8 give
    // 1, and 0 and 0.5 give 0.5.
    EXPECT_NEAR(Anim().GetFloat("speed"), std::hypot(c.horizontal, c.vertical), 1e-5f);
    EXPECT_TRUE(world.Find("#dust")->GetComponent<engine::ParticleEffect>()->isPlaying());
  }
}

TEST_F(PlayerWorld, AZeroStickKeepsFacingAndPlaceAndStopsTheDust) {
  // One step sideways first, so that facing and place differ from their starting values and a
  // reset to those would be noticed.
  stick->SetAxes(1, 0);
  world.Step(kStep);
  const glm::vec3 facing = player->transform().forward();
  const glm::vec3 place = player->transform().position();
  stick->SetAxes(0, 0);
  world.Step(kStep);
  // Compared exactly, because a stick at rest must not even cause drift from rounding.
  EXPECT_EQ(player->transform().forward(), facing);
  EXPECT_EQ(player->transform().position(), place);
  EXPECT_FALSE(world.Find("#dust")->GetComponent<engine::ParticleEffect>()->isPlaying());
  EXPECT_EQ(Anim().GetFloat("speed"), 0.0f);
}

TEST_F(PlayerWorld, TheHeightIsHeldAtTheGroundLevel) {
  player->transform().SetPosition({2, 3, 1});
  world.Step(kStep);
  // The height drops from 3 to the ground level in a single step, while x and z stay as they were
  // set.
  EXPECT_EQ(player->transform().position(), glm::vec3(2, 0, 1));
  player->BoostSpeed();
  world.Step(kStep);
  // The shoes raise the ground level itself by shoesYPosIncrement, 0.2, so the lock holds the
  // player at the new height instead of pulling it back to 0.
  EXPECT_NEAR(player->transform().position().y, 0.2f, 1e-6f) << "the shoes lift the player";
}

// ---- boosts -----------------------------------------------------------------------------

struct BoostCase {
  const char* name;
  bool shoes, gloves, scooter;
  float speed;  // level 0: 4 units/s, +50 % per speed source
  int slots;    // level 0: 3 slots, +2 per capacity source
};

// Each source adds a share of the level's own value, so boosts do not multiply: shoes and scooter
// give 4 + 2 + 2 = 8, not 4 * 1.5 * 1.5 = 9. Gloves and scooter likewise give 3 + 2 + 2 = 7 slots.
const BoostCase kBoostCases[] = {
    {"none", false, false, false, 4, 3},
    {"shoes", true, false, false, 6, 3},
    {"gloves", false, true, false, 4, 5},
    {"scooter", false, false, true, 6, 5},
    {"shoes and scooter", true, false, true, 8, 5},
    {"gloves and scooter", false, true, true, 6, 7},
    {"all three", true, true, true, 8, 7},
};

TEST_F(PlayerWorld, BoostsStackOnTheLevelValuesAndAllEndAfterTheirDuration) {
  // All rows run on the same player, one after another, so each relies on the checks at the end of
  // the loop body: a boost that left something behind would spoil the next row.
  for (const BoostCase& c : kBoostCases) {
    SCOPED_TRACE(c.name);
    if (c.shoes) player->BoostSpeed();
    if (c.gloves) player->BoostCapacity();
    if (c.scooter) player->ScootyGoVroomVroom();
    world.Step(kStep);
    EXPECT_FLOAT_EQ(player->speed, c.speed);
    EXPECT_EQ(player->Capacity(), c.slots);
    EXPECT_EQ(Obj("lshoe").activeSelf() && Obj("rshoe").activeSelf(), c.shoes);
    EXPECT_EQ(Obj("lglove").activeSelf() && Obj("rglove").activeSelf(), c.gloves);
    EXPECT_EQ(Obj("scooter").activeSelf() && Obj("bucket").activeSelf(), c.scooter);
    // The skating pose belongs to the shoes and animator layer 2 to the scooter, so each is
    // checked against its own flag, even when both boosts run.
    EXPECT_EQ(Anim().GetBool("skate"), c.shoes);
    EXPECT_EQ(Anim().GetLayerWeight(2), c.scooter ? 1.0f : 0.0f);

    // Together with the step above this passes slightly more than the ten seconds, so every boost
    // started in this row has ended.
    world.StepSeconds(kBoostSeconds);
    EXPECT_FALSE(player->speedBoosted || player->capacityBoosted || player->scootyBoosted);
    EXPECT_FLOAT_EQ(player->speed, 4);
    EXPECT_EQ(player->Capacity(), 3);
    EXPECT_FALSE(Obj("lshoe").activeSelf() || Obj("rglove").activeSelf() ||
                 Obj("scooter").activeSelf() || Obj("bucket").activeSelf());
    EXPECT_FALSE(Anim().GetBool("skate"));
    EXPECT_EQ(Anim().GetLayerWeight(2), 0.0f);
    // The ground level is raised and lowered by addition, so it returns to 0 only if each rise is
    // matched by an equal fall.
    EXPECT_FLOAT_EQ(player->groundedYPos, 0.0f);
    EXPECT_EQ(Anchor().localPosition(), glm::vec3(0, 1, 0));
  }
}

TEST_F(PlayerWorld, ABoostLastsItsDurationAndNotAFrameLess) {
  player->BoostSpeed();
  // Checked 0.1 s before the ten seconds are up and again 0.1 s after, which brackets the end
  // without depending on the exact frame.
  world.StepSeconds(kBoostSeconds - 0.1);
  EXPECT_TRUE(player->speedBoosted);
  world.StepSeconds(0.2);
  EXPECT_FALSE(player->speedBoosted);
}

TEST_F(PlayerWorld, TheScooterCarriesTheStackInItsBucketAndKeepsTheWalkAnimationStill) {
  player->ScootyGoVroomVroom();
  // The stick is pushed well off centre, so the animator's "speed" of 0 below comes from the
  // scooter and not from a player at rest.
  stick->SetAxes(0.3f, 1);
  world.Step(kStep);
  // This is the bucket's own local position in the scene, which replaces the usual anchor at (0,
  // 1, 0).
  EXPECT_EQ(Anchor().localPosition(), glm::vec3(0, 1.8f, 0.3f));
  EXPECT_EQ(Anim().GetFloat("speed"), 0.0f);
  EXPECT_FLOAT_EQ(player->groundedYPos, 0.5f);
  EXPECT_NEAR(player->transform().position().y, 0.5f, 1e-6f);
}

TEST_F(PlayerWorld, ARepeatedStartRaisesTwiceAndEachEndLowersOnce) {
  // Both boosts follow the same rule and differ in their rise, 0.2 for the shoes and 0.5 for the
  // scooter.
  for (const char* boost : {"BoostSpeed", "ScootyGoVroomVroom"}) {
    SCOPED_TRACE(boost);
    const float rise = std::string(boost) == "BoostSpeed" ? 0.2f : 0.5f;
    // Started by name with a delay of 0, which lets one loop drive both boosts.
    player->Invoke(boost, 0);
    world.StepSeconds(4);
    player->Invoke(boost, 0);
    world.Step(kStep);
    // The second start comes at 4 s, while the first is still running, and adds its rise again:
    // 0.4 for the shoes, 1.0 for the scooter.
    EXPECT_NEAR(player->groundedYPos, 2 * rise, 1e-6f);
    // A restart does not extend the first timer. At about 10 s the first end takes off one rise
    // and clears the shared flag, so the speed is back to 4 although the second end is still to
    // come.
    world.StepSeconds(kBoostSeconds - 4);  // the first end
    EXPECT_NEAR(player->groundedYPos, rise, 1e-6f);
    EXPECT_FLOAT_EQ(player->speed, 4) << "the first end clears the flag";
    // The second end falls about 14 s after the first start and takes off the remaining rise.
    // Without it the next boost in the loop would begin at the wrong height.
    world.StepSeconds(4.1);  // the second end
    EXPECT_NEAR(player->groundedYPos, 0.0f, 1e-6f);
  }
}

TEST_F(PlayerWorld, EveryBoostStartAndEndPlaysTheCloud) {
  auto& cloud = *world.Find("#cloud")->GetComponent<engine::ParticleEffect>();
  player->BoostCapacity();
  EXPECT_TRUE(cloud.isPlaying());
  // The cloud does not loop and has a duration of 0.1 s and a lifetime of 0.2 s, so after a second
  // it is over and a later play can be told from this one.
  world.StepSeconds(1);
  EXPECT_FALSE(cloud.isPlaying());
  // This adds up to 10.05 s since the start, just after the boost's end and before the replayed
  // cloud has faded.
  world.StepSeconds(kBoostSeconds - 1 + 0.05);
  EXPECT_TRUE(cloud.isPlaying()) << "the end plays it again";
}

// ---- the full-stack label ---------------------------------------------------------------

TEST_F(PlayerWorld, TheLabelShowsExactlyWhileTheStackIsFullAboveTheTopSlot) {
  engine::SceneObject& label = Obj("label");
  // Two apples in three slots leave one free, so the label must still be hidden.
  Carry(2);
  EXPECT_FALSE(label.activeSelf());
  Carry(1);
  EXPECT_TRUE(label.activeSelf()) << "the last free slot was filled";
  // Child(2) is the top one of the three slots. The label stands above it by yOffset, 0.4 in the
  // scene.
  const float top = Anchor().Child(2)->localPosition().y;
  EXPECT_NEAR(label.transform().localPosition().y, top + 0.4f, 1e-5f);
  EXPECT_EQ(label.transform().localPosition().x, 0.0f);
  Drop();
  EXPECT_FALSE(label.activeSelf()) << "hidden again on the next removal";
}

TEST_F(PlayerWorld, GlovesHideTheLabelAndItsEndShowsItAgainOnceTheSlotsAreGone) {
  engine::SceneObject& label = Obj("label");
  Carry(3);
  ASSERT_TRUE(label.activeSelf());
  // Capacity goes from 3 to 5 under the same three apples, so the stack is no longer full and the
  // label has to go without any item being moved.
  player->BoostCapacity();
  EXPECT_FALSE(label.activeSelf()) << "two new free slots";
  // When the gloves end, the two extra slots vanish and the three apples fill the stack again. The
  // label must come back although nothing was deposited.
  world.StepSeconds(kBoostSeconds + 0.1);
  EXPECT_EQ(player->Capacity(), 3);
  EXPECT_TRUE(label.activeSelf()) << "full again after the drop";
}

// ---- links and ForceStop ----------------------------------------------------------------

TEST_F(PlayerWorld, TouchingAFacilityOpensALinkAndLeavingItConcludesIt) {
  LinkProbe& tree = FacilityAt({5, 0, 0});
  // The volume spans x = 4 to 6 and the player is still at the origin, so this step shows that a
  // facility out of reach gets no call.
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "");
  player->transform().SetPosition({5, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "I");
  // The player's own list must agree with what the facility was told, as ForceStop depends on it
  // to find the links to end.
  ASSERT_EQ(player->estatesInContact.size(), 1u);
  player->transform().SetPosition({-5, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "IC");
  EXPECT_TRUE(player->estatesInContact.empty());
}

TEST_F(PlayerWorld, ForceStopEndsEveryLinkAndTheStickNoLongerMoves) {
  // The two volumes cover -0.5 to 1.5 and -1.5 to 0.5 on x. Both contain the origin, so the player
  // touches both at once without moving.
  LinkProbe& tree = FacilityAt({0.5f, 0, 0});
  LinkProbe& stall = FacilityAt({-0.5f, 0, 0});
  world.Step(kStep);
  ASSERT_EQ(player->estatesInContact.size(), 2u);
  // No step follows before the checks: the links are concluded within the call itself and do not
  // wait for the player to leave the volumes.
  player->ForceStop();
  EXPECT_EQ(tree.trace, "IC");
  EXPECT_EQ(stall.trace, "IC");
  EXPECT_TRUE(player->estatesInContact.empty());
  const glm::vec3 place = player->transform().position();
  stick->SetAxes(0, 1);
  // Ten frames at full deflection would carry a free player 4 * 10 / 60, about 0.67 units, so an
  // unchanged place proves that the stick is cut off.
  world.StepFrames(10, kStep);
  EXPECT_EQ(player->transform().position(), place);
}

// The player's sphere (radius 0.5) at x = 5 touches both colliders of a facility there; at 5.9
// only its volume; at 8 neither.
TEST_F(PlayerWorld, AFacilitysSolidBodyIsPartOfTheSameContact) {
  LinkProbe& tree = FacilityAt({5, 0, 0}, true);
  player->transform().SetPosition({5, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "I") << "one facility, one link";
  ASSERT_EQ(player->estatesInContact.size(), 1u);
  // The sphere now spans 5.4 to 6.4, past the trunk's edge at 5.25 but short of the volume's at 6.
  // Leaving one collider of a facility must not end the link while another is still touched.
  player->transform().SetPosition({5.9f, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "I") << "still inside the volume";
  // With the sphere at 7.5 and beyond, the last collider is left and the link ends once.
  player->transform().SetPosition({8, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(tree.trace, "IC");
  EXPECT_TRUE(player->estatesInContact.empty());
}

TEST_F(PlayerWorld, BrushingATrunkKeepsThePickingGoing) {
  auto& tree = Facility<Manufacturer>({5, 0, 0}, 6, true);
  // Set between adding the component and the first step, so the tree starts out with all six slots
  // filled.
  tree.initialAmount = 6;
  tree.startupTime = 1000;  // no growth: every apple counted is one picked
  world.Step(kStep);
  player->transform().SetPosition({5, 0, 0});
  world.Step(kStep);
  // Moves off the trunk after a single step, while picking has barely begun. If that exit ended
  // the link, the player would stay short of its three apples.
  player->transform().SetPosition({5.9f, 0, 0});
  // At a fetchFrequency of 4 per second, one second is enough to fill the three slots.
  world.StepSeconds(1, kStep);
  EXPECT_EQ(Held(), 3) << "full: the link outlived the trunk's exit";
  EXPECT_TRUE(tree.InspectLink(*player));

  player->transform().SetPosition({8, 0, 0});
  world.Step(kStep);
  // Emptied while out of reach at x = 8, so nothing is picked in between and the second visit
  // starts with an empty stack.
  for (int i = 0; i < 3; ++i)
    Drop();
  player->transform().SetPosition({5.9f, 0, 0});
  world.StepSeconds(1, kStep);
  // The tree had six apples and gave three on the first visit, so three are left, and the player
  // takes them all.
  EXPECT_EQ(Held(), 3) << "the second visit picks the last three apples, not one";
}

TEST_F(PlayerWorld, AStallThatAppearsAroundThePlayerTakesEveryGoodOnEachVisit) {
  // Created inactive around the player, which leaves time to set the storage type and fill the
  // player's stack before the stall can take anything.
  auto& stall = Facility<Warehouse>({0, 0, 0}, 12, true, false);
  stall.storageType = ItemType::Apple_Fruit;
  Carry(3);
  // The player does not move here, so the link has to come from the stall appearing around it and
  // not from walking in.
  stall.gameObject().SetActive(true);  // bought while standing on its lot
  world.StepSeconds(1, kStep);
  EXPECT_EQ(Held(), 0);
  for (int visit = 0; visit < 2; ++visit) {
    player->transform().SetPosition({5, 0, 0});
    world.Step(kStep);
    Carry(3);
    // The sphere spans 0.4 to 1.4. The table ends at 0.25 and the volume at 1, so this visit
    // touches the volume alone, unlike the first one at the centre.
    player->transform().SetPosition({0.9f, 0, 0});  // in the volume, clear of the table
    world.StepSeconds(1, kStep);
    EXPECT_EQ(Held(), 0) << "visit " << visit;
  }
  // Three goods from the lot and three from each of the two visits make 9, which fits into the 12
  // slots.
  EXPECT_EQ(stall.Capacity() - stall.FreeSpaces(), 9);
}

TEST_F(PlayerWorld, AMissingFacilityIsIgnored) {
  // Both entry points accept null and must leave the contact list as it was, without adding an
  // empty entry.
  player->Reached(nullptr);
  player->Left(nullptr);
  EXPECT_TRUE(player->estatesInContact.empty());
}

// ---- levels -----------------------------------------------------------------------------

TEST_F(PlayerWorld, PricesGrowByTheirIncrementPerLevelBought) {
  finance->SetCash(1000);
  // The order is capacity level, speed level, capacity price, speed price and number of rows.
  // Levels are shown counting from 1, while the store counts from 0.
  EXPECT_EQ(player->FetchStatsLevel(), (std::array<int, 5>{1, 1, 80, 100, 3}));
  player->BlitzSpeed();    // -100
  player->FarmersCarry();  // -80
  // The second capacity level costs 80 + 40 = 120. After it the next prices are 80 + 2 * 40 = 160
  // and 100 + 50 = 150.
  player->FarmersCarry();  // -120
  EXPECT_EQ(player->FetchStatsLevel(), (std::array<int, 5>{3, 2, 160, 150, 3}));
  EXPECT_EQ(finance->Cash(), 1000 - 100 - 80 - 120);
}

TEST_F(PlayerWorld, ASpeedLevelSetsSpeedAndTransferTimingAndIsStored) {
  finance->SetCash(100);
  player->BlitzSpeed();
  // The store holds the row's index in playerLevels, so the first purchase writes 1 and selects
  // the second row.
  EXPECT_EQ(prefs->GetInt("playerSpeedLevel"), 1);
  EXPECT_EQ(player->SpeedLevel(), 1);
  EXPECT_FLOAT_EQ(player->speed, 5);
  EXPECT_FLOAT_EQ(player->fetchPerSecond, 5);
  EXPECT_FLOAT_EQ(player->fetchDuration, 0.25f);
  EXPECT_FLOAT_EQ(player->releasePerSecond, 6);
  EXPECT_FLOAT_EQ(player->releaseDuration, 0.2f);
  EXPECT_EQ(player->Capacity(), 3) << "capacity follows its own level";
  EXPECT_EQ(finance->Cash(), 0) << "a price equal to the balance is allowed";
}

TEST_F(PlayerWorld, ACapacityLevelGrowsTheStackAndIsStored) {
  finance->SetCash(80);
  // The stack is filled first, so the label is showing and the purchase has to hide it.
  Carry(3);
  player->FarmersCarry();
  EXPECT_EQ(prefs->GetInt("playerCapacityLevel"), 1);
  EXPECT_EQ(player->Capacity(), 5);
  EXPECT_FALSE(Obj("label").activeSelf()) << "the new slots are free";
  // The speed keeps to its own level, just as the capacity does when a speed level is bought.
  EXPECT_FLOAT_EQ(player->speed, 4);
}

TEST_F(PlayerWorld, WithoutEnoughCashAPurchaseChangesNothing) {
  // One below the cheaper of the two prices, 80 for capacity and 100 for speed, so both purchases
  // must be refused.
  finance->SetCash(79);
  player->BlitzSpeed();
  player->FarmersCarry();
  EXPECT_EQ(finance->Cash(), 79);
  // HasKey shows that a refused purchase does not write the level at all, not even its old value.
  EXPECT_FALSE(prefs->HasKey("playerSpeedLevel"));
  EXPECT_FALSE(prefs->HasKey("playerCapacityLevel"));
  EXPECT_FLOAT_EQ(player->speed, 4);
  EXPECT_EQ(player->Capacity(), 3);
}

TEST_F(PlayerWorld, TheLevelsAreReadFromTheStoreOnEveryAccess) {
  // Written straight into the store, past the player, so a level kept in a member would show up
  // here as stale. The price follows at once: 100 + 2 * 50 = 200.
  prefs->SetInt("playerSpeedLevel", 2);
  EXPECT_EQ(player->SpeedLevel(), 2);
  EXPECT_EQ(player->SpeedPrice(), 200);
  prefs->DeleteKey("playerSpeedLevel");
  // A missing key counts as level 0, the first row.
  EXPECT_EQ(player->SpeedLevel(), 0);
}

class StoredLevels : public PlayerWorld {
 protected:
  void SetUp() override {
    // Both values must be queued before PlayerWorld::SetUp, which writes them into the store and
    // then loads the scene. The two levels differ so that a mix-up of the keys would be seen.
    StoreBeforeStart("playerSpeedLevel", 2);
    StoreBeforeStart("playerCapacityLevel", 1);
    PlayerWorld::SetUp();
  }
};

TEST_F(StoredLevels, AStartWithStoredLevelsUsesTheirRows) {
  EXPECT_FLOAT_EQ(player->speed, 6);
  EXPECT_FLOAT_EQ(player->fetchPerSecond, 6);
  EXPECT_EQ(player->Capacity(), 5);
  // Stored capacity level 1 and speed level 2 are shown as 2 and 3, with next prices of 80 + 40 =
  // 120 and 100 + 2 * 50 = 200.
  EXPECT_EQ(player->FetchStatsLevel(), (std::array<int, 5>{2, 3, 120, 200, 3}));
}

class LevelOutsideTheTable : public PlayerWorld {
 protected:
  void SetUp() override {
    StoreBeforeStart("playerCapacityLevel", 9);
    PlayerWorld::SetUp();
  }
  // A member, so it is constructed before SetUp runs and already listens when the scene starts and
  // the error is reported.
  engine::LogCapture log_;
};

TEST_F(LevelOutsideTheTable, IsReportedAndTheTopRowIsUsed) {
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                            "stored \"playerCapacityLevel\" = 9 has no row in playerLevels"));
  // The table has rows 0 to 2, so level 9 falls back to row 2 with its 7 slots.
  EXPECT_EQ(player->Capacity(), 7);
  EXPECT_EQ(prefs->GetInt("playerCapacityLevel"), 9) << "the stored value is left alone";
}

}  // namespace
