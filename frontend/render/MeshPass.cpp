/*
 * Draws the lit meshes and the particles of a RenderList. Init builds the programs and one GpuMesh
 * per mesh index; in a frame, Upload must come before Draw, which works from the buffers Upload
 * filled. The same index selects a shape in meshes_, opaque, staticOpaque and staticVersion, so
 * their order has to agree.
 */
#include "frontend/render/MeshPass.h"

#include "frontend/render/MeshShaders.h"

namespace frontend {

namespace {
// The vertex shader turns this into 1 - exp(-density * distance): about 0.36 at distance 100,
// reaching its cap of 0.6 near 204.
constexpr float kFogDensity = 0.0045f;

// Flat shapes are seen from both sides; closed ones never show their inside.
void SetSides(gl::Program& program, engine::Primitive p) {
  bool flat = engine::IsFlat(p);
  flat ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
  program.Set("uTwoSided", flat ? 1.0f : 0.0f);
}
}  // namespace

bool MeshPass::Init() {
  program_ = gl::Program::Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  particleProgram_ =
      gl::Program::Build("particle", shaders::kParticleVertex, shaders::kParticleFragment);
  if (!program_ || !particleProgram_) return false;
  particleStream_.emplace(sizeof(ParticleInstance), std::initializer_list<int>{4, 4});
  meshes_.clear();
  // New meshes hold no static instances, so a batch is first sent once its version differs from 0.
  retainedVersion_.fill(0);
  for (int m = 0; m < kMeshCount; ++m) {
    meshes_.emplace_back(BuildPrimitive(PrimitiveOfMesh(m), m % kLodCount));
  }
  return true;
}

void MeshPass::SetFrameUniforms(const RenderList& list, GLuint blobMap) {
  gl::Program& p = *program_;
  p.Use();
  p.Set("uViewProjection", list.view.viewProjection);
  p.Set("uLightDirection", glm::normalize(list.light.direction));
  p.Set("uLightColor", list.light.color * list.light.intensity);
  p.Set("uAmbient", list.light.ambient);
  p.Set("uCameraPosition", list.view.position);
  // Haze fades towards the clear colour, so distant shapes merge into the background.
  p.Set("uFogColor", glm::vec3(list.view.clearColor));
  p.Set("uFogDensity", kFogDensity);
  p.Set("uShadowStrength", list.blobs.empty() ? 0.0f : list.light.shadowStrength);
  p.Set("uBlobArea", glm::vec3(list.blobArea.min, list.blobArea.size));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, blobMap);
  p.Set("uBlobMap", 0);
}

void MeshPass::Upload(const RenderList& list) {
  for (std::size_t m = 0; m < meshes_.size(); ++m) {
    meshes_[m].Stream(list.opaque[m]);
    // Only the version is compared: static instances changed without a new version would leave the
    // old ones on the GPU.
    if (retainedVersion_[m] != list.staticVersion[m]) {
      meshes_[m].Retain(list.staticOpaque[m]);
      retainedVersion_[m] = list.staticVersion[m];
    }
  }
}

void MeshPass::Draw(const RenderList& list, GLuint blobMap) {
  triangles_ = 0;
  draws_ = 0;
  SetFrameUniforms(list, blobMap);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // The view mirrors the engine's left-handed world, which turns outward faces clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  for (std::size_t m = 0; m < meshes_.size(); ++m) {
    if (list.opaque[m].empty() && list.staticOpaque[m].empty()) continue;
    SetSides(*program_, PrimitiveOfMesh(static_cast<int>(m)));
    std::size_t drawn = 0;
    // The braced list is evaluated in order, so the retained instances are drawn first. A part
    // that drew nothing adds no draw call to the count.
    for (std::size_t n : {meshes_[m].DrawRetained(), meshes_[m].DrawStreamed()}) {
      drawn += n;
      draws_ += n > 0;
    }
    triangles_ += meshes_[m].indexCount() / 3 * drawn;
  }
  // Comes after the opaque shapes so that their depth hides what lies behind them, and relies on
  // the mesh program and winding set above.
  DrawTransparent(list);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void MeshPass::DrawTransparent(const RenderList& list) {
  if (list.transparent.empty()) return;
  glEnable(GL_BLEND);
  // Alpha uses a source factor of ONE, so 0.5 drawn over a transparent clear leaves 0.5 rather
  // than 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Runs of one mesh keep the far-to-near order and still draw in batches.
  std::size_t i = 0;
  // Meshes 3, 3, 5, 3 make three runs; joining the last to the first would break the depth order.
  while (i < list.transparent.size()) {
    int mesh = list.transparent[i].mesh;
    run_.clear();
    for (; i < list.transparent.size() && list.transparent[i].mesh == mesh; ++i) {
      run_.push_back(list.transparent[i].instance);
    }
    SetSides(*program_, PrimitiveOfMesh(mesh));
    meshes_[static_cast<std::size_t>(mesh)].Draw(run_);
    ++draws_;
    triangles_ += meshes_[static_cast<std::size_t>(mesh)].indexCount() / 3 * run_.size();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void MeshPass::DrawParticles(const RenderList& list) {
  if (list.particles.empty()) return;
  glm::mat4 inverseView = glm::inverse(list.view.view);
  gl::Program& p = *particleProgram_;
  p.Use();
  p.Set("uViewProjection", list.view.viewProjection);
  // The first two columns of the inverse view are the camera's right and up axes in world space.
  p.Set("uCameraRight", glm::vec3(inverseView[0]));
  p.Set("uCameraUp", glm::vec3(inverseView[1]));
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by nearer opaque shapes but write no depth, so they do not cut holes in
  // each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  particleStream_->DrawQuads(list.particles.data(), list.particles.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace frontend
