#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ORCHARD_REFLECT(CharacterMover) {
  r.Field("center", &CharacterMover::center);
  r.Field("radius", &CharacterMover::radius);
  r.Field("height", &CharacterMover::height);
  r.Field("skinWidth", &CharacterMover::skinWidth);
}

namespace {
constexpr float kGap = 1e-4f;      // left between a resolved mover and what it touched
constexpr int kResolvePasses = 4;  // enough for a corner of two or three walls
constexpr int kMaxSubsteps = 256;
constexpr float kFloorNormal = 0.7f;  // normals steeper than ~45 degrees are walls
}  // namespace

WorldShape CharacterMover::CapsuleAt(const glm::vec3& position) const {
  glm::vec3 scale = glm::abs(transform().lossyScale());
  float r = std::abs(radius) * std::max(scale.x, scale.z);
  float halfSegment = std::max(0.0f, std::abs(height) * scale.y * 0.5f - r);
  glm::vec3 middle = position + transform().rotation() * (center * scale);
  glm::vec3 up(0, halfSegment, 0);
  return WorldShape::Capsule(middle - up, middle + up, r);
}

float CharacterMover::Bottom(const glm::vec3& position) const {
  WorldShape c = CapsuleAt(position);
  return std::min(c.a.y, c.b.y) - c.radius;
}

CollisionFlags CharacterMover::Move(const glm::vec3& displacement) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  PhysicsWorld& physics = world().GetOrEmplace<PhysicsWorld>();
  const glm::vec3 start = transform().position();
  flags_ = CollisionFlags::None;

  float reach = std::max(skinWidth, 0.0f) + kGap;
  Bounds swept = CapsuleAt(start).bounds().Union(CapsuleAt(start + displacement).bounds());
  solids_.clear();
  physics.SolidsNear(swept.Expanded(reach), transform(), solids_);

  // Sideways first, then up or down, so walls and floors are resolved separately.
  glm::vec3 position = Slide(start, {displacement.x, 0, displacement.z});
  position = Slide(position, {0, displacement.y, 0});
  std::optional<float> ground = physics.groundHeight();
  if (ground) position = KeepAboveGround(position, start, *ground);

  transform().SetPosition(position);
  grounded_ = Has(flags_, CollisionFlags::Below) ||
              (ground && Bottom(position) <= *ground + std::max(skinWidth, 0.0f));
  float dt = time().deltaTime();
  velocity_ = dt > 0 ? (position - start) / dt : glm::vec3(0.0f);
  return flags_;
}

// Small steps (half the radius) keep the capsule's axis from ever passing a thin wall's middle,
// so resolving each step pushes back out on the side it came from.
glm::vec3 CharacterMover::Slide(glm::vec3 position, const glm::vec3& delta) {
  float length = glm::length(delta);
  if (length <= 0 || !std::isfinite(length)) return position;
  float stepLength = std::max(0.5f * CapsuleAt(position).radius, 1e-3f);
  int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSubsteps);
  glm::vec3 step = delta / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    position += step;
    Resolve(position);
  }
  return position;
}

void CharacterMover::Resolve(glm::vec3& position) {
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    bool pushed = false;
    for (const WorldShape& solid : solids_) {
      std::optional<Push> push = PushOutOf(CapsuleAt(position), solid);
      if (!push) continue;
      position += push->normal * (push->depth + kGap);
      pushed = true;
      if (push->normal.y > kFloorNormal) {
        flags_ = flags_ | CollisionFlags::Below;
      } else if (push->normal.y < -kFloorNormal) {
        flags_ = flags_ | CollisionFlags::Above;
      } else {
        flags_ = flags_ | CollisionFlags::Sides;
      }
    }
    if (!pushed) return;
  }
}

// The ground plane stops a descent; a mover that already starts below it is not lifted.
glm::vec3 CharacterMover::KeepAboveGround(glm::vec3 position, const glm::vec3& start,
                                          float ground) {
  float floor = std::min(ground, Bottom(start));
  float bottom = Bottom(position);
  if (bottom < floor) {
    position.y += floor - bottom;
    flags_ = flags_ | CollisionFlags::Below;
  }
  return position;
}

}  // namespace engine
