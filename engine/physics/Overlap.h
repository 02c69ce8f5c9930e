#pragma once
// Whether two world shapes overlap. Touching counts: a placement that touches a volume is not
// free, and a trigger touched edge to edge is entered.
#include "engine/physics/WorldShape.h"

namespace engine {

bool ShapesOverlap(const WorldShape& p, const WorldShape& q);

}  // namespace engine
