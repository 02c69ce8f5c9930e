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

// An object definition with `inner` at tree level `level` (1: `inner` itself is the root).
std::string Nest(int level, const std::string& inner) {
  return Repeat(R"({"children": [)", level - 1) + inner + Repeat("]}", level - 1);
}

std::string Scene(const std::string& templates, const std::string& objects) {
  return R"({"templates": {)" + templates + R"(}, "objects": [)" + objects + "]}";
}

// A scene whose first object has `levels` of objects, each the only child of the one above.
std::string ChildChain(int levels) {
  return Scene("", Nest(levels, "{}"));
}

// Templates T1..Tn, each using the next as its base: an object using T1 is n templates deep.
std::string TemplateChain(int n) {
  std::string out;
  for (int i = 1; i < n; ++i)
    out += "\"T" + std::to_string(i) + "\": {\"use\": \"$T" + std::to_string(i + 1) + "\"}, ";
  return out + "\"T" + std::to_string(n) + "\": {\"name\": \"Base\"}";
}

// `count` plain objects, each with `components` components.
std::string Objects(std::size_t count, int components) {
  std::string one = R"({"components": [)";
  for (int i = 0; i < components; ++i)
    one += std::string(i ? ", " : "") + R"({"type": "Probe"})";
  one += "]}";
  std::string out;
  for (std::size_t i = 0; i < count; ++i)
    out += (i ? ", " : "") + one;
  return out;
}

struct Outcome {
  bool loaded = false;
  SceneError error;
  std::size_t objectsLeft = 0;
  SceneBuildStats stats;
};

// Parses and builds, keeping what the build measured.
Outcome Load(const std::string& text) {
  World world;
  Outcome out;
  Json doc;
  SceneBuild build;
  out.loaded = SceneLoader::Parse(text, "limits.json", doc, out.error) &&
               SceneLoader::Build(world, doc, "limits.json", build, out.error);
  out.stats = build.stats;
  if (!out.loaded) out.objectsLeft = world.ObjectCount();
  return out;
}

::testing::AssertionResult RefusedFor(const Outcome& out, const std::string& limit) {
  if (out.loaded) return ::testing::AssertionFailure() << "loaded past the " << limit;
  if (out.objectsLeft != 0) return ::testing::AssertionFailure() << "a failed load left objects";
  if (out.error.file != "limits.json" || out.error.message.find(limit) == std::string::npos) {
    return ::testing::AssertionFailure() << "wrong error: " << out.error.ToString();
  }
  return ::testing::AssertionSuccess();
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

TEST(SceneLimits, HierarchyToTheLimitLoadsAndOneLevelMoreIsRefused) {
  Outcome atLimit = Load(ChildChain(limits::kMaxHierarchyDepth));
  EXPECT_TRUE(atLimit.loaded) << atLimit.error.ToString();
  EXPECT_EQ(atLimit.stats.hierarchyDepth, limits::kMaxHierarchyDepth);

  Outcome past = Load(ChildChain(limits::kMaxHierarchyDepth + 1));
  EXPECT_TRUE(RefusedFor(
      past, std::to_string(limits::kMaxHierarchyDepth) + " levels deep (the hierarchy limit)"));
  EXPECT_EQ(past.error.path, "objects[0]" + Repeat(".children[0]", limits::kMaxHierarchyDepth));
}

TEST(SceneLimits, TemplatesAddTheirOwnLevelsToTheHierarchy) {
  // Each part is shallow on its own; the use puts the template's tree under a deep object.
  const int templateLevels = 40;
  const std::string tree = "\"Tree\": " + Nest(templateLevels, "{}");
  const int fits = limits::kMaxHierarchyDepth - templateLevels + 1;
  Outcome inside = Load(Scene(tree, Nest(fits, R"({"use": "$Tree"})")));
  EXPECT_TRUE(inside.loaded) << inside.error.ToString();
  EXPECT_EQ(inside.stats.hierarchyDepth, limits::kMaxHierarchyDepth);

  Outcome past = Load(Scene(tree, Nest(fits + 1, R"({"use": "$Tree"})")));
  EXPECT_TRUE(RefusedFor(past, "(the hierarchy limit)"));
}

// A template used deep in the tree was refused as nesting too deeply: the object's level was
// taken for the depth of templates using templates. Each depth is now checked on its own.
struct DepthCase {
  const char* name;
  int level;            // where the object that uses the chain sits
  int templates;        // length of the chain it uses
  const char* refusal;  // null: loads
};

const DepthCase kDepths[] = {
    {"one_template_at_level_20", 20, 1, nullptr},
    {"one_template_at_the_level_limit", limits::kMaxHierarchyDepth, 1, nullptr},
    {"chain_at_the_template_limit_at_level_1", 1, limits::kMaxTemplateDepth, nullptr},
    {"chain_at_the_template_limit_at_level_60", 60, limits::kMaxTemplateDepth, nullptr},
    {"chain_past_the_template_limit_at_level_1", 1, limits::kMaxTemplateDepth + 1,
     "(the template nesting limit)"},
    {"one_template_past_the_level_limit", limits::kMaxHierarchyDepth + 1, 1,
     "(the hierarchy limit)"},
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.name;
}

class TemplateAndHierarchyDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(TemplateAndHierarchyDepth, AreLimitedIndependently) {
  const DepthCase& c = GetParam();
  Outcome out = Load(Scene(TemplateChain(c.templates), Nest(c.level, R"({"use": "$T1"})")));
  if (c.refusal) {
    EXPECT_TRUE(RefusedFor(out, c.refusal));
    return;
  }
  ASSERT_TRUE(out.loaded) << out.error.ToString();
  EXPECT_EQ(out.stats.hierarchyDepth, c.level);
  EXPECT_EQ(out.stats.templateDepth, c.templates);
}

INSTANTIATE_TEST_SUITE_P(Limits, TemplateAndHierarchyDepth, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLimits, ChainPastTheTemplateLimitNamesTheObjectThatUsesIt) {
  Outcome out = Load(Scene(TemplateChain(limits::kMaxTemplateDepth + 1),
                           R"({"name": "Fine"}, {"children": [{"use": "$T1"}]})"));
  EXPECT_TRUE(RefusedFor(
      out, "templates nest more than " + std::to_string(limits::kMaxTemplateDepth) + " deep"));
  EXPECT_EQ(out.error.path, "objects[1].children[0]");
}

TEST(SceneLimits, TemplateThatUsesItselfThroughItsChildrenIsACycle) {
  Outcome out = Load(Scene(R"("A": {"children": [{"use": "$B"}]},
                              "B": {"children": [{"children": [{"use": "$A"}]}]})",
                           ""));
  EXPECT_TRUE(RefusedFor(out, "template 'A' uses itself (A -> B -> A)"));
  EXPECT_EQ(out.error.path, "templates.A");
}

