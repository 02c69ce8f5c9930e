/*
 * Lists the surface's fields for reflection and marks the world's NavSystem dirty on enable, and
 * on disable if one exists.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

ORCHARD_REFLECT(NavSurface) {
  r.Field("center", &NavSurface::center).Field("size", &NavSurface::size);
}

void NavSurface::OnEnable() {
  world().GetOrEmplace<NavSystem>().MarkDirty();
}

void NavSurface::OnDisable() {
  if (NavSystem* nav = world().Get<NavSystem>()) nav->MarkDirty();
}

}  // namespace engine
