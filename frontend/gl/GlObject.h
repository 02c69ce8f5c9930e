/*
 * Ties the life of an OpenGL name to a C++ object. GlObject holds one name and hands it to its
 * stateless Deleter on reset or destruction; the Make functions generate a name and wrap it at
 * once. Deleting calls OpenGL, so owners must go while their context is still current.
 */
#pragma once
// Move-only owners of OpenGL object names (buffers, vertex arrays, textures, framebuffers,
// renderbuffers, programs, shaders): the name is deleted when its owner goes.
#include <epoxy/gl.h>

#include <utility>

namespace frontend::gl {

template <class Deleter>
class GlObject {
 public:
  GlObject() = default;
  // Takes ownership: the caller must not delete the name or give it to a second owner.
  explicit GlObject(GLuint id) : id_(id) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  // The source is left with 0, so its destructor deletes nothing.
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    // Without this test, moving an object onto itself would delete the name it is meant to keep.
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~GlObject() { reset(); }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Name 0 means nothing is owned. Clearing id_ afterwards makes a second reset harmless.
  void reset() {
    if (id_) Deleter{}(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

struct BufferDeleter {
  void operator()(GLuint id) const { glDeleteBuffers(1, &id); }
};
struct VertexArrayDeleter {
  void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); }
};
struct TextureDeleter {
  void operator()(GLuint id) const { glDeleteTextures(1, &id); }
};
struct FramebufferDeleter {
  void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
};
struct RenderbufferDeleter {
  void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); }
};
struct ProgramDeleter {
  void operator()(GLuint id) const { glDeleteProgram(id); }
};
struct ShaderDeleter {
  void operator()(GLuint id) const { glDeleteShader(id); }
};

using Buffer = GlObject<BufferDeleter>;
using VertexArray = GlObject<VertexArrayDeleter>;
using Texture = GlObject<TextureDeleter>;
using Framebuffer = GlObject<FramebufferDeleter>;
using Renderbuffer = GlObject<RenderbufferDeleter>;
using ProgramName = GlObject<ProgramDeleter>;
using ShaderName = GlObject<ShaderDeleter>;

// This and the functions below only reserve a name; the caller still has to bind the object and
// give it contents.
inline Buffer MakeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}
inline VertexArray MakeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}
inline Texture MakeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}
inline Framebuffer MakeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return Framebuffer(id);
}
inline Renderbuffer MakeRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return Renderbuffer(id);
}

}  // namespace frontend::gl
