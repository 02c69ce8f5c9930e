#pragma once
// A scene load failure: which file, where in it (JSON path, or line and column for a syntax
// error), and what was expected.
#include <string>

namespace engine {

struct SceneError {
  std::string file;
  std::string path;  // JSON path such as objects[2].components[0].speed
  int line = 0;      // for syntax errors
  int column = 0;
  std::string message;

  std::string ToString() const;
};

}  // namespace engine
