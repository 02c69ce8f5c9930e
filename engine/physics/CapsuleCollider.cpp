/*
 * Builds the world capsule from radius, height and axis, and reads and writes the axis in scene
 * data. CheckDimensions reports bad values without changing them. They still yield a shape, since
 * ComputeWorldShape takes absolute sizes and falls back to Y.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/FieldCodecNumbers.h"
#include "engine/core/Registry.h"

namespace engine {

ORCHARD_REFLECT(CapsuleCollider) {
  r.Base<Collider>();
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  Frame f = WorldFrame();
  int along = static_cast<int>(direction);
  if (along < 0 || along > 2) along = 1;
  // The larger scale of the two other axes sets the thickness; for Y (1) these are indices 2 and
  // 0.
  float across = std::max(f.scale[(along + 1) % 3], f.scale[(along + 2) % 3]);
  float r = std::abs(radius) * across;
  // At scale 1, height 2 and radius 0.5 give 0.5; height 0.8 would give -0.1 and is held at 0, a
  // ball.
  float halfSegment = std::max(0.0f, std::abs(height) * f.scale[along] * 0.5f - r);
  glm::vec3 centre = f.origin + f.axes * (center * f.scale);
  glm::vec3 axis = f.axes[along] * halfSegment;
  return WorldShape::Capsule(centre - axis, centre + axis, r);
}

std::string CapsuleCollider::CheckDimensions() const {
  if (radius < 0) return "radius is negative";
  if (height < 0) return "height is negative";
  int along = static_cast<int>(direction);
  if (along < 0 || along > 2) return "direction is not 0, 1 or 2 (Y is used)";
  return {};
}

bool FieldCodec<CapsuleDirection>::Read(const Json& j, CapsuleDirection& v, FieldReadContext& ctx) {
  static constexpr const char* kNames[] = {"X", "Y", "Z"};
  int number = -1;  // a number that does not fit an int names no axis (it must not wrap)
  if (j.is_number_integer() && !detail::IntegerFits(j, number)) number = -1;
  for (int i = 0; i < 3; ++i) {
    if ((j.is_number_integer() && number == i) ||
        (j.is_string() && j.get<std::string>() == kNames[i])) {
      v = static_cast<CapsuleDirection>(i);
      return true;
    }
  }
  ctx.Error("an axis: 0, 1, 2 or \"X\", \"Y\", \"Z\"");
  return false;
}

Json FieldCodec<CapsuleDirection>::Write(CapsuleDirection v) {
  static constexpr const char* kNames[] = {"X", "Y", "Z"};
  int i = static_cast<int>(v);
  // A value outside the three axes is written as its number, since it has no name to index.
  return i >= 0 && i < 3 ? Json(kNames[i]) : Json(i);
}

}  // namespace engine
