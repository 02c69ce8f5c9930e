/*
 * Lists the obstacle's fields for reflection and tells the world's NavSystem when it is switched
 * on or off.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

ORCHARD_REFLECT(NavObstacle) {
  r.Field("shape", &NavObstacle::shape)
      .Field("center", &NavObstacle::center)
      .Field("size", &NavObstacle::size)
      .Field("radius", &NavObstacle::radius)
      .Field("height", &NavObstacle::height);
}

void NavObstacle::OnEnable() {
  world().GetOrEmplace<NavSystem>().ObstacleChanged(*this);
}

// Get may return null here, and then there is nothing to update; disabling does not create a
// system.
void NavObstacle::OnDisable() {
  if (NavSystem* nav = world().Get<NavSystem>()) nav->ObstacleChanged(*this);
}

}  // namespace engine
