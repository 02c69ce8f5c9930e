#pragma once
// What is wrong in the services configuration, and where: the file, the field's path inside it
// ("firebase.dependencyStatus"; for a syntax error the line and column) and why.
#include <string>

namespace sdk {

struct ConfigError {
  std::string file;
  std::string field;
  std::string message;

  // "services.json: firebase.dependencyStatus: expected one of ..."
  std::string ToString() const {
    std::string out = file;
    if (!field.empty()) out += ": " + field;
    return out + ": " + message;
  }
};

}  // namespace sdk
