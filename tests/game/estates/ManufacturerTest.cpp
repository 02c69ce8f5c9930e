// Trees: growth timing into the lowest free slot, and handing apples to the player and workers.
#include "EstatesWorld.h"
#include "game/estates/Manufacturer.h"

namespace {

// Checks when trees grow apples, where the apples go, and how players and workers pick them. Tree
// sets the stock, rate and startup time, steps once to start the tree and stores that moment in
// started_. StepTo and StepUntilFilled measure from it, so Tree has to be called before either of
// them.
class Trees : public EstatesWorld {
 protected:
  Manufacturer& Tree(int slots, int apples, float perSecond, float startup) {
    tree_ = &MakeEstate<Manufacturer>("Tree", slots);
    tree_->initialAmount = apples;
    tree_->productionPerSecond = perSecond;
    tree_->startupTime = startup;
    world.Step();  // the tree starts in this frame
    started_ = world.time().time();
    return *tree_;
  }
  // Steps until `seconds` after the tree's start.
  void StepTo(double seconds) { world.StepSeconds(started_ + seconds - world.time().time()); }
  // Steps until slot `index` holds an item; the time since the tree's start.
  double StepUntilFilled(int index) {
    while (Kinds(*tree_)[static_cast<std::size_t>(index)] == '.')
      world.Step();
    return world.time().time() - started_;
  }

  Manufacturer* tree_ = nullptr;
  double started_ = 0;
};

TEST_F(Trees, GrowAfterTheStartupTimeAtTheirRateUntilFull) {
  // Nothing grows for 1 s, then two per second: apples are due at 1.0, 1.5 and 2.0 s.
  Manufacturer& tree = Tree(3, 0, 2, 1);
  StepTo(0.98);
  EXPECT_EQ(Kinds(tree), "...");
  // Each wait may end up to one frame late.
  EXPECT_NEAR(StepUntilFilled(0), 1.0, 0.02);
  EXPECT_NEAR(StepUntilFilled(1), 1.5, 0.04);
  EXPECT_NEAR(StepUntilFilled(2), 2.0, 0.06);
  // Three seconds past the last apple, long enough for it to land and for a full tree to show that
  // it adds nothing more.
  StepTo(5);
  EXPECT_EQ(Kinds(tree), "AAA");
  EXPECT_EQ(Ready(tree), 3) << "the grown apples have landed";
}

TEST_F(Trees, AFullTreeLooksAgainEveryIntervalAndRegrowsItsLowestSlotsFirst) {
  // Half an apple per second means a look every 2 s, with no startup wait.
  Manufacturer& tree = Tree(6, 6, 0.5f, 0);
  // Picking at 0.7 s falls between two looks, so the first regrowth comes after less than a whole
  // interval.
  StepTo(0.7);
  TestActor& player = MakeActor("Player", 10);
  // So fast that the second apple is picked in the very next frame; the player then concludes with
  // exactly two taken.
  player.fetchPerSecond = 100;
  const double picked = world.time().time() - started_;
  player.Link(tree);
  world.Step();
  player.Conclude();
  ASSERT_EQ(Kinds(tree), "..AAAA") << "picked from the bottom";
  const double first = StepUntilFilled(0);
  // The wait is what remains of the running interval, at most 2 s plus one frame; the next apple
  // then takes a full interval.
  EXPECT_LE(first - picked, 2.02);
  EXPECT_NEAR(StepUntilFilled(1) - first, 2.0, 0.02);
}

TEST_F(Trees, ThePlayerPicksUntilFullAndIsThenToldSoWhileItStays) {
  Manufacturer& tree = Tree(6, 6, 0.001f, 1000);
  TestActor& player = MakeActor("Player", 10);
  // Leaves two of ten slots free, so the picks at 0 and 0.25 s fill the player.
  Fill(player, 8, ItemType::Apple_Jam);
  player.fetchPerSecond = 4;
  player.Link(tree);
  world.StepSeconds(0.12);
  EXPECT_EQ(Kinds(tree), ".AAAAA");
  world.StepSeconds(0.25);
  EXPECT_EQ(Kinds(tree), "..AAAA");
  EXPECT_EQ(Kinds(player), "MMMMMMMMAA");
  // Full already, but told only at the next transfer step, at 0.5 s.
  EXPECT_EQ(player.trace, "");
  world.StepSeconds(0.5);  // 0.87 s: told at 0.5 and 0.75
  EXPECT_EQ(player.trace, "CC");
  EXPECT_TRUE(tree.InspectLink(player)) << "the player's transfer keeps polling";
}

TEST_F(Trees, AWorkerAtAnEmptyTreeIsToldOnceAndItsTransferEnds) {
  Manufacturer& tree = Tree(4, 0, 0.001f, 1000);
  TestActor& worker = MakeActor("Worker", 5);
  worker.Link(tree);
  // At an empty tree the worker's transfer ends with its first report, so a whole second still
  // gives a single "D", unlike the player's repeated "C".
  world.StepSeconds(1);
  EXPECT_EQ(worker.trace, "D");
  EXPECT_FALSE(tree.InspectLink(worker));
}

TEST_F(Trees, ReportAsStaffOnlyProviders) {
  // Half empty on purpose: a facility that asks for refills would have a reason to do so here.
  Manufacturer& tree = Tree(4, 2, 0.001f, 1000);
  const EstateInfo* info = registry->InfoOf(tree);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->type, ItemType::Apple_Fruit);
  EXPECT_TRUE(info->staffOnly);
  EXPECT_TRUE(info->isProvider);
  EXPECT_TRUE(registry->refills.empty()) << "trees never ask for refills";
}

}  // namespace
