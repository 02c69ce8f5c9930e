// The dustbin: the player's items fly in one by one from the top while it stands in the bin.
#include "EstatesWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/Dustbin.h"

namespace {

// The bin stands at the origin with two boxes on the same object: a trigger volume that reaches
// 1.0 from its centre and a body that reaches 0.4. Tests move a visitor in and out by setting its
// position, then let the world step.
class Dustbins : public EstatesWorld {
 protected:
  Dustbins() {
    finance = &world.CreateObject("Finance").AddComponent<FinanceMinister>();
    engine::SceneObject& binObject = world.CreateObject("Dustbin");
    auto& volume = binObject.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(2.0f);
    binObject.AddComponent<engine::BoxCollider>().size = glm::vec3(0.8f);  // the bin's body
    bin = &binObject.AddComponent<Dustbin>();
    bin->pocket = &world.CreateObject("Pocket", &binObject.transform()).transform();
    world.Step();
  }
  // The fruit goes in first, so the juice is on top: 6 items read "AAAJJJ" from the bottom. The
  // actor has 6 slots, so `items` must not exceed 6. It starts at x = 10, far outside the volume.
  Actor& Visitor(const std::string& tag, int items) {
    Actor& actor = MakeActor(tag, 6);
    actor.gameObject().AddComponent<engine::SphereCollider>().radius = 0.5f;
    actor.transform().SetPosition({10, 0, 0});
    // Four a second means one item every 0.25 s, each flying for 0.1 s.
    actor.releasePerSecond = 4;
    actor.releaseDuration = 0.1f;
    Fill(actor, items / 2, ItemType::Apple_Fruit);
    Fill(actor, items - items / 2, ItemType::Apple_Juice);
    world.Step();
    return actor;
  }

  FinanceMinister* finance = nullptr;
  Dustbin* bin = nullptr;
};

TEST_F(Dustbins, ThePlayersItemsGoFromTheTopAtItsGivingRateWithoutPay) {
  Actor& player = Visitor("Player", 6);
  const int cash = finance->Cash();
  // Taken after Visitor has filled the stack, because Fill draws its items from the manager.
  const int pooled = manager->PoolCapacity();
  player.transform().SetPosition({0, 0, 0});
  world.Step();
  EXPECT_EQ(Kinds(player), "AAAJJ.");
  // The second item leaves about 0.25 s after the first and the third is due at 0.5 s, so 0.37 s
  // falls clearly between two releases.
  world.StepSeconds(0.37);
  EXPECT_EQ(Kinds(player), "AAAJ..");
  // The sixth item leaves about 1.25 s after the first, within the 1.37 s passed by now.
  world.StepSeconds(1.0);
  EXPECT_EQ(Kinds(player), "......");
  world.StepSeconds(0.5);
  EXPECT_EQ(manager->PoolCapacity(), pooled + 6) << "back in the pool once landed";
  EXPECT_EQ(finance->Cash(), cash);
  EXPECT_FALSE(bin->recycleRoutine.running()) << "nothing left: the routine ended";
}

TEST_F(Dustbins, APlayerThatLeavesKeepsTheRest) {
  Actor& player = Visitor("Player", 6);
  player.transform().SetPosition({0, 0, 0});
  world.StepSeconds(0.37);
  player.transform().SetPosition({10, 0, 0});
  // Long enough for the four items left, had the bin gone on taking them.
  world.StepSeconds(2);
  EXPECT_EQ(Kinds(player), "AAAJ..");
}

// At x = 1.2 the player's sphere is inside the volume and clear of the body (0.4 + 0.5).
TEST_F(Dustbins, LeavingTheBodyButNotTheVolumeKeepsRecycling) {
  Actor& player = Visitor("Player", 6);
  player.transform().SetPosition({0, 0, 0});
  world.Step();
  // The volume still touches the sphere up to 1.0 + 0.5 = 1.5, so only the contact with the body
  // ends here.
  player.transform().SetPosition({1.2f, 0, 0});
  world.StepSeconds(2);
  EXPECT_EQ(Kinds(player), "......");
}

TEST_F(Dustbins, OthersPassWithoutEffect) {
  Actor& worker = Visitor("Worker", 4);
  worker.transform().SetPosition({0, 0, 0});
  world.StepSeconds(1);
  EXPECT_EQ(Kinds(worker), "AAJJ..");
  EXPECT_FALSE(bin->recycleRoutine.running());
}

}  // namespace
