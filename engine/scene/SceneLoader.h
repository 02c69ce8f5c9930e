#pragma once
// Builds scene objects from a scene document (docs/scenes.md). A failed load reports the first
// error and leaves nothing behind; a successful one activates the new objects parent-first.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/scene/SceneError.h"

namespace engine {

// What a build made, to set against the limits in SceneLimits.h.
struct SceneBuildStats {
  std::size_t objects = 0;
  std::size_t components = 0;
  std::size_t expandedBytes = 0;  // about how much was copied to expand uses of templates
  int hierarchyDepth = 0;         // deepest object level (a root is 1)
  int templateDepth = 0;          // longest chain of templates each using the next
};

struct SceneBuild {
  std::vector<Ref<SceneObject>> roots;  // dormant until activated
  Ref<SceneObject> templates;           // inactive holder of the templates
  SceneBuildStats stats;
};

class SceneLoader {
 public:
  // Reads and parses; fills `doc` or `error`.
  static bool Parse(std::string_view text, const std::string& file, Json& doc, SceneError& error);
  static bool ReadFile(const std::string& path, std::string& text, SceneError& error);
  // Creates the objects of `doc` without activating them.
  static bool Build(World& world, const Json& doc, const std::string& file, SceneBuild& out,
                    SceneError& error);
  static void Activate(World& world, SceneBuild& build);
  static void Discard(World& world, SceneBuild& build);

  // The three steps in one: load a file into the world and activate it.
  static bool LoadFile(World& world, const std::string& path, SceneError& error);
  static bool LoadText(World& world, std::string_view text, const std::string& file,
                       SceneError& error);
};

}  // namespace engine
