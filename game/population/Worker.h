#pragma once
// A hired carrier: asks its town's actor manager for refill jobs, gathers the goods from a
// provider that holds them, delivers them to the facility that asked, and asks again. The super
// worker is the same class started with a work time: once that has run out it finishes its job,
// walks home to the podium and is removed. Links with facilities by distance, not by contact.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/nav/NavAgent.h"
#include "game/estates/RealEstateManager.h"
#include "game/goods/Actor.h"
#include "game/population/WorkerInfo.h"
#include "game/population/WorkerLevel.h"
#include "game/population/WorkerState.h"

class ActorManager;

class Worker : public Actor {
 public:
  using Task = RealEstateManager::RefillTask;  // the facility to refill, its providers

  static constexpr float kLinkDistance = 2.0f;  // a target closer than this is reached
  static constexpr float kHomeDistance = 1.0f;  // the resigning super worker is home

  // ---- scene fields ----
  engine::Ref<engine::NavAgent> pathAgent;
  engine::Ref<engine::Animator> animator;       // float "speed"
  float delayBetweenContinuousRequests = 1.0f;  // seconds between two asks without a job
  engine::Event<float> superWorkerDuration;     // work time left, 1 to 0, every counting frame

  // ---- state ----
  engine::Ref<ActorManager> actorManager;
  engine::Ref<RealEstate> targetRealEstate;
  WorkerState workerState = WorkerState::Idle;
  ItemType currentItemType = ItemType::Apple_Fruit;
  float workDuration = -1;  // seconds left; -1 for a regular worker
  float totalDuration = -1;
  Task task;

  // Takes the manager and the work time and starts the job loop from Idle. A worker started
  // again first leaves its job: the facility it had chosen, and the job itself goes back to the
  // refill list.
  void Init(WorkerInfo info);
  // Agent motion, transfer timing and stack size; unusable values are replaced (logged).
  void Train(WorkerLevel level);
  bool AllDone() const { return workerState == WorkerState::Resign; }

  engine::Animator* Anim() override { return animator.get(); }
  // Links come from arriving, so contacts change nothing.
  void Reached(RealEstate* realEstate) override { (void)realEstate; }
  void Left(RealEstate* realEstate) override { (void)realEstate; }
  void TaskComplete() override;
  void DemandProduct() override;
  void DropTask() override { TaskComplete(); }

  void Awake() override;
  // A started worker that was switched off and on again leaves its job and starts over.
  void OnEnable() override;
  // Replaces the stack's per-frame check: walking pose, graphics rest pose, the work clock.
  void Update() override;

 private:
  // Sets the state and starts the job routine that takes its one decision.
  void ChangeState(WorkerState state);
  engine::Routine StartOver();
  engine::Routine IdleJob();
  engine::Routine GatherJob();
  engine::Routine DeliverJob();
  engine::Routine ResignJob();
  engine::Routine GoToTarget();

  // Takes a job from the manager when one can be served, giving back one that cannot.
  bool TakeJob();
  bool TakeExtraDestination();
  void PrepareToGather(ItemType type);
  RealEstate* PickProvider();
  bool AnyProviderStock() const;
  bool Carrying() { return FillPercentage() > 1; }
  bool LinkRunning();
  bool Near(const glm::vec3& point, float distance) const;
  void WalkTo(const glm::vec3& point);
  // Ends the link with the target (which also leaves its crowd).
  void ConcludeTarget();
  // Leaves the target chosen but not yet linked, or linked, before starting over.
  void ReleaseTarget();
  // ReleaseTarget, and an unfinished job goes back to the refill list.
  void LeaveJob();
  void LoseTarget();
  void GiveBackTask();

  engine::RoutineHandle job_;
  std::vector<RealEstate*> picks_;       // scratch of PickProvider, kept for its storage
  engine::Ref<RealEstate> extraEstate_;  // scratch of TakeExtraDestination
  engine::Ref<RealEstate> approached_;   // the target whose crowd this worker joined
  bool linked_ = false;                  // approached_ has a link open with this worker
  glm::vec3 home_{0.0f};
  bool reportedNoManager_ = false;
};
