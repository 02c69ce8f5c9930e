#pragma once
// The scripted introduction of the first town and the routine that restores its unlocked layout:
// every step below the stored level is restored at once, the current one is played on the frame
// clock, and the level rises by one when its goal is reached. After the last step it asks for its
// own scene object to go.
#include <optional>

#include "game/tutorial/TutorialPorts.h"
#include "game/tutorial/TutorialScript.h"

namespace tutorial {

inline constexpr int kStepCount = 31;  // levels 0 to 30

class TutorialManager {
 public:
  // The ports belong to the owner of this manager and outlive it.
  explicit TutorialManager(TutorialPorts& ports) : ports_(ports) {}

  // Reads the stored level, restores the steps below it and starts the current one.
  void Start();
  void Update(float dt);

  int Level() const { return level_; }
  bool Finished() const { return finished_; }
  // True during the worker-hiring steps; the workers panel shows no interstitial then.
  bool WorkerTutorial() const { return workerTutorial_; }
  // The group or spot the current step waits for, if it has one.
  std::optional<Target> CurrentGoal() const { return goal_; }
  std::optional<Target> ArrowTarget() const { return arrow_; }

 private:
  void Restore(int level);
  void Activate(const Target& group);
  void BeginStep();
  std::vector<Op> PlayStep(int level);

  // Composite operations.
  void AppendGlimpse(std::vector<Op>& ops, Target target, std::function<void()> activation);
  void AppendGoal(std::vector<Op>& ops, Target group, std::function<void()> activation,
                  PriceType type);
  void AppendFirstSale(std::vector<Op>& ops);
  void AppendWorkerHire(std::vector<Op>& ops, std::function<bool()> hired);
  void AppendPlayerUpgrades(std::vector<Op>& ops);
  void AppendLevelUp(std::vector<Op>& ops);
  void SetArrow(std::optional<Target> target);
  // Arrow on `target` while `affordable`, off it otherwise.
  void ArrowWhile(const Target& target, bool affordable);

  TutorialPorts& ports_;
  TutorialScript script_;
  int level_ = 0;
  int playing_ = 0;  // the step being played
  bool started_ = false;
  bool finished_ = false;
  bool workerTutorial_ = false;
  std::optional<Target> goal_;
  std::optional<Target> arrow_;
};

}  // namespace tutorial
