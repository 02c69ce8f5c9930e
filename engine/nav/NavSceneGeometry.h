#pragma once
// Gathers navigation geometry from the active NavSurface and NavObstacle components of a world.
#include "engine/nav/NavGeometry.h"

namespace engine {

class World;

// Components with unusable values are left out with a warning that names the object and field.
void CollectNavGeometry(const World& world, NavGeometry& out);

}  // namespace engine
