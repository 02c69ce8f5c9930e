/*
 * Renders the frame's blobs into a 512 x 512 single-channel texture that the mesh shader looks up
 * by world x and z. Init has to succeed before Render, which dereferences the program and stream
 * made there. Render leaves the map's framebuffer and viewport set, so whatever draws next must
 * bind its own target.
 */
#include "frontend/render/BlobShadowPass.h"

#include "engine/core/Log.h"
#include "frontend/render/MeshShaders.h"

namespace frontend {

bool BlobShadowPass::Init() {
  program_ = gl::Program::Build("blob shadow", shaders::kBlobVertex, shaders::kBlobFragment);
  if (!program_) return false;
  stream_.emplace(sizeof(BlobInstance), std::initializer_list<int>{4, 4});
  texture_ = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kMapSize, kMapSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  framebuffer_ = gl::MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) engine::Log::Error("Renderer: the blob shadow map cannot be rendered to");
  return complete;
}

void BlobShadowPass::Render(const RenderList& list) {
  // An empty map stays empty: no pass at all (the mesh pass then skips the lookups).
  if (list.blobs.empty() && empty_) return;
  // Set after the early return, so the first frame without blobs still clears the old ones and
  // only later empty frames are skipped.
  empty_ = list.blobs.empty();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, kMapSize, kMapSize);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  if (!list.blobs.empty()) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_MAX);
    program_->Use();
    program_->Set("uBlobArea", glm::vec3(list.blobArea.min, list.blobArea.size));
    stream_->DrawQuads(list.blobs.data(), list.blobs.size());
    // The blend equation is global GL state and MeshPass sets only the blend factors, so MAX must
    // not outlive this pass.
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_BLEND);
  }
}

}  // namespace frontend
