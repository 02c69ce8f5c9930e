#pragma once
// A capsule around `center`: `height` end to end (caps included) along the local axis
// `direction`, `radius` thick. Shorter than its diameter it is a ball.
#include "engine/core/FieldCodec.h"
#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;

  WorldShape ComputeWorldShape() const override;
  std::string CheckDimensions() const override;
  Dimensions dimensions() const override {
    return {center, glm::vec4(radius, height, static_cast<float>(direction), 0.0f)};
  }
};

// Scene files give the axis as 0, 1, 2 or "X", "Y", "Z"; anything else is an error.
template <>
struct FieldCodec<CapsuleDirection> : PlainCopy<CapsuleDirection> {
  static bool Read(const Json& j, CapsuleDirection& v, FieldReadContext& ctx);
  static Json Write(CapsuleDirection v);
};

}  // namespace engine
