/*
 * Loads scenes from JSON text and files and checks what ends up in the World. Probe, a component
 * registered through reflection, gives the scene texts fields, references, an event and methods to
 * name. A table of bad scenes checks that each one is refused with the right message and JSON path
 * and leaves nothing behind, then one large scene checks a successful build. The ScenesTest cases
 * switch between scene files written to a temporary folder; loads requested with Load or LoadAsync
 * are checked only after World::Step has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Event.h"
#include "engine/scene/Scenes.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// Has one member for each kind of value the scene texts set: numbers, a string, references to an
// object and to a component, a list and an event. Its methods are targets for event calls.
class Probe : public Component {
 public:
  int count = 0;
  // Starts at 1 because Scale multiplies; from 0 a call would change nothing.
  float speed = 1;
  std::string label;
  Ref<SceneObject> target;
  Ref<Probe> peer;
  std::vector<int> levels;
  Event<> onPoke;
  // Tells a built object from a running one: the tests expect 0 while an object is inactive or its
  // scene is held, and 1 once it has been activated.
  int awakes = 0;
  void Awake() override { ++awakes; }
  void Bump(int n) { count += n; }
  void Scale(float f) { speed *= f; }
  // A parameter type that JSON cannot supply. Mark takes it so that the event_record_arg case can
  // bind a registered method and still be refused for its argument.
  struct Stamp {
    int n = 0;
  };
  void Mark(const Stamp& stamp) { count = stamp.n; }
};

}  // namespace

// The strings are the names that scene files use as component keys and in "call", so renaming one
// breaks the JSON in this file. awakes is left out, so it is not among the fields a scene can set.
// Probe is still visible here because names in an unnamed namespace reach the rest of the file.
ORCHARD_REFLECT(Probe) {
  r.Field("count", &Probe::count);
  r.Field("speed", &Probe::speed);
  r.Field("label", &Probe::label);
  r.Field("target", &Probe::target);
  r.Field("peer", &Probe::peer);
  r.Field("levels", &Probe::levels);
  r.Field("onPoke", &Probe::onPoke);
  r.Method("Bump", &Probe::Bump);
  r.Method("Scale", &Probe::Scale);
  r.Method("Mark", &Probe::Mark);
}

namespace {

// path has to match the error's path exactly, while message need only occur somewhere in its text.
// name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct ErrorCase {
  const char* name;
  const char* text;
  const char* path;     // expected JSON path in the message ("" for none)
  const char* message;  // expected fragment of the message
};

// The numbers sit just past a type's range. 2147483648 is one above the largest 32-bit int, and
// 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits. 1e39 fits a double but not a float,
// and 1e400 does not even fit a double. Positions in messages are line:column counted from 1: in
// number_beyond_double the text before 1e400 is 27 characters long, hence "1:28". Editing the
// spacing of such a text shifts the expected column.
const ErrorCase kErrors[] = {
    {"syntax", "{\"objects\": [\n  {\"name\": }\n]}", "", "2:"},
    {"not_object", "[]", "", "expected a scene object"},
    {"missing_objects", "{}", "", "missing \"objects\""},
    {"unknown_top_key", R"({"objects": [], "extra": 1})", "extra", "unknown key"},
    {"unknown_object_key", R"({"objects": [{"nmae": "a"}]})", "objects[0].nmae", "unknown key"},
    {"unknown_type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "objects[0].components[0].type", "unknown component type 'Nope'"},
    {"unknown_field", R"({"objects": [{"components": [{"type": "Probe", "cont": 1}]}]})",
     "objects[0].components[0].cont", "unknown field 'cont' of Probe"},
    {"wrong_field_type", R"({"objects": [{"components": [{"type": "Probe", "count": "x"}]}]})",
     "objects[0].components[0].count", "expected an integer"},
    {"wrong_vector_element",
     R"({"objects": [{"components": [{"type": "Probe", "levels": [1, "two"]}]}]})",
     "objects[0].components[0].levels[1]", "expected an integer"},
    {"bad_position", R"({"objects": [{"position": [1, 2]}]})", "objects[0].position",
     "array of 3 numbers"},
    {"unknown_ref", R"({"objects": [{"components": [{"type": "Probe", "target": "#ghost"}]}]})",
     "objects[0].components[0].target", "no object with id 'ghost'"},
    {"ref_without_component",
     R"({"objects": [{"id": "a"}, {"components": [{"type": "Probe", "peer": "#a"}]}]})",
     "objects[1].components[0].peer", "has the referenced component"},
    {"unknown_template", R"({"objects": [{"use": "$Ghost"}]})", "objects[0].use",
     "no template named 'Ghost'"},
    {"template_cycle", R"({"templates": {"A": {"use": "$A"}}, "objects": []})", "templates.A",
     "nest too deeply"},
    {"duplicate_id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "objects[1].id",
     "duplicate id 'a'"},
    {"event_unknown_method",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "onPoke": [{"target": "#a", "component": "Probe", "call": "Nope"}]}]}]})",
     "objects[0].components[0].onPoke[0].call", "a method registered for Probe"},
    {"event_bad_arg",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "onPoke": [{"target": "#a", "component": "Probe", "call": "Bump", "arg": "x"}]}]}]})",
     "objects[0].components[0].onPoke[0].arg", "an integer argument"},
    {"event_record_arg",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "onPoke": [{"target": "#a", "component": "Probe", "call": "Mark", "arg": 3}]}]}]})",
     "objects[0].components[0].onPoke[0].arg", "a record only code can pass"},
    {"event_int_arg_out_of_range",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "onPoke": [{"target": "#a", "component": "Probe", "call": "Bump", "arg": 2147483648}]}]}]})",
     "objects[0].components[0].onPoke[0].arg", "an integer from -2147483648 to 2147483647"},
    {"event_float_arg_out_of_range",
     R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "onPoke": [{"target": "#a", "component": "Probe", "call": "Scale", "arg": 1e39}]}]}]})",
     "objects[0].components[0].onPoke[0].arg", "a number from"},
    {"int_field_out_of_range",
     R"({"objects": [{"components": [{"type": "Probe", "count": 2147483648}]}]})",
     "objects[0].components[0].count", "an integer from -2147483648 to 2147483647, got 2147483648"},
    {"float_field_out_of_range",
     R"({"objects": [{"components": [{"type": "Probe", "speed": 1e39}]}]})",
     "objects[0].components[0].speed", "a number from"},
    {"list_element_out_of_range",
     R"({"objects": [{"components": [{"type": "Probe", "levels": [1, 4294967296]}]}]})",
     "objects[0].components[0].levels[1]", "got 4294967296"},
    {"position_component_out_of_range", R"({"objects": [{"position": [0, -1e39, 0]}]})",
     "objects[0].position[1]", "a number from"},
    {"number_beyond_double", R"({"objects": [{"position": [1e400, 0, 0]}]})",
     "objects[0].position[0]", "1:28: objects[0].position[0]: number out of range: 1e400"},
    {"number_beyond_double_in_template",
     "{\"templates\": {\"T\": {\"components\": [\n  {\"type\": \"Probe\", \"speed\": -1e400}]}},\n"
     " \"objects\": []}",
     "templates.T.components[0].speed",
     "2:30: templates.T.components[0].speed: number out of range"},
    {"number_beyond_double_as_key_value", R"({"objects": [], "name": 1e400})", "name",
     "number out of range"},
    {"duplicate_key", R"({"objects": [{"name": "a", "name": "b"}]})", "objects[0].name",
     "duplicate key 'name'"},
    {"uniform_scale_out_of_range", R"({"objects": [{"scale": 1e39}]})", "objects[0].scale",
     "a number from"},
};

class SceneErrors : public ::testing::TestWithParam<ErrorCase> {};

// The world already holds one object, so a final count of 1 shows two things: the failed load
// added nothing, and it did not clear what was there.
TEST_P(SceneErrors, NameFilePathAndExpectationAndLeaveNothing) {
  World world;
  world.CreateObject("existing");
  SceneError error;
  EXPECT_FALSE(SceneLoader::LoadText(world, GetParam().text, "test.json", error));
  std::string text = error.ToString();
  EXPECT_NE(text.find("test.json"), std::string::npos) << text;
  EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
  EXPECT_EQ(error.path, GetParam().path) << text;
  EXPECT_EQ(world.ObjectCount(), 1u) << "a failed load left objects behind";
}

// Names each test after its table row, so a failure shows the case and not an index.
INSTANTIATE_TEST_SUITE_P(Loader, SceneErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty "objects" list is valid; leaving the key out is the missing_objects error in the table
// above.
TEST(SceneLoader, MinimalSceneLoads) {
  World world;
  SceneError error;
  EXPECT_TRUE(SceneLoader::LoadText(world, R"({"objects": []})", "min.json", error));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(SceneLoader, MissingFileIsNamed) {
  World world;
  SceneError error;
  EXPECT_FALSE(SceneLoader::LoadFile(world, "/no/such/scene.json", error));
  EXPECT_NE(error.ToString().find("/no/such/scene.json"), std::string::npos);
}

// Follows one scene through the whole build: template uses with overrides, references by id, an
// event bound to two objects, and finally a copy made from the template at run time.
TEST(SceneLoader, BuildsTreeWithFieldsReferencesTemplatesAndEvents) {
  // w1 repeats the Probe entry to override count and add a label, and this merges with the
  // template's Probe: target is not repeated, yet still leads to the head. w2 overrides no
  // component fields, so it keeps count 1, and it starts inactive. "$Walker" refers to the
  // template itself, "#w1:Probe" to a component on w1.
  const char* text = R"({
    "templates": {
      "Walker": {"name": "Walker", "tag": "Customer",
                 "components": [{"type": "Probe", "count": 1, "target": "#head"}],
                 "children": [{"id": "head", "name": "Head"}]}
    },
    "objects": [
      {"id": "town", "name": "Town1", "position": [1, 0, 2], "rotation": [0, 90, 0],
       "children": [
         {"id": "w1", "use": "$Walker", "name": "W1",
          "components": [{"type": "Probe", "count": 5, "label": "first"}]},
         {"id": "w2", "use": "$Walker", "active": false}
       ]},
      {"id": "ctl", "components": [{"type": "Probe", "peer": "#w1:Probe", "target": "$Walker",
        "levels": [1, 2, 3],
        "onPoke": [{"target": "#w1", "component": "Probe", "call": "Bump", "arg": 2},
                   {"target": "#w2", "component": "GameObject", "call": "SetActive", "arg": true}]}]}
    ]})";
  World world;
  SceneError error;
  ASSERT_TRUE(SceneLoader::LoadText(world, text, "t.json", error)) << error.ToString();
  SceneObject* w1 = world.Find("#w1");
  SceneObject* w2 = world.Find("#w2");
  ASSERT_TRUE(w1 && w2);
  EXPECT_EQ(w1->name(), "W1");
  EXPECT_EQ(w1->tag(), "Customer");
  // Without a '#', Find takes names joined by slashes: this is the name Town1, not the id "town".
  EXPECT_EQ(world.Find("Town1/W1"), w1);
  auto* p1 = w1->GetComponent<Probe>();
  EXPECT_EQ(p1->count, 5);
  EXPECT_EQ(p1->label, "first");
  // Awake has already run by the time LoadText returns; no Step is needed.
  EXPECT_EQ(p1->awakes, 1);
  // Each use of the template gets its own "head".
  EXPECT_EQ(p1->target.get(), &w1->transform().Find("Head")->gameObject());
  auto* p2 = w2->GetComponent<Probe>();
  EXPECT_EQ(p2->target.get(), &w2->transform().Find("Head")->gameObject());
  EXPECT_EQ(p2->count, 1);
  EXPECT_EQ(p2->awakes, 0);  // inactive: not awake yet
  // w1 sets no position of its own, so it sits at its parent's origin, where x is 1. The parent's
  // 90 degree turn cannot move it.
  EXPECT_NEAR(w1->transform().position().x, 1.0f, 1e-5);

  auto* ctl = world.Find("#ctl")->GetComponent<Probe>();
  EXPECT_EQ(ctl->peer.get(), p1);
  EXPECT_EQ(ctl->levels, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(ctl->target);
  EXPECT_FALSE(ctl->target->activeInHierarchy());  // templates never run
  // Runs both bound calls: Bump(2) takes w1's count from 5 to 7, and SetActive(true) switches w2
  // on.
  ctl->onPoke.Invoke();
  EXPECT_EQ(p1->count, 7);
  EXPECT_TRUE(w2->activeInHierarchy());

  // The source is inactive as a template, but the copy runs: its Awake is counted once. Its target
  // must lead to the copy's own Head and not back into the template.
  SceneObject* copy = world.Instantiate(*ctl->target);
  auto* pc = copy->GetComponent<Probe>();
  EXPECT_EQ(pc->target.get(), &copy->transform().Find("Head")->gameObject());
  EXPECT_EQ(pc->awakes, 1);
}

// Gives each test a fresh folder with a build list of two scenes, a.json at index 0 and b.json at
// index 1. The scenes lie beside the list because its entries are relative to the list's folder.
class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    Write("build.json", R"({"scenes": ["a.json", "b.json"]})");
    Write("a.json", R"({"objects": [{"id": "a", "name": "A"}]})");
    Write("b.json", R"({"objects": [{"id": "b", "name": "B",
                         "components": [{"type": "Probe"}]}]})");
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and a load
  // that follows sees the whole text. Writing an existing name replaces the file.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  engine::testing::TempFolder temp_;
  std::filesystem::path dir_;
};

TEST_F(ScenesTest, LoadByIndexReplacesSceneButKeepsKeptObjects) {
  World world;
  auto& scenes = world.Emplace<Scenes>(world);
  SceneError error;
  ASSERT_TRUE(scenes.LoadBuildList((dir_ / "build.json").string(), error)) << error.ToString();
  ASSERT_TRUE(scenes.LoadNow(0, error)) << error.ToString();
  auto& service = world.CreateObject("Service");
  // Marks the object to survive the switch; #a, which came from the old scene, is gone after the
  // Step below.
  world.DontDestroyOnLoad(service);
  EXPECT_TRUE(world.Find("#a"));
  // Only requests the switch, which the test looks for after the next Step. LoadNow acts at once
  // and reports through its error argument.
  scenes.Load(1);
  world.Step();
  EXPECT_FALSE(world.Find("#a"));
  EXPECT_TRUE(world.Find("#b"));
  EXPECT_TRUE(world.Find("Service"));
  EXPECT_EQ(scenes.activeSceneIndex(), 1);
  // The list has just two entries, so 7 is out of range and the call has to fail without touching
  // the running scene.
  EXPECT_FALSE(scenes.LoadNow(7, error));
  EXPECT_TRUE(world.Find("#b")) << "a failed load must keep the current scene";
}

// Load has no error argument, so a failure during Step can only be read from lastLoadFailure.
TEST_F(ScenesTest, AFailedLaterLoadIsKeptForTheRunnerUntilALoadSucceeds) {
  Write("build.json", R"({"scenes": ["a.json", "bad.json"]})");
  // The file exists and only its second position element is bad, so the failure comes from reading
  // the scene's content.
  Write("bad.json", R"({"objects": [{"position": [0, 1e400, 0]}]})");
  World world;
  auto& scenes = world.Emplace<Scenes>(world);
  SceneError error;
  ASSERT_TRUE(scenes.LoadBuildList((dir_ / "build.json").string(), error));
  ASSERT_TRUE(scenes.LoadNow(0, error));
  scenes.Load(1);
  world.Step();
  const SceneError* deferred = scenes.lastLoadFailure();
  ASSERT_NE(deferred, nullptr);
  EXPECT_EQ(deferred->file, (dir_ / "bad.json").string());
  EXPECT_EQ(deferred->path, "objects[0].position[1]");
  EXPECT_TRUE(world.Find("#a")) << "the running scene stays";

  auto op = scenes.LoadAsync(1);
  // The step count is capped so that an operation that never finishes fails the test instead of
  // hanging it.
  for (int i = 0; i < 4 && !op->isDone(); ++i)
    world.Step();
  EXPECT_TRUE(op->failed());
  ASSERT_NE(scenes.lastLoadFailure(), nullptr);
  EXPECT_EQ(scenes.lastLoadFailure()->path, "objects[0].position[1]");

  // A later load that succeeds clears the stored failure, so null means there is none outstanding.
  scenes.Load(0);
  world.Step();
  EXPECT_EQ(scenes.lastLoadFailure(), nullptr);
}

TEST_F(ScenesTest, AsyncLoadHoldsActivationUntilAllowed) {
  World world;
  auto& scenes = world.Emplace<Scenes>(world);
  SceneError error;
  ASSERT_TRUE(scenes.LoadBuildList((dir_ / "build.json").string(), error));
  ASSERT_TRUE(scenes.LoadNow(0, error));
  auto op = scenes.LoadAsync(1);
  // Set before the first Step, so that the new scene has no chance to activate.
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    world.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  // Progress stops at 0.9 while activation is held, and the remaining step to 1.0 comes with the
  // activation itself.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // During the hold both scenes are in the world: #a is still the current one, and #b is built and
  // can be found but has not had its Awake.
  EXPECT_TRUE(world.Find("#a"));
  SceneObject* b = world.Find("#b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetComponent<Probe>()->awakes, 0) << "held scene must not run yet";
  op->allowSceneActivation = true;
  // One Step after permission is enough to finish: the old scene goes, and the new Probe wakes
  // exactly once.
  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(world.Find("#a"));
  EXPECT_EQ(world.Find("#b")->GetComponent<Probe>()->awakes, 1);
}

}  // namespace
