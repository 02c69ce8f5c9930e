#pragma once
// What a worker is started with: its manager and its work time.
#include "engine/core/Ref.h"

class ActorManager;

struct WorkerInfo {
  engine::Ref<ActorManager> actorManager;
  float workDuration = -1;  // seconds; -1 for a regular worker, who never resigns

  WorkerInfo() = default;
  WorkerInfo(ActorManager* manager, float duration)
      : actorManager(manager), workDuration(duration) {}
};
