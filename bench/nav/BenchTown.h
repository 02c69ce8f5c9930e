#pragma once
// The scene every navigation benchmark walks on: an 80 x 80 market square with a grid of
// stall-sized boxes and tree-sized cylinders, about the layout of a built-up town; and a row of
// such squares, kTownSpacing apart along x and not joined, for a crowd of many squares.
#include "engine/nav/NavGeometry.h"

namespace navbench {

constexpr float kTownSpacing = 90.0f;

inline engine::NavGeometry Town(int squares = 1) {
  engine::NavGeometry g;
  for (int i = 0; i < squares; ++i) {
    const float ox = static_cast<float>(i) * kTownSpacing;
    g.AddGroundBox({ox, -0.5f, 0}, {40, 0.5f, 40});
    for (int x = -3; x <= 3; ++x) {
      for (int z = -3; z <= 3; ++z) {
        const float cx = ox + static_cast<float>(x) * 10.0f, cz = static_cast<float>(z) * 10.0f;
        if ((x + z) % 2 == 0) {
          g.AddObstacleBox({cx, 1, cz}, {2.0f, 1, 1.5f}, static_cast<float>(15 * x));
        } else {
          g.AddObstacleCylinder({cx, 0, cz}, 1.0f, 3);
        }
      }
    }
  }
  return g;
}

}  // namespace navbench
