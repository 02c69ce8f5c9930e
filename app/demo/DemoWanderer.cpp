/*
 * Sends a navigation agent to random mesh points in an endless routine that Start sets going. It
 * ends when the agent is gone or the world has no navigation system.
 */
#include "app/demo/DemoWanderer.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace demo {

void DemoWanderer::Start() {
  StartRoutine(Wander(), "wander");
}

// The agent is held weakly: it may be destroyed on its own while this object lives on.
engine::Routine DemoWanderer::Wander() {
  const engine::Ref<engine::NavAgent> agent = GetComponent<engine::NavAgent>();
  while (agent) {
    auto* nav = world().Get<engine::NavSystem>();
    if (!nav) co_return;
    engine::NavPoint goal;
    // If no point is found, the old destination stays and the round goes on.
    if (nav->mesh().RandomPoint(random(), goal)) agent->SetDestination(goal.position);
    co_await engine::NextFrame();
    // Capturing by reference works because agent lives in the coroutine's frame across each wait.
    // A destroyed agent ends the wait too, and a pending path never counts as arrival.
    auto arrived = [&agent] {
      return !agent ||
             (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance());
    };
    co_await engine::WaitUntil(arrived);
    co_await engine::WaitForSeconds(pause);
  }
}

}  // namespace demo

ORCHARD_REFLECT_NAMED(demo::DemoWanderer, "DemoWanderer") {
  r.Field("pause", &demo::DemoWanderer::pause);
}
