#pragma once
// Draws a world into an offscreen frame: blob shadows, lit instanced meshes, particles,
// world-space UI, then screen-space UI on top. The frame is shown in the window by Present and
// read back for captures. Needs a current OpenGL 3.3 core (or ES 3.0) context.
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/World.h"
#include "engine/render/RgbImage.h"
#include "frontend/render/BlobShadowPass.h"
#include "frontend/render/FrameTarget.h"
#include "frontend/render/MeshPass.h"
#include "frontend/render/RenderList.h"
#include "frontend/render/SceneCollector.h"
#include "frontend/text/FontAtlas.h"
#include "frontend/ui/SpriteCatalog.h"
#include "frontend/ui/UiCollector.h"
#include "frontend/ui/UiPass.h"

namespace frontend {

struct RendererSettings {
  int samples = 0;                      // multisampling; 0 or 1 for none
  std::filesystem::path fontFile;       // empty: no text
  std::filesystem::path spritesFolder;  // empty: procedural sprites only
  // Clears to alpha 0 instead of the camera's opaque colour, so what is drawn keeps its coverage
  // in alpha (icons); the clear colour is then premultiplied in at the edges.
  bool transparentBackground = false;
};

struct FrameStats {
  std::size_t meshInstances = 0;    // drawn (inside the view)
  std::size_t staticInstances = 0;  // of those, static scenery from retained batches
  std::size_t meshDraws = 0;        // instanced draw calls of the mesh pass
  std::size_t triangles = 0;
  std::size_t blobs = 0;
  std::size_t particles = 0;
  std::size_t uiQuads = 0;
  // CPU time of the last frame's phases on the calling thread: gathering the 3D and UI lists,
  // sending the opaque instances, issuing every pass (their own small uploads included), and
  // waiting for the GPU to finish (only when asked to, see SetFinishEachFrame).
  double collectMs = 0;
  double uploadMs = 0;
  double drawMs = 0;
  double finishMs = 0;
};

class Renderer {
 public:
  explicit Renderer(RendererSettings settings);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders, meshes and the font texture; failures are error lines.
  bool Init();
  void Render(const engine::World& world, glm::ivec2 size) { Render(world, size, size); }
  // Draws into a frame of `size` pixels a screen whose UI is laid out for `screenSize` pixels
  // (a frame drawn at a lower resolution than the window).
  void Render(const engine::World& world, glm::ivec2 size, glm::ivec2 screenSize);
  void Present(glm::ivec2 windowSize) const { target_.Present(windowSize); }
  engine::RgbImage ReadFrame() const { return target_.Read(); }
  RgbaImage ReadFrameRgba() const { return target_.ReadRgba(); }
  glm::ivec2 frameSize() const { return target_.size(); }
  const FrameStats& stats() const { return stats_; }
  // Profiling: waits for the GPU at the end of every frame so that its time shows in finishMs
  // (a frame then no longer overlaps the next one's CPU work).
  void SetFinishEachFrame(bool finish) { finishEachFrame_ = finish; }

 private:
  RendererSettings settings_;
  std::optional<FontAtlas> font_;
  SpriteCatalog sprites_;
  SceneCollector collector_;
  std::optional<UiCollector> uiCollector_;
  RenderList list_;
  UiFrame ui_;
  BlobShadowPass blobs_;
  MeshPass meshes_;
  UiPass uiPass_;
  FrameTarget target_;
  FrameStats stats_;
  bool finishEachFrame_ = false;
};

}  // namespace frontend
