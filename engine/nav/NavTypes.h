#pragma once
// Area ids and polygon flags shared by the mesh builder, the queries and the crowd, and the
// small value types the navigation API hands out.
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

// Area ids stored on navigation polygons. 0 is Recast's "not walkable".
enum class NavArea : std::uint8_t { None = 0, Ground = 1 };

// Polygon flags. The query filter admits only polygons that carry one of its include flags, so
// every walkable area must map to a non-zero flag.
enum class NavPolyFlag : std::uint16_t { Walk = 0x0001 };

constexpr std::uint16_t ToBits(NavPolyFlag f) {
  return static_cast<std::uint16_t>(f);
}
constexpr std::uint16_t FlagsForArea(NavArea area) {
  return area == NavArea::Ground ? ToBits(NavPolyFlag::Walk) : 0;
}

// How far a path gets: to the goal, to the closest reachable point, or nowhere.
enum class NavPathStatus { Invalid = 0, Partial = 1, Complete = 2 };

// A point on the mesh together with the polygon it lies on (0 when none).
struct NavPoint {
  glm::vec3 position{0.0f};
  std::uint32_t poly = 0;
  bool valid() const { return poly != 0; }
};

}  // namespace engine
