/*
 * Expands each quad into two triangles of six vertices and keeps count of them in runs that share
 * a sprite.
 */
#include "frontend/ui/UiGeometry.h"

namespace frontend {

void UiBatch::Add(const UiQuad& q) {
  // Looks just at the last draw, because joining an earlier one would change the paint order.
  if (draws.empty() || draws.back().sprite != q.sprite) {
    draws.push_back({q.sprite, static_cast<std::uint32_t>(vertices.size()), 0});
  }
  const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
  glm::vec4 shape(static_cast<float>(q.shape), q.parameter, q.aspect, q.outline);
  for (int i : {0, 1, 2, 0, 2, 3}) {
    vertices.push_back(
        {q.corners[static_cast<std::size_t>(i)], uv[i], local[i], q.color, shape, q.fill});
  }
  draws.back().count += 6;
}

}  // namespace frontend
