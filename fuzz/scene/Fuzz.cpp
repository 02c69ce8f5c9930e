// Scene documents from outside: any bytes must load or fail cleanly, leaving nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World world;
  engine::SceneError error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!engine::SceneLoader::LoadText(world, text, "fuzz.json", error) && world.ObjectCount() != 0) {
    std::abort();  // a failed load must leave nothing behind
  }
  world.StepFrames(2);
  return 0;
}
