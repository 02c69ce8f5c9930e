/*
 * Runs the tutorial as a series of steps, each a list of small operations that script_ works
 * through over time. Start loads the stored level, restores the effects of finished steps and
 * begins the current one; Update advances the script and moves on when it ends. PlayStep builds
 * the lists from the Append helpers, and all effects on the game go through ports_. level_ is the
 * stored progress, while playing_ is the step whose script is running.
 */
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/tutorial/TutorialSteps.h"

namespace tutorial {
namespace {

// In seconds up to kAfterStep. kCameraSeconds is both the length of a camera move and the wait for
// it, so the two stay in step.
constexpr float kCameraSeconds = 1.0f;
constexpr float kAfterArrival = 0.5f;
constexpr float kAfterActivation = 1.25f;
constexpr float kAfterStep = 1.0f;
constexpr float kEmptyStack = 1.0f;  // percent

}  // namespace

void TutorialManager::Start() {
  if (started_) return;
  // A second Start would restore every finished step again.
  started_ = true;
  int stored = ports_.LoadLevel();
  if (stored < 0) {
    engine::Log::Warning("Tutorial: stored level " + std::to_string(stored) +
                         " is below 0; starting from level 0");
    stored = 0;
  }
  level_ = stored;
  // A stored level of 3 restores 0, 1 and 2 and then plays 3. The bound keeps a stored level past
  // the last step from restoring steps that do not exist.
  for (int level = 0; level < std::min(stored, kStepCount); ++level)
    Restore(level);
  playing_ = level_;
  BeginStep();
}

void TutorialManager::Update(float dt) {
  if (!started_ || finished_) return;
  // Step returns true once the script has run out; until then the same step goes on.
  if (!script_.Step(dt)) return;
  playing_ += 1;
  BeginStep();
}

void TutorialManager::BeginStep() {
  if (playing_ >= kStepCount) {
    goal_.reset();
    SetArrow(std::nullopt);
    // Set before DestroySelf, so that any later Update returns at once.
    finished_ = true;
    ports_.DestroySelf();
    return;
  }
  script_.Load(PlayStep(playing_));
}

// Brings a group back without the camera tour: a bought one at full scale, an unbought one with
// the same bleep as when its step first shows it.
void TutorialManager::Activate(const Target& group) {
  const bool bought = ports_.HasBeenActivated(group);
  ports_.ShowGroup(group);
  if (bought) {
    ports_.SetFacilityScaleOne(group);
  } else {
    ports_.PlayBleep(group);
  }
}

// Repeats only the lasting effects of a finished step, with no waits, camera moves or arrow. A
// lasting effect added to PlayStep needs its counterpart here, or it is lost after a restart.
void TutorialManager::Restore(int level) {
  switch (level) {
    case 2:
      ports_.AllowCustomers();
      Activate({TargetKind::Tree, 0});
      return;
    case 3:
      ports_.BeginInterstitialAds();
      return;
    case 7:
      ports_.ShowPodium();
      ports_.BeginBoosters();
      return;
    case 8:
      ports_.RaiseHRAvailable();
      return;
    case 9:
    case 16:
      return;
    case 14:
      ports_.Cashier();
      return;
    default:
      if (auto row = GoalOf(level)) Activate(row->group);
      return;
  }
}

// Only goal_ changes at once; the operations touch the game later, when script_ runs them. They
// capture `this`, so the list must not outlive the manager. The order of the pushes is the order
// of play.
std::vector<Op> TutorialManager::PlayStep(int level) {
  std::vector<Op> ops;
  goal_.reset();
  switch (level) {
    case 2: {
      const Target tree{TargetKind::Tree, 0};
      goal_ = tree;
      // Input stays off while waiting for the first customer; the glimpse inside AppendGoal turns
      // it on again.
      ops.push_back(Do([this] {
        ports_.Input(false);
        ports_.UIStopper(true);
        ports_.AllowCustomers();
      }));
      ops.push_back(WaitUntil([this] { return ports_.FirstCustomerOut(); }));
      ops.push_back(Do([this] {
        ports_.ShiftCamera({TargetKind::FirstCustomer, 0}, kCameraSeconds);
      }));
      ops.push_back(WaitSeconds(kAfterStep));
      AppendGoal(ops, tree, nullptr, PriceType::Comissionaire);
      return ops;
    }
    case 3:
      goal_ = Target{TargetKind::CounterTable, 0};
      AppendFirstSale(ops);
      ops.push_back(Do([this] { ports_.BeginInterstitialAds(); }));
      AppendLevelUp(ops);
      return ops;
    case 7: {
      const Target podium{TargetKind::Podium, 0};
      goal_ = podium;
      AppendGlimpse(ops, podium, [this] { ports_.ShowPodium(); });
      ops.push_back(Do([this, podium] { SetArrow(podium); }));
      ops.push_back(WaitUntil([this] { return ports_.SuperWorkerIntroduced(); }));
      ops.push_back(Do([this] {
        SetArrow(std::nullopt);
        ports_.BeginBoosters();
      }));
      AppendGlimpse(ops, {TargetKind::SuperWorker, 0}, nullptr);
      AppendLevelUp(ops);
      return ops;
    }
    case 8:
      goal_ = Target{TargetKind::WorkerUpgrades, 0};
      ops.push_back(Do([this] {
        ports_.RaiseHRAvailable();
        // Stays set until AppendWorkerHire clears it along with the level change.
        workerTutorial_ = true;
      }));
      AppendGlimpse(ops, {TargetKind::WorkerUpgrades, 0}, nullptr);
      AppendWorkerHire(ops, [this] { return ports_.Workers() >= 1; });
      return ops;
    case 9:
      goal_ = Target{TargetKind::PlayerUpgrades, 0};
      AppendPlayerUpgrades(ops);
      return ops;
    case 14:
      goal_ = Target{TargetKind::Cashier, 0};
      AppendGoal(
          ops, *goal_, [this] { ports_.Cashier(); }, PriceType::CashierHirer);
      return ops;
    case 16:
      goal_ = Target{TargetKind::WorkerUpgrades, 0};
      ops.push_back(Do([this] { workerTutorial_ = true; }));
      AppendWorkerHire(ops, [this] { return ports_.Workers() != 1; });
      return ops;
    default:
      if (auto row = GoalOf(level)) {
        goal_ = row->group;
        AppendGoal(ops, row->group, nullptr, row->price);
      }
      return ops;
  }
}

void TutorialManager::AppendGlimpse(std::vector<Op>& ops, Target target,
                                    std::function<void()> activation) {
  // Waits for open UI to close before the camera moves away.
  ops.push_back(WaitWhile([this] { return ports_.UIActive(); }));
  ops.push_back(Do([this, target] {
    ports_.Input(false);
    ports_.UIStopper(true);
    ports_.ShiftCamera(target, kCameraSeconds);
  }));
  ops.push_back(WaitSeconds(kCameraSeconds));
  ops.push_back(WaitSeconds(kAfterArrival));
  if (activation) ops.push_back(Do(std::move(activation)));
  ops.push_back(WaitSeconds(kAfterActivation));
  ops.push_back(Do([this] { ports_.ShiftCamera({TargetKind::Player, 0}, kCameraSeconds); }));
  ops.push_back(WaitSeconds(kCameraSeconds));
  ops.push_back(Do([this] {
    ports_.Input(true);
    ports_.UIStopper(false);
  }));
}

void TutorialManager::AppendGoal(std::vector<Op>& ops, Target group,
                                 std::function<void()> activation, PriceType type) {
  // Without an activation of its own, the goal shows its group and plays the bleep while the
  // camera is there.
  if (!activation) {
    activation = [this, group] {
      ports_.ShowGroup(group);
      ports_.PlayBleep(group);
    };
  }
  AppendGlimpse(ops, group, std::move(activation));
  // Checked again on each pass, so the arrow follows the cash: at a price of 100 it is absent at
  // 80, appears at 100 and goes if the money is spent elsewhere. A missing price counts as not
  // affordable.
  ops.push_back(RepeatUntil([this, group] { return ports_.HasBeenActivated(group); },
                            [this, group, type] {
                              const auto price = ports_.PriceRequired(group, type);
                              ArrowWhile(group, price && ports_.Cash() >= *price);
                            }));
  // The purchase can end the loop with the arrow still showing.
  ops.push_back(Do([this] { SetArrow(std::nullopt); }));
  AppendLevelUp(ops);
}

void TutorialManager::AppendFirstSale(std::vector<Op>& ops) {
  // A bare operation: false keeps it running, true ends it. Until a customer is available it
  // guides the player by load: below 1 percent to the tree, otherwise to the stall.
  ops.push_back([this](float) {
    if (ports_.CustomerAvailable()) {
      SetArrow(Target{TargetKind::CounterTable, 0});
      return true;
    }
    const bool empty = ports_.PlayerFillPercentage() < kEmptyStack;
    SetArrow(Target{empty ? TargetKind::Tree : TargetKind::AppleStall, 0});
    return false;
  });
  // The customer no longer being available is taken as the end of the sale.
  ops.push_back(WaitWhile([this] { return ports_.CustomerAvailable(); }));
  ops.push_back(Do([this] { SetArrow(std::nullopt); }));
}

void TutorialManager::AppendWorkerHire(std::vector<Op>& ops, std::function<bool()> hired) {
  const Target spot{TargetKind::WorkerUpgrades, 0};
  ops.push_back(RepeatUntil(
      std::move(hired), [this, spot] { ArrowWhile(spot, ports_.Cash() >= ports_.WorkerPrice()); }));
  // Progress is stored only after the panel closes, so the next step cannot start behind it.
  ops.push_back(WaitWhile([this] { return ports_.WorkerPanelOpen(); }));
  ops.push_back(Do([this] { SetArrow(std::nullopt); }));
  // Does the work of AppendLevelUp itself so that workerTutorial_ falls in the same operation as
  // the level rises.
  ops.push_back(Do([this] {
    level_ += 1;
    ports_.StoreLevel(level_);
    workerTutorial_ = false;
  }));
  ops.push_back(WaitSeconds(kAfterStep));
}

void TutorialManager::AppendPlayerUpgrades(std::vector<Op>& ops) {
  const Target spot{TargetKind::PlayerUpgrades, 0};
  ops.push_back(RepeatUntil(
      [this] { return ports_.CapacityLevel() >= 1 && ports_.SpeedLevel() >= 1; },
      [this, spot] {
        // Enough for the cheaper upgrade is enough for the arrow: with prices 50 and 80 it appears
        // at 50.
        ArrowWhile(spot, ports_.Cash() >= std::min(ports_.SpeedPrice(), ports_.CapacityPrice()));
      }));
  ops.push_back(Do([this] { SetArrow(std::nullopt); }));
  AppendLevelUp(ops);
}

void TutorialManager::AppendLevelUp(std::vector<Op>& ops) {
  ops.push_back(Do([this] {
    // Stored before the pause, so that leaving during the pause does not repeat the step.
    level_ += 1;
    ports_.StoreLevel(level_);
  }));
  ops.push_back(WaitSeconds(kAfterStep));
}

void TutorialManager::SetArrow(std::optional<Target> target) {
  // Callers set the arrow on every pass; only a real change reaches the port.
  if (arrow_ == target) return;
  arrow_ = target;
  ports_.SetArrowTarget(target);
}

void TutorialManager::ArrowWhile(const Target& target, bool affordable) {
  if (affordable && arrow_ != target) SetArrow(target);
  // Removes the arrow only if it points at this target; one pointing elsewhere stays.
  if (!affordable && arrow_ == target) SetArrow(std::nullopt);
}

}  // namespace tutorial
