// Automation scripts from outside: any line is a command or one clear error.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/automation/Automation.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World world;
  engine::SceneError error;
  engine::SceneLoader::LoadText(world, R"({"objects": [{"id": "a", "name": "A",
      "children": [{"name": "B", "tag": "T"}]}]})",
                                "fuzz", error);
  std::ostringstream out;
  app::Automation automation(world, out);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  int n = 0;
  while (std::getline(in, line) && n < 64 && !automation.quitRequested()) {
    // Keep time bounded: large step/wait arguments are valid but slow.
    if (line.rfind("step", 0) == 0 || line.rfind("wait", 0) == 0) {
      if (line.size() > 8) continue;
    }
    automation.Execute(line, ++n);
  }
  return 0;
}
