// The worker's job loop: every change of state starts a routine that takes one decision.
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Worker.h"

void Worker::ChangeState(WorkerState state) {
  workerState = state;
  // The routine that called this (if any) finishes its step and ends; only one runs.
  job_.Stop();
  switch (state) {
    case WorkerState::Idle:
      job_ = StartRoutine(IdleJob(), "Worker.Idle");
      break;
    case WorkerState::Gather:
      job_ = StartRoutine(GatherJob(), "Worker.Gather");
      break;
    case WorkerState::Deliver:
      job_ = StartRoutine(DeliverJob(), "Worker.Deliver");
      break;
    case WorkerState::Resign:
      job_ = StartRoutine(ResignJob(), "Worker.Resign");
      break;
  }
}

engine::Routine Worker::StartOver() {
  co_await engine::NextFrame();
  LeaveJob();
  ChangeState(WorkerState::Idle);
}

engine::Routine Worker::IdleJob() {
  if (workDuration == 0) {
    ChangeState(WorkerState::Resign);
    co_return;
  }
  // Goods still carried go to another facility of their kind that waits for a refill.
  if (Carrying() && TakeExtraDestination()) {
    ChangeState(WorkerState::Deliver);
    co_return;
  }
  while (!TakeJob()) {
    co_await engine::WaitForSeconds(delayBetweenContinuousRequests);
    // A super worker whose time ran out while it had nothing to do goes home now.
    if (workDuration == 0) {
      ChangeState(WorkerState::Resign);
      co_return;
    }
  }
}

bool Worker::TakeExtraDestination() {
  if (!actorManager || !actorManager->ExtraDestinationAvailable(currentItemType, extraEstate_)) {
    return false;
  }
  task.first = extraEstate_;
  task.second.clear();
  extraEstate_.reset();
  return true;
}

bool Worker::TakeJob() {
  if (!actorManager) {
    if (!std::exchange(reportedNoManager_, true)) {
      engine::Log::Error("Worker '" + gameObject().Path() +
                         "' has no actor manager to ask for jobs; it waits for Init");
    }
    return false;
  }
  actorManager->RequestTask(task);
  RealEstate* facility = task.first.get();
  if (facility && AnyProviderStock()) {
    if (Carrying() && facility->ItemType() == currentItemType) {
      ChangeState(WorkerState::Deliver);  // what is carried goes first
    } else {
      PrepareToGather(facility->ItemType());
      ChangeState(WorkerState::Gather);
    }
    return true;
  }
  // Nothing to pick up yet: the facility goes back on the refill list, so it is not lost.
  if (facility) actorManager->ReturnTask(facility);
  task.first.reset();
  return false;
}

// A load of another kind goes back to the pool before the new kind is gathered.
void Worker::PrepareToGather(ItemType type) {
  ClearInventory();
  Arms(false);
  currentItemType = type;
  AdjustInventoryPositions(ItemManager::instance ? ItemManager::instance->GetHeight(type) : 0.0f);
}

bool Worker::AnyProviderStock() const {
  for (const auto& provider : task.second) {
    if (provider && provider->FillPercentage() > 0) return true;
  }
  return false;
}

// The least crowded (then nearest) provider among those with stock, or among all of them.
RealEstate* Worker::PickProvider() {
  picks_.clear();
  for (const auto& provider : task.second) {
    if (provider && provider->FillPercentage() > 0) picks_.push_back(provider.get());
  }
  if (picks_.empty()) {
    for (const auto& provider : task.second) {
      if (provider) picks_.push_back(provider.get());
    }
  }
  RealEstate* best = picks_.empty() ? nullptr : BestAvailableEstate(picks_);
  picks_.clear();
  return best;
}

engine::Routine Worker::GatherJob() {
  targetRealEstate = PickProvider();
  if (!targetRealEstate) {
    GiveBackTask();
    LoseTarget();
    co_return;
  }
  co_await engine::WaitWhile([this] { return LinkRunning(); });
  co_await GoToTarget();
}

engine::Routine Worker::DeliverJob() {
  targetRealEstate = task.first;
  co_await engine::WaitWhile([this] { return LinkRunning(); });
  co_await GoToTarget();
}

engine::Routine Worker::GoToTarget() {
  RealEstate* target = targetRealEstate.get();
  if (!target) {
    if (workerState == WorkerState::Gather) GiveBackTask();
    LoseTarget();
    co_return;
  }
  target->Approach();
  approached_ = target;
  WalkTo(target->transform().position());
  // At least one frame, even when the worker already stands there: a transfer's first step may
  // report back at once, and the next decision must not link again inside the same call.
  co_await engine::NextFrame();
  co_await engine::WaitUntil([this] {
    return !targetRealEstate || Near(targetRealEstate->transform().position(), kLinkDistance);
  });
  target = targetRealEstate.get();
  if (!target) {
    if (workerState == WorkerState::Gather) GiveBackTask();
    LoseTarget();
    co_return;
  }
  linked_ = true;
  target->InitiateLink(*this);  // its first step may already report back and move on
}

void Worker::GiveBackTask() {
  if (actorManager && task.first) actorManager->ReturnTask(task.first.get());
}

// The facility went away (bought back, destroyed): start over from Idle with what is carried.
void Worker::LoseTarget() {
  engine::Log::Warning("Worker '" + gameObject().Path() +
                       "': the facility it was headed for is gone; it asks for another job");
  approached_.reset();
  linked_ = false;
  ChangeState(WorkerState::Idle);
}

engine::Routine Worker::ResignJob() {
  ClearInventory();
  Arms(false);
  home_ = actorManager ? actorManager->SuperWorkerQuarters() : transform().position();
  WalkTo(home_);
  co_await engine::WaitUntil([this] { return Near(home_, kHomeDistance); });
  if (actorManager) {
    actorManager->SuperWorkerReturns(this);
  } else {
    engine::Log::Warning("Worker '" + gameObject().Path() +
                         "' resigned without an actor manager; it removes itself");
    Destroy(&gameObject());
  }
}
