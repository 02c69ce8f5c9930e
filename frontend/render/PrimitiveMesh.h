#pragma once
// Triangle meshes of the unit primitives a MeshRenderer names, built on the CPU: positions and
// normals, indexed, with every triangle wound counter-clockwise seen from outside (in the
// engine's coordinates taken as right-handed; the renderer accounts for the mirror).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace frontend {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

// `detail` scales the number of segments of round shapes (1: the default).
MeshData BuildPrimitive(engine::Primitive primitive, int detail = 1);

}  // namespace frontend
