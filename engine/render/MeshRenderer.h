#pragma once
// Draws its object as one lit primitive shape with a colour (and an optional glow). Game models
// are composed of several of these in scene templates; the frontend draws them, headless runs
// only keep the data.
#include <cstddef>
#include <glm/glm.hpp>

#include "engine/anim/Fadeable.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// Unit shapes centred on the origin: box, sphere, cylinder, cone and capsule fill [-0.5, 0.5]
// on every axis (the capsule is 1 wide and 2 tall, like the editor's); plane and quad are flat,
// the plane facing +Y (10 x 10 units), the quad facing -Z (1 x 1 unit).
enum class Primitive { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad };

template <>
struct EnumNames<Primitive> {
  static constexpr const char* kNames[] = {"box",     "sphere", "cylinder", "cone",
                                           "capsule", "plane",  "quad"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 7;
};

// Half extents of a primitive's local bounding box.
inline glm::vec3 PrimitiveHalfExtents(Primitive primitive) {
  switch (primitive) {
    case Primitive::Capsule:
      return {0.5f, 1.0f, 0.5f};
    case Primitive::Plane:
      return {5.0f, 0.0f, 5.0f};
    case Primitive::Quad:
      return {0.5f, 0.5f, 0.0f};
    default:
      return glm::vec3(0.5f);
  }
}
inline bool IsFlat(Primitive primitive) {
  return primitive == Primitive::Plane || primitive == Primitive::Quad;
}

class MeshRenderer : public Component, public Fadeable {
 public:
  ~MeshRenderer() override;

  Primitive primitive = Primitive::Box;
  glm::vec4 color{0.85f, 0.85f, 0.85f, 1.0f};
  glm::vec3 emissive{0.0f};    // added to the lit colour, unaffected by light
  bool castShadows = true;     // a soft blob under the shape
  bool receiveShadows = true;  // only flat shapes (ground, roads) show blobs

  float alpha() const override { return color.a; }
  void SetAlpha(float a) override;
  void SetColor(const glm::vec4& c) { color = c; }
  // Whether the frontend draws it this frame.
  bool visible() const { return isActiveAndEnabled() && color.a > 0.0f; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSet;
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t setSlot_ = kNoSlot;  // place in the world's RenderSet while enabled
};

}  // namespace engine
