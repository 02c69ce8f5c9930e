#pragma once
// Engine demo: walks its navigation agent from one random point of the mesh to the next.
#include "engine/core/Component.h"

namespace demo {

class DemoWanderer : public engine::Component {
 public:
  float pause = 0.5f;  // seconds to rest at each goal

  void Start() override;

 private:
  engine::Routine Wander();
};

}  // namespace demo
