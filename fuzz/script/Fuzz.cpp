// Automation scripts from outside: any line is a command or one clear error.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/automation/Automation.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/ScriptBudget.h"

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
  constexpr double kSimulatedBudget = 60;  // seconds of game time per input
  while (std::getline(in, line) && n < 64 && !automation.quitRequested()) {
    if (!fuzzing::FitsTimeBudget(line, kSimulatedBudget - world.time().time())) continue;
    automation.Execute(line, ++n);
  }
  return 0;
}
