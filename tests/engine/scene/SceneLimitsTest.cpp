// Every dimension of a scene that costs stack, memory or time is bounded: scenes up to a limit
// load, one step past it is an error that names the file, the path and the limit, and hostile
// files far past it fail just as cleanly, leaving nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneLimits.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace limits = engine::scene_limits;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// A scene whose first object has `levels` of objects, each the only child of the one above.
std::string ChildChain(int levels) {
  return R"({"objects": [)" + Repeat(R"({"children": [)", levels - 1) + "{}" +
         Repeat("]}", levels - 1) + "]}";
}

struct Outcome {
  bool loaded = false;
  SceneError error;
  std::size_t objectsLeft = 0;
  std::size_t objectsLoaded = 0;
};

Outcome Load(const std::string& text) {
  World world;
  Outcome out;
  out.loaded = SceneLoader::LoadText(world, text, "limits.json", out.error);
  out.objectsLoaded = world.ObjectCount();
  if (!out.loaded) out.objectsLeft = world.ObjectCount();
  return out;
}

TEST(SceneLimits, JsonNestedToTheLimitParses) {
  // The document and "name" take two levels; the arrays fill the rest.
  const int arrays = limits::kMaxJsonDepth - 1;
  const std::string text =
      R"({"objects": [], "name": )" + Repeat("[", arrays) + Repeat("]", arrays) + "}";
  Json doc;
  SceneError error;
  EXPECT_TRUE(SceneLoader::Parse(text, "limits.json", doc, error)) << error.ToString();
}

TEST(SceneLimits, JsonNestedPastTheLimitIsRefusedWhileParsing) {
  const int arrays = limits::kMaxJsonDepth;
  const std::string text =
      R"({"objects": [], "name": )" + Repeat("[", arrays) + Repeat("]", arrays) + "}";
  Json doc;
  SceneError error;
  EXPECT_FALSE(SceneLoader::Parse(text, "limits.json", doc, error));
  EXPECT_EQ(error.file, "limits.json");
  EXPECT_EQ(error.path, "name" + Repeat("[0]", arrays - 1));  // the array one past the limit
  EXPECT_NE(error.message.find(std::to_string(limits::kMaxJsonDepth) + " deep (the nesting limit)"),
            std::string::npos)
      << error.message;
}

TEST(SceneLimits, FifteenThousandNestedChildrenFailCleanly) {
  Outcome out = Load(ChildChain(15000));
  EXPECT_FALSE(out.loaded);
  EXPECT_EQ(out.objectsLeft, 0u);
  EXPECT_EQ(out.error.file, "limits.json");
  EXPECT_EQ(out.error.path.rfind("objects[0].children[0].children[0]", 0), 0u) << out.error.path;
  EXPECT_NE(out.error.message.find("limit"), std::string::npos) << out.error.message;
}

}  // namespace
