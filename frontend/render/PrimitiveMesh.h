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

// `lod` 0 is the finest level of round shapes; higher levels have fewer segments. Boxes and
// flat shapes are the same at every level.
MeshData BuildPrimitive(engine::Primitive primitive, int lod = 0);

}  // namespace frontend
