/*
 * Turns shader source into a linked program and sets its uniforms. Build puts the right version
 * line before each body, compiles both stages, links them and logs the driver's message on
 * failure. Each Set overload finds its location through Uniform, which asks the driver once per
 * name and caches the answer. The glUniform calls act on the program in use, so Use must come
 * before Set.
 */
#include "frontend/gl/Program.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace frontend::gl {

namespace {

std::string Prelude() {
  // GLSL wants the version line ahead of all other code, so bodies must not carry their own. ES
  // fragment shaders have no default float precision, hence the extra lines.
  return IsGles() ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                  : "#version 330 core\n";
}

std::string InfoLog(GLuint id, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the closing null. With no log it is 0, and the single null
  // character kept here yields an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(id, length, nullptr, text.data())
          : glGetShaderInfoLog(id, length, nullptr, text.data());
  return text.data();
}

std::optional<ShaderName> Compile(std::string_view name, GLenum stage, std::string_view body) {
  ShaderName shader(glCreateShader(stage));
  std::string source = Prelude() + std::string(body);
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("Renderer: shader '" + std::string(name) + "' (" +
                       (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                       ") does not compile: " + InfoLog(shader.id(), false));
    return std::nullopt;
  }
  return shader;
}

}  // namespace

bool IsGles() {
  // Asked once and remembered, so a context must be current at the first call.
  static const bool gles = !epoxy_is_desktop_gl();
  return gles;
}

std::optional<Program> Program::Build(std::string_view name, std::string_view vertexSource,
                                      std::string_view fragmentSource) {
  auto vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  auto fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Tested only after both stages are compiled, so errors in both show up in one run.
  if (!vertex || !fragment) return std::nullopt;
  Program program;
  program.program_ = ProgramName(glCreateProgram());
  GLuint id = program.program_.id();
  glAttachShader(id, vertex->id());
  glAttachShader(id, fragment->id());
  glLinkProgram(id);
  // A shader still attached would outlive its owner until the program is deleted; once detached,
  // it is freed when vertex and fragment go out of scope.
  glDetachShader(id, vertex->id());
  glDetachShader(id, fragment->id());
  GLint ok = GL_FALSE;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("Renderer: shader '" + std::string(name) +
                       "' does not link: " + InfoLog(id, true));
    return std::nullopt;
  }
  return program;
}

GLint Program::Uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(program_.id(), name);
  // A name the program does not use gives -1, which is cached too; glUniform calls silently ignore
  // that location.
  uniforms_.emplace(name, location);
  return location;
}

void Program::Set(const char* name, const glm::vec2& v) {
  glUniform2fv(Uniform(name), 1, glm::value_ptr(v));
}
void Program::Set(const char* name, const glm::vec3& v) {
  glUniform3fv(Uniform(name), 1, glm::value_ptr(v));
}
void Program::Set(const char* name, const glm::vec4& v) {
  glUniform4fv(Uniform(name), 1, glm::value_ptr(v));
}
void Program::Set(const char* name, const glm::mat4& v) {
  // GL_FALSE means no transposing: glm already stores matrices by column, as OpenGL expects.
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace frontend::gl
