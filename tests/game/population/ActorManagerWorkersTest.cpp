// The actor manager's workers: hiring for cash or a rewarded ad, the speed and capacity upgrades
// with their analytics events, the hired workers restored from the store, the super worker's
// podium (free once across all towns), and what bad configuration or stored values lead to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "WorkerTown.h"
#include "engine/anim/ParticleEffect.h"
#include "game/population/Town.h"

namespace {

using workertown::Level;
using workertown::WorkerTown;
using Events = std::vector<std::string>;

// Seeds the stored workforce and the cash for the tests below. Store, Begin and Staff come from
// the base.
class Workforce : public WorkerTown {
 protected:
  // Written before Begin in each test here, so the manager starts from these values. The levels
  // count from 0, the first row of workerLevels. No range check is made, which lets later tests
  // store values outside the table.
  void StoreWorkers(int count, int speedLevel = 0, int capacityLevel = 0) {
    Store().SetInt("town1Workers", count);
    Store().SetInt("town1WorkersSpeedLevel", speedLevel);
    Store().SetInt("town1WorkersCapacityLevel", capacityLevel);
  }
  void SetCash(int cash) { FinanceMinister::Main->SetCash(cash); }
};

// ---- hiring ---------------------------------------------------------------------------------

enum class Ads { None, Granted, Failed };

// One hire from a given starting point. Ads::None means that no ads are set up at all, which is
// different from Failed, where an ad is asked for and does not succeed.
struct HireCase {
  const char* name;
  int storedWorkers;
  int cash;
  Ads ads;
  // Compared as a whole list, so the order matters and an extra event fails the case too.
  Events events;
  int workersAfter;
  int cashAfter;
  int rewards;  // calls of the reward callback
  friend void PrintTo(const HireCase& c, std::ostream* os) { *os << c.name; }
};

class Hire : public Workforce, public ::testing::WithParamInterface<HireCase> {};

TEST_P(Hire, PaysOrWatchesAndLogs) {
  const HireCase& k = GetParam();
  // Done before Begin, and skipped for Ads::None so that the manager has no ads to turn to.
  if (k.ads != Ads::None) UseRewardedAds(k.ads == Ads::Granted);
  StoreWorkers(k.storedWorkers);
  Begin();
  SetCash(k.cash);
  int rewards = 0;
  manager->HireWorker([&] { ++rewards; });

  EXPECT_EQ(events, k.events);
  EXPECT_EQ(manager->Workers(), k.workersAfter);
  // The count is checked in the store as well as through the manager, since the store is what a
  // later session is restored from.
  EXPECT_EQ(Store().GetInt("town1Workers"), k.workersAfter);
  EXPECT_EQ(Cash(), k.cashAfter);
  EXPECT_EQ(rewards, k.rewards);
  // Staff shows the new hires alone: the stored workers are not brought back before customers are
  // released, and this test does not allow customers. With 1 stored and 2 afterwards, one worker
  // stands in the town.
  ASSERT_EQ(static_cast<int>(Staff().size()), k.workersAfter - k.storedWorkers)
      << "one new worker per hire";
  for (Worker* w : Staff()) {
    EXPECT_EQ(w->actorManager.get(), manager);
    // A duration of -1 marks a worker with no end to its service; the super worker has a positive
    // number of seconds instead.
    EXPECT_EQ(w->workDuration, -1) << "a regular worker never resigns";
    EXPECT_EQ(w->Capacity(), 2) << "trained with the first row";
    EXPECT_EQ(w->transform().position(), glm::vec3(0, 0, -8)) << "at the first entrance";
  }
}

// The price is 10 plus 5 for each worker already hired: the first costs 10 (100 to 90), the second
// 15 (100 to 85), and 14 is one short of that. With two workers hired the next one goes by ad,
// whatever the cash: without ads the click is logged, nobody is hired and the 100 is left alone.
// The number in an event is that of the worker being hired, one above the current count.
INSTANTIATE_TEST_SUITE_P(
    Workers, Hire,
    ::testing::Values(HireCase{"TheFirstCashHireCountsTheHiredWorker",
                               0,
                               100,
                               Ads::None,
                               {"hire_worker1_cash_click"},
                               1,
                               90,
                               0},
                      HireCase{"EachCashHireCostsAnIncrementMore",
                               1,
                               100,
                               Ads::None,
                               {"hire_worker2_cash_click"},
                               2,
                               85,
                               0},
                      HireCase{"ShortOfCashHiresNobody", 1, 14, Ads::None, {}, 1, 14, 0},
                      HireCase{"AGrantedRewardHiresAndCallsBack",
                               2,
                               100,
                               Ads::Granted,
                               {"hire_worker3_rewarded_click", "hire_worker3_rewarded_showed",
                                "hire_worker3_rewarded_received"},
                               3,
                               100,
                               1},
                      HireCase{"AFailedAdOnlyLogs",
                               2,
                               100,
                               Ads::Failed,
                               {"hire_worker3_rewarded_click", "hire_worker3_rewarded_failed"},
                               2,
                               100,
                               0},
                      HireCase{"WithoutAnAdsManagerNoAdIsShown",
                               2,
                               100,
                               Ads::None,
                               {"hire_worker3_rewarded_click"},
                               2,
                               100,
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel hides the button at the maximum; the manager itself does not stop there.
TEST_F(Workforce, HiringPastTheMaximumIsLeftToThePanel) {
  UseRewardedAds(true);
  // Three is the maximum in this setup, so the hire below goes past it.
  StoreWorkers(3);
  Begin();
  manager->HireWorker({});
  EXPECT_EQ(manager->Workers(), 4);
  EXPECT_EQ(events.back(), "hire_worker4_rewarded_received");
}

// ---- upgrades -------------------------------------------------------------------------------

struct UpgradeCase {
  const char* name;
  bool speed;  // WorkFaster, else WorkHarder
  // Applies to the track under test; the other track starts at 0, so a mix-up between the two
  // shows in the stats.
  int storedLevel;
  int cash;
  Events events;
  int levelAfter;
  int cashAfter;
  friend void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }
};

class Upgrade : public Workforce, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, PaysRaisesTheLevelAndRetrains) {
  const UpgradeCase& k = GetParam();
  StoreWorkers(0, k.speed ? k.storedLevel : 0, k.speed ? 0 : k.storedLevel);
  Begin();
  // Plenty of cash for hiring a worker first, since retraining can be seen only on a worker who is
  // already there. The cash and the events are then reset so that the case measures the upgrade
  // alone.
  SetCash(1000);
  manager->HireWorker({});
  Worker& worker = *Staff().front();
  events.clear();
  SetCash(k.cash);

  k.speed ? manager->WorkFaster() : manager->WorkHarder();

  EXPECT_EQ(events, k.events);
  EXPECT_EQ(k.speed ? manager->WorkerSpeedLevel() : manager->WorkerCapacityLevel(), k.levelAfter);
  EXPECT_EQ(Cash(), k.cashAfter);
  world.Step();  // a smaller stack takes effect at the end of the frame
  // The row expected after the upgrade. When the purchase is refused this is the stored row, so
  // the same checks prove that the worker's stats stayed put.
  const WorkerLevel& row = manager->workerLevels[static_cast<std::size_t>(k.levelAfter)];
  if (k.speed) {
    EXPECT_EQ(worker.pathAgent->speed(), row.movingSpeed);
    EXPECT_EQ(worker.fetchPerSecond, row.fetchFrequency);
    // 2 is the capacity of row 0, which the untouched capacity track still points to. The other
    // branch checks row 0's speed of 4 in the same way.
    EXPECT_EQ(worker.Capacity(), 2) << "capacity still from the capacity row";
  } else {
    EXPECT_EQ(worker.Capacity(), row.capacity);
    EXPECT_EQ(worker.pathAgent->speed(), 4) << "speed still from the speed row";
  }
}

// Speed costs 20 plus 10 for each level already reached, capacity 30 plus 15. From 100, the first
// speed level leaves 80 and the second 70, while the first capacity level leaves 70. The short
// cases are one below the price: 19 against 20, and 44 against 45 for the second capacity level.
// The number in an event is the level reached, not the one left.
INSTANTIATE_TEST_SUITE_P(
    Workers, Upgrade,
    ::testing::Values(
        UpgradeCase{"FirstSpeedLevel", true, 0, 100, {"upgrade_workers_speed_1"}, 1, 80},
        UpgradeCase{"SecondSpeedLevelCostsAnIncrementMore",
                    true,
                    1,
                    100,
                    {"upgrade_workers_speed_2"},
                    2,
                    70},
        UpgradeCase{"AtTheLastSpeedRowThePurchaseBuysNothing", true, 2, 100, {}, 2, 60},
        UpgradeCase{"SpeedShortOfCashChangesNothing", true, 0, 19, {}, 0, 19},
        UpgradeCase{"FirstCapacityLevel", false, 0, 100, {"upgrade_workers_capacity_1"}, 1, 70},
        UpgradeCase{"AtTheLastCapacityRowThePurchaseBuysNothing", false, 2, 100, {}, 2, 40},
        UpgradeCase{"CapacityShortOfCashChangesNothing", false, 1, 44, {}, 1, 44}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Workforce, StatsTakeCapacityAndEverythingElseFromTheirOwnRows) {
  // Speed level 2 and capacity level 1 point to different rows, so a value taken from the wrong
  // row stands out: capacity 4 is row 1, the speed of 6 is row 2.
  StoreWorkers(0, 2, 1);
  Begin();
  const std::optional<WorkerLevel> stats = manager->WorkerStats();
  // Stops the test when there are no stats, since reading an empty optional below would be
  // undefined.
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->capacity, 4);
  EXPECT_EQ(stats->movingSpeed, 6);
  EXPECT_EQ(stats->fetchFrequency, 20);
  EXPECT_EQ(stats->releaseFrequency, 20);
}

TEST_F(Workforce, TheResumeListsNineValuesInOrder) {
  StoreWorkers(2, 1, 2);
  Begin();
  // The last three values are the next prices, in the order hire, capacity, speed: 20 with two
  // workers, 60 at capacity level 2 and 30 at speed level 1. They are spelled out as sums to show
  // the base and the increment.
  EXPECT_EQ(manager->WorkersResume(),
            (std::array<int, 9>{3, 2, 3, 2, 3, 2, 10 + 5 * 2, 30 + 15 * 2, 20 + 10 * 1}));
}

// ---- restoring the hired workers --------------------------------------------------------------

TEST_F(Workforce, TheHiredWorkersAreRestoredWithTheirLevelsOnceCustomersComeIn) {
  // Three workers, speed level 1, capacity level 2. The differing levels show below that each stat
  // comes from its own row.
  StoreWorkers(3, 1, 2);
  manager->customersPerStall = 1;
  Begin();
  // Longer than the wait before the first release, so it is the closed town that holds the workers
  // back and not the clock.
  world.StepSeconds(4);
  EXPECT_TRUE(Staff().empty()) << "the entrances are built by the first release";

  manager->allowCustomers = true;
  world.Step();
  const std::vector<Worker*> staff = Staff();
  ASSERT_EQ(staff.size(), 3u);
  for (Worker* w : staff) {
    // A tolerance instead of equality, because a restored worker may already have taken a step
    // within the same frame.
    EXPECT_LT(glm::distance(w->transform().position(), glm::vec3(0, 0, -8)), 1.0f)
        << "at the first entrance";
    EXPECT_EQ(w->Capacity(), 6) << "capacity row 2";
    EXPECT_EQ(w->pathAgent->speed(), 5) << "speed row 1";
    EXPECT_EQ(w->releasePerSecond, 15);
    EXPECT_EQ(w->actorManager.get(), manager) << "started by the Init message";
    EXPECT_EQ(w->workDuration, -1);
  }
  // Restoring must not pass through the hiring path, which would raise the count, charge cash and
  // log events.
  EXPECT_EQ(manager->Workers(), 3) << "restoring hires nobody";
  EXPECT_TRUE(events.empty());
  world.StepSeconds(3);
  EXPECT_EQ(Staff().size(), 3u) << "restored once";
}

TEST_F(Workforce, AWorkerHiredBeforeTheRestoreIsNotCopiedAgain) {
  StoreWorkers(1);
  manager->customersPerStall = 1;
  Begin();
  // One worker is stored and a second is hired before the first has been restored. The restore
  // then owes a single worker; going by the full count of 2 would put three in the town.
  manager->HireWorker({});
  ASSERT_EQ(manager->Workers(), 2);
  manager->allowCustomers = true;
  world.StepSeconds(2);
  EXPECT_EQ(Staff().size(), 2u);
}

// ---- the super worker's podium --------------------------------------------------------------

class Podium : public Workforce {
 protected:
  // Dereferences the lookup, so the id has to exist in the scene. Inactive objects are looked up
  // this way as well, such as the hidden button.
  engine::SceneObject& Obj(const char* id) { return *world.Find(std::string("#") + id); }
  bool TriggerOn() { return Obj("podium").GetComponent<engine::BoxCollider>()->enabled(); }
};

TEST_F(Podium, TheFreeSuperWorkerIsSentOutOnceAndTheButtonsSwap) {
  Begin();
  EXPECT_TRUE(Obj("free").activeSelf());
  EXPECT_FALSE(Obj("paid").activeSelf());
  manager->SuperWorker();

  ASSERT_EQ(Staff().size(), 1u);
  Worker& super = *Staff().front();
  // The super worker's length of service in seconds, where a regular worker has -1.
  EXPECT_EQ(super.workDuration, 3);
  // It starts where the figure on the podium stood, and the figure is hidden below, so the one
  // seems to turn into the other.
  EXPECT_EQ(super.transform().position(), Obj("dummy").transform().position());
  // 7 is in no row of the level table, whose speeds are 4, 5 and 6, so it must come from the super
  // worker's own stats.
  EXPECT_EQ(super.pathAgent->speed(), 7) << "the super worker's own stats";
  EXPECT_FALSE(Obj("dummy").activeSelf());
  EXPECT_FALSE(TriggerOn());
  EXPECT_TRUE(Obj("podiumFx").GetComponent<engine::ParticleEffect>()->isPlaying());
  // The key has no town prefix, unlike town1Workers, which is what makes the free one shared by
  // the towns.
  EXPECT_EQ(Store().GetInt("superWorker"), 1);
  EXPECT_TRUE(manager->SuperWorkerIntroduced());
  EXPECT_FALSE(Obj("free").activeSelf());
  EXPECT_TRUE(Obj("paid").activeSelf());
  EXPECT_TRUE(events.empty()) << "the free one is not an ad";
}

class UsedPodium : public Podium {
 protected:
  // Runs before the scene is loaded. The buttons are chosen on creation, so storing the value from
  // the test body would come too late for them.
  void StoreBeforeLoad(engine::Prefs& prefs) override { prefs.SetInt("superWorker", 1); }
};

TEST_F(UsedPodium, ShowsThePaidButtonFromCreation) {
  Begin();
  EXPECT_TRUE(Obj("paid").activeSelf());
  EXPECT_FALSE(Obj("free").activeSelf());
}

// The outcome of the paid super worker. When it is not sent, the figure and the trigger must stay,
// so that the player can try again.
struct RewardedSuperCase {
  const char* name;
  bool granted;
  Events events;
  bool sent;
  friend void PrintTo(const RewardedSuperCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedSuperWorker : public Podium,
                            public ::testing::WithParamInterface<RewardedSuperCase> {};

TEST_P(RewardedSuperWorker, LogsEachStepAndSendsItOnlyForTheReward) {
  const RewardedSuperCase& k = GetParam();
  UseRewardedAds(k.granted);
  // Stored after the scene is created, which is early enough here: the flag is read again when the
  // super worker is asked for, and the buttons are not checked.
  Store().SetInt("superWorker", 1);
  Begin();
  manager->SuperWorker();
  EXPECT_EQ(events, k.events);
  EXPECT_EQ(Staff().size(), k.sent ? 1u : 0u);
  EXPECT_EQ(Obj("dummy").activeSelf(), !k.sent);
  EXPECT_EQ(TriggerOn(), !k.sent);
}

// The click is logged in both cases and then the ad's outcome: "showed" and "received" when it is
// granted, "failed" alone when it is not.
INSTANTIATE_TEST_SUITE_P(Workers, RewardedSuperWorker,
                         ::testing::Values(RewardedSuperCase{"Granted",
                                                             true,
                                                             {"super_worker_click_watch_video",
                                                              "super_worker_showed_watch_video",
                                                              "super_worker_received_watch_video"},
                                                             true},
                                           RewardedSuperCase{"Failed",
                                                             false,
                                                             {"super_worker_click_watch_video",
                                                              "super_worker_failed_watch_video"},
                                                             false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second town's podium: its own figure, trigger and buttons, the same template and store.
TEST_F(Podium, TheFreeSuperWorkerIsFreeOnceAcrossAllTowns) {
  UseRewardedAds(true);
  Begin();
  engine::SceneObject& root = world.CreateObject("Town2");
  // Kept inactive while it is put together, so that the components come to life with their fields
  // already filled when the root is switched on below.
  root.SetActive(false);
  Town& town2 = root.AddComponent<Town>();
  town2.townKey = "town2";
  auto child = [&](const char* name) -> engine::SceneObject& {
    return world.CreateObject(name, &root.transform());
  };
  engine::SceneObject& dummy = child("Dummy2");
  dummy.transform().SetPosition({2, 0, -4});
  engine::SceneObject& free = child("Free2");
  engine::SceneObject& paid = child("Paid2");
  ActorManager& second = child("Manager2").AddComponent<ActorManager>();
  second.town = &town2;
  // Shares the first town's parent, so Staff counts the super workers of both towns, which the
  // final count of 2 relies on.
  second.workerParent = manager->workerParent;
  second.superWorkerTemplate = manager->superWorkerTemplate;
  second.superWorkerDuration = 3;
  second.dummyWorker = &dummy;
  second.buttonFree = &free;
  second.buttonPaid = &paid;
  Events secondEvents;
  second.analyticsSink = [&](const std::string& name) { secondEvents.push_back(name); };
  {
    // Its block covers just the activation, so log output from the steps that follow is not
    // swallowed.
    engine::LogCapture quiet;  // the town has no lands in this sketch
    root.SetActive(true);
  }
  ASSERT_TRUE(free.activeSelf()) << "offered in both towns while unused";

  manager->SuperWorker();
  ASSERT_EQ(Store().GetInt("superWorker"), 1);
  // The second town still shows its free button, which was set up while the offer was unused. The
  // ad events prove that the flag is read again at this moment and that the button is not what
  // decides.
  second.SuperWorker();

  EXPECT_EQ(secondEvents,
            (Events{"super_worker_click_watch_video", "super_worker_showed_watch_video",
                    "super_worker_received_watch_video"}))
      << "the second town's is an ad";
  EXPECT_FALSE(free.activeSelf());
  EXPECT_TRUE(paid.activeSelf());
  EXPECT_EQ(Staff().size(), 2u);
}

TEST_F(Podium, OnlyOneSuperWorkerWorksAtATime) {
  UseRewardedAds(true);
  Begin();
  // This uses the free one, so the second call below would go by ad if it were not refused first.
  manager->SuperWorker();
  // Opened after the first call, so the warning can come only from the second.
  engine::LogCapture log;
  manager->SuperWorker();
  EXPECT_EQ(Staff().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already at work"));
  EXPECT_TRUE(events.empty()) << "no ad is shown for a refusal";
}

TEST_F(Podium, ASpeedUpgradeRetrainsTheSuperWorkerWithTheRegularStats) {
  Begin();
  manager->HireWorker({});
  manager->SuperWorker();
  Worker* super = nullptr;
  for (Worker* w : Staff()) {
    // A positive duration singles out the super worker, since the hired one has -1.
    if (w->workDuration > 0) super = w;
  }
  ASSERT_NE(super, nullptr);
  ASSERT_EQ(super->pathAgent->speed(), 7);
  manager->WorkFaster();
  world.Step();
  // The upgrade retrains everyone at work, so the super worker drops from its own speed of 7 to
  // the 5 of row 1. Its capacity becomes the 2 of row 0, while its remaining time is not reset to
  // that of a regular worker.
  EXPECT_EQ(super->pathAgent->speed(), 5);
  EXPECT_EQ(super->Capacity(), 2);
  EXPECT_GT(super->workDuration, 0) << "still the super worker";
}

// ---- bad configuration and stored values ------------------------------------------------------

TEST_F(Workforce, AnEmptyLevelTableTrainsAndHiresNobody) {
  // Cleared before Begin, so the manager does not get to see a usable table.
  manager->workerLevels.clear();
  StoreWorkers(2);
  Begin();
  engine::LogCapture log;
  manager->HireWorker({});
  manager->WorkFaster();
  manager->WorkHarder();
  manager->WakeWorkers();
  manager->TrainWorkers();
  EXPECT_TRUE(Staff().empty());
  // 100 is the cash this setup starts with. The refusals must come before the payment, because no
  // row exists to train anyone with.
  EXPECT_EQ(Cash(), 100) << "nothing was paid";
  EXPECT_EQ(Store().GetInt("town1Workers"), 2) << "the stored hires are kept";
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "workerLevels has no rows; hiring refused"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a speed upgrade refused"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "restoring the hired workers refused"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "workers cannot be trained"));
  EXPECT_EQ(manager->WorkersResume()[2], 0);
}

TEST_F(Workforce, StoredLevelsOutsideTheTableUseTheNearerRowAndSaySoOnce) {
  // The table has rows 0 to 2, so a speed level of 7 is held to row 2 and a capacity level of -2
  // to row 0.
  StoreWorkers(0, 7, -2);
  Begin();
  engine::LogCapture log;
  const std::optional<WorkerLevel> stats = manager->WorkerStats();
  // A second request for the same stats, so that the counts of 1 below prove the message is not
  // repeated on each read.
  manager->WorkerStats();
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->movingSpeed, 6) << "the last row";
  EXPECT_EQ(stats->capacity, 2) << "the first row";
  EXPECT_EQ(log.Count("stored \"town1WorkersSpeedLevel\" = 7 has no row in workerLevels (3 rows); "
                      "using row 2"),
            1u);
  EXPECT_EQ(log.Count("stored \"town1WorkersCapacityLevel\" = -2"), 1u);
  // The message carries the object's path, which tells managers apart when there are several
  // towns.
  EXPECT_TRUE(log.Contains("ActorManager 'Town/Manager'"));
}

TEST_F(Workforce, ATownWithoutARegistryIsReportedOnceHoweverOftenWorkersAsk) {
  Begin();
  // Taken away after Begin, so the manager starts normally and loses the registry while running.
  world.Find("#town")->GetComponent<Town>()->realEstateManager.reset();
  engine::LogCapture log;
  Worker& worker = MakeWorker({0, 0, -2}, Level(2));
  worker.Init(WorkerInfo(manager, -1));
  // Three seconds of frames give the idle worker many chances to ask for work. One log entry in
  // all that time shows that the report is held back after the first.
  world.StepSeconds(3);
  EXPECT_EQ(worker.workerState, WorkerState::Idle);
  EXPECT_EQ(log.Count("the town has no registry"), 1u);
}

// A stored count that cannot be used as it stands, and what it is held to.
struct CountCase {
  const char* name;
  int stored;
  int restored;
  const char* warning;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class StoredCount : public Workforce, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StoredCount, IsHeldToWhatCanBeRestored) {
  const CountCase& k = GetParam();
  StoreWorkers(k.stored);
  Begin();
  engine::LogCapture log;
  // Called directly, so the test need not allow customers and wait for the first release.
  manager->WakeWorkers();
  EXPECT_EQ(static_cast<int>(Staff().size()), k.restored);
  EXPECT_EQ(manager->Workers(), k.restored);
  // The count is read by the restore and again by Workers() above, yet it is reported once.
  EXPECT_EQ(log.Count(k.warning), 1u) << "said once";
  EXPECT_EQ(Store().GetInt("town1Workers"), k.stored) << "the stored value is not rewritten";
}

// The upper limit is the maximum of 3 plus 10, so even the largest int restores 13 workers instead
// of filling the scene. The negative count is held to 0.
INSTANTIATE_TEST_SUITE_P(
    Workers, StoredCount,
    ::testing::Values(CountCase{"NegativeReadsAsNone", -4, 0,
                                "stored \"town1Workers\" = -4 is negative; using 0"},
                      CountCase{"AbsurdlyLargeIsHeldTenPastTheMaximum",
                                std::numeric_limits<int>::max(), 13,
                                "is more than maxWorkers + 10; using 13"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
  const char* name;
  // A plain function pointer, which a lambda converts to as long as it captures nothing.
  void (*remove)(ActorManager&);
  bool super;  // SuperWorker, else HireWorker
  const char* error;
  friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class MissingReference : public Podium, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReference, RefusesThatActionAndSaysWhy) {
  const MissingCase& k = GetParam();
  // The ads are set to grant, so a refusal below cannot be put down to a failed ad.
  UseRewardedAds(true);
  Begin();
  // Done after Begin, so the check has to be made when the action is called, not once at the
  // start.
  k.remove(*manager);
  engine::LogCapture log;
  k.super ? manager->SuperWorker() : manager->HireWorker({});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.error)) << k.error;
  EXPECT_TRUE(Staff().empty());
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(manager->Workers(), 0);
  // The free offer must be marked as used only after every reference has been checked; otherwise a
  // broken setup would cost the player the free one.
  EXPECT_EQ(Store().GetInt("superWorker"), 0) << "the free one is not used up";
  EXPECT_TRUE(Obj("free").activeSelf());
}

// The WorkerComponent case keeps a template but points it at the podium figure, which has no
// Worker, so it tests a different check from the missing template.
INSTANTIATE_TEST_SUITE_P(
    Workers, MissingReference,
    ::testing::Values(
        MissingCase{"WorkerTemplate", [](ActorManager& m) { m.workerTemplate.reset(); }, false,
                    "no workerTemplate; hiring refused"},
        MissingCase{"WorkerComponent",
                    [](ActorManager& m) { m.workerTemplate = m.world().Find("#dummy"); }, false,
                    "no Worker on workerTemplate; hiring refused"},
        MissingCase{"WorkerParent", [](ActorManager& m) { m.workerParent.reset(); }, false,
                    "no workerParent; hiring refused"},
        MissingCase{"SuperWorkerTemplate", [](ActorManager& m) { m.superWorkerTemplate.reset(); },
                    true, "no superWorkerTemplate; the super worker is refused"},
        MissingCase{"DummyWorker", [](ActorManager& m) { m.dummyWorker.reset(); }, true,
                    "no dummyWorker; the super worker is refused"},
        MissingCase{"SuperWorkerDuration", [](ActorManager& m) { m.superWorkerDuration = 0; }, true,
                    "superWorkerDuration 0.000000 is not a positive number of seconds"},
        MissingCase{"SuperWorkerDurationNaN",
                    [](ActorManager& m) {
                      // NaN compares false with every number, so a test such as "duration <= 0"
                      // would let it through; it needs a check of its own or one phrased as "not
                      // greater than zero".
                      m.superWorkerDuration = std::numeric_limits<float>::quiet_NaN();
                    },
                    true, "is not a positive number of seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  // Spoils one field of an otherwise usable level, so the error can be traced to that field.
  void (*spoil)(WorkerLevel&);
  const char* error;
  bool (*check)(Worker&);
  friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

// Built on the plain WorkerTown, since no stored workers or cash take part.
class UnusableLevel : public WorkerTown, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UnusableLevel, IsReplacedWithAnErrorNamingTheField) {
  const LevelCase& k = GetParam();
  Begin();
  WorkerLevel level = Level(3);
  k.spoil(level);
  engine::LogCapture log;
  // The worker is trained while it is being made, so the log capture has to be open before this
  // call.
  Worker& worker = MakeWorker({0, 0, -2}, level);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k.error)) << k.error;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Worker 'Town/Staff/Worker' trained with"));
  EXPECT_TRUE(k.check(worker));
}

// Capacity is held to the nearer end of 0..100, so 1000000 becomes 100 and -3 becomes 0. The
// rates, speed and duration have no such nearer end for NaN or infinity and take fixed values
// instead: 4, 3.5 and 0.3. A moving speed of zero is allowed by its message, whereas a fetch
// frequency of zero is not.
INSTANTIATE_TEST_SUITE_P(
    Workers, UnusableLevel,
    ::testing::Values(
        LevelCase{"HugeCapacity", [](WorkerLevel& l) { l.capacity = 1'000'000; },
                  "capacity 1000000 is outside 0..100; using 100",
                  [](Worker& w) { return w.Capacity() == 100; }},
        LevelCase{"NegativeCapacity", [](WorkerLevel& l) { l.capacity = -3; },
                  "capacity -3 is outside 0..100; using 0",
                  [](Worker& w) { return w.Capacity() == 0; }},
        LevelCase{"NoFetchRate", [](WorkerLevel& l) { l.fetchFrequency = 0; },
                  "fetchFrequency 0.000000 is not a positive number; using 4.000000",
                  [](Worker& w) { return w.fetchPerSecond == 4; }},
        LevelCase{"SpeedNotANumber",
                  [](WorkerLevel& l) { l.movingSpeed = std::numeric_limits<float>::quiet_NaN(); },
                  "movingSpeed nan is not a number of zero or more; using 3.500000",
                  [](Worker& w) { return w.pathAgent->speed() == 3.5f; }},
        LevelCase{
            "InfiniteReleaseTime",
            [](WorkerLevel& l) { l.releaseDuration = std::numeric_limits<float>::infinity(); },
            "releaseDuration inf", [](Worker& w) { return w.releaseDuration == 0.3f; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
