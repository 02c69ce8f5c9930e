/*
 * Sets a worker up, runs its work clock and handles its leaving of facilities, while the job
 * routines started by ChangeState take the decisions. Facilities report back through TaskComplete
 * and DemandProduct, which first end the link and then choose the next state. The approached
 * facility and the linked flag record what must be undone when a job is abandoned, by a new Init
 * or by StartOver.
 */
#include "game/population/Worker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/population/ActorManager.h"

ORCHARD_REFLECT(Worker) {
  r.Base<Actor>();
  r.Field("pathAgent", &Worker::pathAgent);
  r.Field("animator", &Worker::animator);
  r.Field("delayBetweenContinuousRequests", &Worker::delayBetweenContinuousRequests);
  r.Field("superWorkerDuration", &Worker::superWorkerDuration);
  r.Field("actorManager", &Worker::actorManager);
  r.Field("workerState", &Worker::workerState);
  r.Field("workDuration", &Worker::workDuration);
  r.Field("totalDuration", &Worker::totalDuration);
  r.Method("Init", &Worker::Init);
  r.Method("Train", &Worker::Train);
}

// A worker set up wrongly in its template would stand still without a word; say what is missing.
void Worker::Awake() {
  const std::string where = "Worker '" + gameObject().Path() + "'";
  if (!CompareTag(WORKER)) {
    engine::Log::Warning(where + " is tagged \"" + tag() +
                         "\"; facilities and the gate treat only \"Worker\" as a worker");
  }
  if (!InventorySlots()) engine::Log::Error(where + " has no \"Inventory\" child to carry in");
  if (!pathAgent) engine::Log::Warning(where + " has no pathAgent; it cannot walk to its jobs");
  if (!std::isfinite(delayBetweenContinuousRequests) || delayBetweenContinuousRequests < 0) {
    engine::Log::Error(where + ": delayBetweenContinuousRequests " +
                       std::to_string(delayBetweenContinuousRequests) +
                       " is not a number of seconds; using 1");
    delayBetweenContinuousRequests = 1;
  }
}

// Deactivation stopped the job routine (and left any link open); without this the worker would
// stand still for good. The agent after it on the object is enabled only after this call.
void Worker::OnEnable() {
  // Without a manager Init has not given the worker a job loop to resume, and a routine still
  // running must not be joined by a second one.
  if (!actorManager || job_.running()) return;
  job_ = StartRoutine(StartOver(), "Worker.StartOver");
}

void Worker::Update() {
  if (animator && pathAgent) animator->SetFloat(animatorSpeed, glm::length(pathAgent->velocity()));
  AdjustGFx();
  if (workDuration > 0) {
    // Held at exactly 0 because IdleJob compares with == 0 to resign: 0.01 left and a 0.016 frame
    // give 0, not a negative value that would pass for a regular worker. The -1 of a regular
    // worker never enters this branch.
    workDuration = std::max(0.0f, workDuration - time().deltaTime());
    superWorkerDuration.Invoke(totalDuration > 0 ? workDuration / totalDuration : 0.0f);
  }
}

void Worker::Init(WorkerInfo info) {
  // Must come before the manager is replaced, since an unfinished job is returned through the
  // manager held at that moment.
  LeaveJob();
  actorManager = info.actorManager;
  if (!std::isfinite(info.workDuration)) {
    engine::Log::Error("Worker '" + gameObject().Path() +
                       "': work time is not a number; it works as a regular worker");
    info.workDuration = -1;
  }
  workDuration = totalDuration = info.workDuration;
  reportedNoManager_ = false;
  ChangeState(WorkerState::Idle);
}

void Worker::Train(WorkerLevel level) {
  // Corrects this call's own copy of the level before any value is used; the caller's record stays
  // as it was.
  MakeUsable(level, "Worker '" + gameObject().Path() + "' trained with");
  if (pathAgent) {
    pathAgent->SetSpeed(level.movingSpeed);
    pathAgent->SetAngularSpeed(level.turningSpeed);
    pathAgent->SetAcceleration(level.acceleration);
  }
  fetchDuration = level.fetchDuration;
  fetchPerSecond = level.fetchFrequency;
  releaseDuration = level.releaseDuration;
  releasePerSecond = level.releaseFrequency;
  AdjustCapacity(level.capacity);
}

// ---- what facilities report ---------------------------------------------------------------

void Worker::TaskComplete() {
  ConcludeTarget();
  // A finished gathering leads to delivery; from any other state the worker goes back to asking
  // for a job.
  ChangeState(workerState == WorkerState::Gather ? WorkerState::Deliver : WorkerState::Idle);
}

// The provider ran dry: another one with stock, or off with the part load.
void Worker::DemandProduct() {
  ConcludeTarget();
  ChangeState(AnyProviderStock() ? WorkerState::Gather : WorkerState::Deliver);
}

// ---- targets --------------------------------------------------------------------------------

void Worker::ConcludeTarget() {
  RealEstate* target = targetRealEstate.get();
  // The marks are cleared along with the link, so a later ReleaseTarget does not leave the same
  // crowd a second time.
  if (target && target == approached_.get()) {
    approached_.reset();
    linked_ = false;
  }
  if (target) target->ConcludeLink(*this);
}

void Worker::LeaveJob() {
  ReleaseTarget();
  // The state must still be the old one here. After a delivery the worker is Idle while the task
  // still names the served facility, and returning that one would list it for a refill again.
  if (workerState == WorkerState::Gather || workerState == WorkerState::Deliver) GiveBackTask();
  task.first.reset();
  task.second.clear();
}

void Worker::ReleaseTarget() {
  RealEstate* chosen = approached_.get();
  const bool linked = std::exchange(linked_, false);
  approached_.reset();
  if (!chosen) return;
  // Ending a link also leaves the crowd. A worker still on its way has only joined the crowd
  // through Approach, so its place is taken off by hand, for instance from 3 to 2.
  if (linked) {
    chosen->ConcludeLink(*this);
  } else {
    chosen->SetCrowd(chosen->Crowd() - 1);
  }
}

// Ground distance: a facility's pivot or a raised podium must not keep a worker waiting.
bool Worker::Near(const glm::vec3& point, float distance) const {
  const glm::vec3 here = transform().position();
  const float dx = here.x - point.x;
  const float dz = here.z - point.z;
  // Comparing squares avoids a root: with distance 2, offsets of 1 and 1.5 give 3.25 < 4, which is
  // near. Exactly 2 away is not.
  return dx * dx + dz * dz < distance * distance;
}

void Worker::WalkTo(const glm::vec3& point) {
  if (pathAgent) pathAgent->SetDestination(point);
}

bool Worker::LinkRunning() {
  RealEstate* target = targetRealEstate.get();
  // The gather and deliver routines wait for this to turn false before walking, so a link still
  // open with the target ends first.
  return target && target->InspectLink(*this);
}
