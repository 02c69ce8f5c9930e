#pragma once
// The collision-aware mover of walking characters: `Move(displacement)` once a frame slides the
// object along solid colliders and never lets it sink below the ground plane. Its volume is an
// upright capsule; it is not a collider itself (give the object a trigger for contacts).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/WorldShape.h"

namespace engine {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
inline bool Has(CollisionFlags flags, CollisionFlags f) {
  return (std::uint8_t(flags) & std::uint8_t(f)) != 0;
}

class CharacterMover : public Component {
 public:
  glm::vec3 center{0.0f};  // local offset of the capsule's middle from the object's origin
  float radius = 0.5f;
  float height = 2.0f;
  float skinWidth = 0.08f;  // how close above the ground still counts as standing on it

  // Moves by `displacement`, stopping at solid colliders and sliding along them. A disabled
  // mover ignores moves. Returns where it was touched.
  CollisionFlags Move(const glm::vec3& displacement);

  // Touched something below during the last move, or rests on the ground plane.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  glm::vec3 velocity() const { return velocity_; }
  // The capsule with the object at `position`.
  WorldShape CapsuleAt(const glm::vec3& position) const;

 private:
  float Bottom(const glm::vec3& position) const;
  glm::vec3 Slide(glm::vec3 position, const glm::vec3& delta);
  void Resolve(glm::vec3& position);
  glm::vec3 KeepAboveGround(glm::vec3 position, const glm::vec3& start, float ground);

  std::vector<WorldShape> solids_;  // the solid shapes around the current move
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
  bool grounded_ = false;
};

}  // namespace engine
