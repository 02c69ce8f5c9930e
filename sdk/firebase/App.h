#pragma once
// The SDK's default app instance, which exists once the dependency check has found the
// services available and the game has asked for it.
#include <string>

namespace sdk::firebase {

class App {
 public:
  const std::string& name() const { return name_; }

 private:
  std::string name_ = "[DEFAULT]";
};

}  // namespace sdk::firebase
