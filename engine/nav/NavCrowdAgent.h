#pragma once
// The state of one crowd agent. The crowd owns it; bindings read it through NavCrowd::Find
// and change it only through the crowd.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "engine/nav/NavTypes.h"

namespace engine {

struct NavAgentParams {
  float radius = 0.5f;          // for keeping apart; the mesh is eroded by the build's agent radius
  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second, for the facing
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  bool autoBraking = true;  // slow down so as to stop at the goal
};

// A slot in the crowd; the generation tells a reused slot from the agent that had it before.
struct NavAgentId {
  std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t generation = 0;
  bool valid() const { return index != std::numeric_limits<std::uint32_t>::max(); }
  friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

// The state of one crowd agent, kept small: the crowd walks every agent every step, and a
// thousand of them should stay in the core's cache. Fields used on every step come first.
struct NavCrowdAgent {
  static constexpr int kMaxCorners = 24;

  bool alive = false;
  bool placed = false;       // on the current mesh
  bool walking = false;      // following its path this step
  bool settling = false;     // at rest but may overlap others; resolved on its steering ticks
  bool moved = false;        // position or facing changed since the binding last read it
  bool againstWall = false;  // the last check clamped it: checked every step until clear
  bool truncated = false;    // the corners stop short of the goal; plan again at the last one
  bool arrived = false;      // reached the end of its path
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float yaw = 0.0f;  // degrees about +Y; 0 faces +Z
  NavAgentParams params;

  // ---- the crowd's working state ----
  float steerTimer = 0.0f;
  float replanCooldown = 0.0f;
  float desiredSpeed = 0.0f;  // the speed asked for in the last step, braking included
  float remainingDistance = std::numeric_limits<float>::infinity();
  int cornerCount = 0;
  int cornerIndex = 0;
  glm::vec3 corner{0.0f};         // the corner walked toward (the path's corner at cornerIndex)
  glm::vec3 lastCorner{0.0f};     // the one before it (the first corner while walking to it)
  float cornerTail = 0.0f;        // path length from `corner` to the last corner
  glm::vec2 facedVelocity{0.0f};  // the heading the facing last settled on, as a unit vector
  glm::vec3 separation{0.0f};     // push away from neighbours, refreshed when steering
  std::uint32_t poly = 0;         // polygon under `validPosition`
  std::uint32_t flatPoly = 0;     // a polygon known to be level, at `flatHeight` (0: none)
  float flatHeight = 0.0f;
  glm::vec3 validPosition{0.0f};  // last position checked against the mesh
  float stallTimer = 0.0f;
  float lastRemaining = 0.0f;
  int settleTicks = 0;  // steering ticks of settling left before it gives up
  std::uint32_t generation = 0;

  glm::vec3 destination{0.0f};
  bool hasDestination = false;
  bool hasPath = false;
  bool pathPending = false;
  bool stopped = false;
  NavPathStatus pathStatus = NavPathStatus::Invalid;
};

// An agent's path corners, apart from the agent: read only when a corner is passed or a path
// arrives.
struct NavCrowdPath {
  std::array<glm::vec3, NavCrowdAgent::kMaxCorners> corners{};
  std::array<float, NavCrowdAgent::kMaxCorners> tail{};  // path length from each corner to the last
};

}  // namespace engine
