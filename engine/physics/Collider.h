#pragma once
// Base of the volumes that take part in trigger events, placement queries and movement. A
// collider counts while it is enabled and its object is active; a trigger reports overlaps
// instead of blocking movement.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};  // local offset of the volume from the object's origin
  bool isTrigger = false;

  ~Collider() override;

  // The volume placed by the object's transform as it is now.
  virtual WorldShape ComputeWorldShape() const = 0;
  Bounds bounds() const { return ComputeWorldShape().bounds(); }
  // What is wrong with the configured dimensions (empty when they are fine).
  virtual std::string CheckDimensions() const = 0;

  // The configured volume in the object's frame, whatever its kind; the physics world places
  // the collider again only when this or the object's world transform changed.
  struct Dimensions {
    glm::vec3 center{0.0f};
    glm::vec4 extent{0.0f};
    bool operator==(const Dimensions&) const = default;
  };
  virtual Dimensions dimensions() const = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // The object's local-to-world frame split into origin, unit axes and per-axis scale.
  struct Frame {
    glm::vec3 origin;
    glm::mat3 axes;
    glm::vec3 scale;
  };
  Frame WorldFrame() const;

 private:
  friend class PhysicsWorld;
  static constexpr std::uint32_t kUnregistered = 0xffffffffu;
  std::uint32_t slot_ = kUnregistered;  // index in the physics world's body list
  bool inStatics_ = false;
  bool moved_ = false;  // placed again since the physics world last searched its pairs
};

}  // namespace engine