TEST(SceneLimits, AUseMayAddChildrenThatUseTheSameTemplate) {
  // Not a cycle: the extra child belongs to the use, not to the template's definition.
  Outcome out = Load(Scene(R"("A": {"name": "A"})",
                           R"({"use": "$A", "children": [{"use": "$A", "children": [
                                {"use": "$A"}]}]})"));
  ASSERT_TRUE(out.loaded) << out.error.ToString();
  EXPECT_EQ(out.stats.objects, 4u);  // the template and three copies
}

TEST(SceneLimits, TemplatesThatFanOutStopAtTheObjectLimit) {
  // Each template uses the one below it ten times: 10^11 objects from a file of 2 kB.
  std::string templates = R"("T0": {"name": "Leaf"})";
  for (int i = 1; i <= 11; ++i) {
    templates += ", \"T" + std::to_string(i) + "\": {\"children\": [" +
                 Repeat("{\"use\": \"$T" + std::to_string(i - 1) + "\"}, ", 9) + "{\"use\": \"$T" +
                 std::to_string(i - 1) + "\"}]}";
  }
  Outcome out = Load(Scene(templates, R"({"use": "$T11"})"));
  EXPECT_TRUE(RefusedFor(
      out, "more than " + std::to_string(limits::kMaxObjects) + " objects (the object limit)"));
  EXPECT_EQ(out.error.path.rfind("templates.T", 0), 0u) << out.error.path;
}

TEST(SceneLimits, ObjectsToTheLimitLoadAndOneMoreIsRefused) {
  Outcome atLimit = Load(Scene("", Objects(limits::kMaxObjects, 0)));
  EXPECT_TRUE(atLimit.loaded) << atLimit.error.ToString();
  EXPECT_EQ(atLimit.stats.objects, limits::kMaxObjects);

  Outcome past = Load(Scene("", Objects(limits::kMaxObjects + 1, 0)));
  EXPECT_TRUE(RefusedFor(past, "(the object limit)"));
  EXPECT_EQ(past.error.path, "objects[" + std::to_string(limits::kMaxObjects) + "]");
}

TEST(SceneLimits, ComponentsToTheLimitLoadAndOneMoreIsRefused) {
  const std::size_t objects = limits::kMaxComponents / 4;
  Outcome atLimit = Load(Scene("", Objects(objects, 4)));
  EXPECT_TRUE(atLimit.loaded) << atLimit.error.ToString();
  EXPECT_EQ(atLimit.stats.components, limits::kMaxComponents);

  Outcome past = Load(Scene("", Objects(objects, 4) + ", " + Objects(1, 1)));
  EXPECT_TRUE(RefusedFor(past, "(the component limit)"));
  EXPECT_EQ(past.error.path, "objects[" + std::to_string(objects) + "].components[0]");
}

TEST(SceneLimits, ALongStringCopiedByManyUsesStopsAtTheExpansionLimit) {
  // Few objects and values, but every use copies a megabyte.
  const std::string label(1 << 20, 'x');
  const std::string templates =
      R"("Big": {"components": [{"type": "Probe", "label": ")" + label + R"("}]})";
  std::string uses;
  for (int i = 0; i < 40; ++i)
    uses += std::string(i ? ", " : "") + R"({"use": "$Big"})";
  Outcome out = Load(Scene(templates, uses));
  EXPECT_TRUE(RefusedFor(out, "(the template expansion limit)"));
  EXPECT_LT(out.error.path.size(), 12u) << out.error.path;  // objects[N]
}

}  // namespace
