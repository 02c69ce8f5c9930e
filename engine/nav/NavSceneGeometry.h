#pragma once
// Gathers navigation geometry from the active NavSurface and NavObstacle components of a world.
#include "engine/nav/NavGeometry.h"

namespace engine {

class World;
class NavObstacle;

// Components with unusable values are left out with a warning that names the object and field.
void CollectNavGeometry(const World& world, NavGeometry& out);
// Adds one obstacle as it stands now; false (with the warning) when its values are unusable.
bool AddNavObstacle(const NavObstacle& obstacle, NavGeometry& out);

}  // namespace engine
