/*
 * Runs a frame in a fixed order: the scene collector fills list_, the UI collector reads its view
 * and live components, the opaque instances are uploaded, the blob map is drawn, and then the
 * passes draw into the target. Init has to come before Render, because it creates the UI collector
 * that Render uses.
 */
#include "frontend/render/Renderer.h"

#include <chrono>

#include "engine/core/Log.h"

namespace frontend {

Renderer::Renderer(RendererSettings settings)
    : settings_(std::move(settings)), sprites_(settings_.spritesFolder) {}

bool Renderer::Init() {
  if (!settings_.fontFile.empty()) font_ = FontAtlas::Load(settings_.fontFile);
  // Without a font asked for (icons), texts are left out on purpose.
  if (!font_ && !settings_.fontFile.empty()) {
    engine::Log::Warning("Renderer: no font; texts are not drawn");
  }
  // font_ is settled by now, as the collector and the UI pass are both handed a pointer into it,
  // or null without a font.
  uiCollector_.emplace(font_ ? &*font_ : nullptr, sprites_);
  return blobs_.Init() && meshes_.Init() && uiPass_.Init(font_ ? &*font_ : nullptr);
}

namespace {
using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

void Renderer::Render(const engine::World& world, glm::ivec2 size, glm::ivec2 screenSize) {
  glm::vec2 screen(screenSize);
  auto start = Clock::now();
  collector_.Collect(world, screen, list_);
  uiCollector_->Collect(world, list_.view, ui_, &collector_.live());
  auto collected = Clock::now();
  meshes_.Upload(list_);
  auto uploaded = Clock::now();

  // Comes before the target is bound, since Draw below takes the finished blob texture.
  blobs_.Render(list_);
  target_.Resize(size, settings_.samples);
  target_.BindForDrawing();
  const glm::vec4& clear = list_.view.clearColor;
  glClearColor(clear.r, clear.g, clear.b, settings_.transparentBackground ? 0.0f : 1.0f);
  // glClear obeys the depth mask, so with depth writes left off the old depths would survive the
  // clear.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  meshes_.Draw(list_, blobs_.texture());
  meshes_.DrawParticles(list_);
  uiPass_.DrawWorld(ui_.world, list_.view, sprites_);
  uiPass_.DrawScreen(ui_.screen, screen, sprites_);
  target_.Resolve();
  auto drawn = Clock::now();
  // Drawing calls may return before the GPU has done the work; without this wait finishMs stays
  // near zero.
  if (finishEachFrame_) glFinish();
  auto finished = Clock::now();

  stats_.meshInstances = list_.InstanceCount();
  stats_.staticInstances = list_.StaticInstanceCount();
  stats_.meshDraws = meshes_.draws();
  stats_.triangles = meshes_.triangles();
  stats_.blobs = list_.blobs.size();
  stats_.particles = list_.particles.size();
  stats_.uiQuads = ui_.world.quadCount() + ui_.screen.quadCount();
  stats_.collectMs = Milliseconds(start, collected);
  stats_.uploadMs = Milliseconds(collected, uploaded);
  stats_.drawMs = Milliseconds(uploaded, drawn);
  stats_.finishMs = Milliseconds(drawn, finished);
}

}  // namespace frontend
