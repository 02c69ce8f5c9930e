#include "app/demo/DemoWanderer.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"

namespace demo {

void DemoWanderer::Start() {
  StartRoutine(Wander(), "wander");
}

engine::Routine DemoWanderer::Wander() {
  auto* agent = GetComponent<engine::NavAgent>();
  auto* nav = world().Get<engine::NavSystem>();
  if (!agent || !nav) co_return;
  for (;;) {
    engine::NavPoint goal;
    if (nav->mesh().RandomPoint(random(), goal)) agent->SetDestination(goal.position);
    co_await engine::NextFrame();
    co_await engine::WaitUntil([agent] {
      return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance();
    });
    co_await engine::WaitForSeconds(pause);
  }
}

}  // namespace demo

ORCHARD_REFLECT_NAMED(demo::DemoWanderer, "DemoWanderer") {
  r.Field("pause", &demo::DemoWanderer::pause);
}
