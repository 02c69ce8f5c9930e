#pragma once
// A linked shader program built from sources in the GLSL ES 3.0-compatible subset: the version
// line is added here (desktop "330 core" or "300 es"), so the same sources run on both.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frontend/gl/GlObject.h"

namespace frontend::gl {

class Program {
 public:
  // Compiles and links; failures are an error line with the shader's name and the driver's log.
  static std::optional<Program> Build(std::string_view name, std::string_view vertexSource,
                                      std::string_view fragmentSource);

  void Use() const { glUseProgram(program_.id()); }
  GLint Uniform(const char* name);
  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat4& v);

 private:
  // Looked up by the caller's literal without building a string each time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  ProgramName program_;
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

// True when the context is OpenGL ES (the Android build), false for desktop core profile.
bool IsGles();

}  // namespace frontend::gl
