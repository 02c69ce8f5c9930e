/*
 * Checks in which order and in which frame the world calls its components, and what becomes of
 * objects that are destroyed, copied, moved or searched for. The table cases act on a fresh world
 * while Recorder components write each call into a journal, which is then compared as a whole, so
 * a missing, extra or misplaced call fails the case. Markers pushed between the actions show which
 * action caused which call. The single tests after the table look at references, copies, lookups
 * and transforms directly. A call to Step runs a whole frame, including the destruction queued
 * during it.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestComponents.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

struct LifecycleCase {
  const char* name;
  // Acts on the world and may push markers of its own or clear the journal to drop the setup
  // calls.
  std::function<void(World&, Journal&)> act;
  Journal expected;
};

Recorder& AddRecorder(SceneObject& o, Journal& j, const char* label) {
  return o.AddComponent<Recorder>(j, label);
}

class LifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTest, CallsHappenInContractOrder) {
  Journal journal;  // outlives the world, which reports OnDisable/OnDestroy as it ends
  World world;
  GetParam().act(world, journal);
  // Compared while the world is still alive, so the calls made as it ends are not in the expected
  // lists.
  EXPECT_EQ(journal, GetParam().expected);
}

const LifecycleCase kCases[] = {
    {"created_active_runs_awake_enable_then_start_next_frame",
     [](World& w, Journal& j) {
       // The object is already active, so Awake and OnEnable run inside AddComponent and land
       // before the "step" marker, while Start waits for the frame.
       AddRecorder(w.CreateObject("a"), j, "a");
       j.push_back("step");
       w.Step();
     },
     {"a:Awake", "a:OnEnable", "step", "a:Start", "a:Update", "a:LateUpdate"}},
    {"created_inactive_awakes_at_first_activation",
     [](World& w, Journal& j) {
       auto& o = w.CreateObject("a");
       // Has to come before the recorder is added; on an active object Awake would run at once,
       // ahead of the "activate" marker.
       o.SetActive(false);
       AddRecorder(o, j, "a");
       j.push_back("activate");
       o.SetActive(true);
     },
     {"activate", "a:Awake", "a:OnEnable"}},
    {"activation_is_parent_first",
     [](World& w, Journal& j) {
       auto& p = w.CreateObject("p");
       p.SetActive(false);
       auto& c = w.CreateObject("c", &p.transform());
       // The child's recorder is added first on purpose: a world that went by order of adding
       // would give c before p and fail.
       AddRecorder(c, j, "c");
       AddRecorder(p, j, "p");
       p.SetActive(true);
     },
     {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}},
    {"disabled_component_awakes_but_does_not_enable",
     [](World& w, Journal& j) {
       auto& o = w.CreateObject("a");
       o.SetActive(false);
       auto& r = AddRecorder(o, j, "a");
       // Clears the enabled flag before the object is first activated, so the activation brings
       // Awake without OnEnable.
       r.SetEnabledSilently(false);
       o.SetActive(true);
       // Nothing may be recorded in this frame: Start, too, is held back until the component has
       // been enabled.
       w.Step();
       j.push_back("enable");
       r.SetEnabled(true);
       w.Step();
     },
     {"a:Awake", "enable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
    {"object_created_during_update_waits_for_next_frame",
     [](World& w, Journal& j) {
       struct Spawner : Component {
         Journal* j;
         bool done = false;
         void Update() override {
           // Without this guard the second frame would create another object and add its Awake and
           // OnEnable to the journal.
           if (done) return;
           done = true;
           AddRecorder(world().CreateObject("late"), *j, "late");
         }
       };
       w.CreateObject("s").AddComponent<Spawner>().j = &j;
       w.Step();
       j.push_back("frame2");
       w.Step();
     },
     {"late:Awake", "late:OnEnable", "frame2", "late:Start", "late:Update", "late:LateUpdate"}},
    {"destroy_is_deferred_to_end_of_frame",
     [](World& w, Journal& j) {
       auto& o = w.CreateObject("a");
       AddRecorder(o, j, "a");
       w.Step();
       // Drops Awake, OnEnable, Start and the first frame's updates, so the list begins at the
       // destruction.
       j.clear();
       w.Destroy(&o);
       j.push_back("queued");
       w.Step();
     },
     {"queued", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}},
    {"deactivate_disables_children",
     [](World& w, Journal& j) {
       auto& p = w.CreateObject("p");
       auto& c = w.CreateObject("c", &p.transform());
       AddRecorder(p, j, "p");
       AddRecorder(c, j, "c");
       j.clear();
       p.SetActive(false);
       c.SetActive(false);  // already inactive in hierarchy: no second call
       // The child's own flag is now off, so the parent's return brings p:OnEnable alone.
       p.SetActive(true);
     },
     {"p:OnDisable", "c:OnDisable", "p:OnEnable"}},
    {"reparent_under_inactive_parent_disables",
     [](World& w, Journal& j) {
       auto& p = w.CreateObject("p");
       p.SetActive(false);
       auto& c = w.CreateObject("c");
       AddRecorder(c, j, "c");
       j.clear();
       c.transform().SetParent(&p.transform());
       // The child's own flag was never cleared, so leaving the inactive parent is enough to
       // enable it again.
       c.transform().SetParent(nullptr);
     },
     {"c:OnDisable", "c:OnEnable"}},
};

INSTANTIATE_TEST_SUITE_P(Contract, LifecycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both objects queue each other for destruction and create a new object while the world is going
// through its updates. Destruction waits for the end of the frame, so whichever updates first
// still finds the other one alive.
TEST(Lifecycle, DestroyingInsideUpdateWhileOthersIterateIsSafe) {
  World world;
  struct Killer : Component {
    Ref<SceneObject> victim;
    void Update() override {
      // The reference reads as none once the victim is gone, so the check keeps a null pointer
      // from reaching Destroy.
      if (victim) world().Destroy(victim.get());
      world().CreateObject("spawned");
    }
  };
  auto& a = world.CreateObject("a");
  auto& b = world.CreateObject("b");
  a.AddComponent<Killer>().victim = &b;
  b.AddComponent<Killer>().victim = &a;
  Ref<SceneObject> ra = &a, rb = &b;
  world.Step();
  world.Step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
}

TEST(Lifecycle, RefsReadAsNoneAfterDestruction) {
  World world;
  auto& o = world.CreateObject("a");
  // Made without a journal, so Note drops its calls.
  auto& r = o.AddComponent<Recorder>();
  Ref<SceneObject> obj = &o;
  Ref<Recorder> comp = &r;
  Ref<Transform> tr = &o.transform();
  world.Destroy(&o);
  EXPECT_TRUE(obj);  // still there until the end of the frame
  world.Step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tr);
  EXPECT_EQ(comp.get(), nullptr);
}

TEST(Lifecycle, InstantiateCopiesTreeAndRemapsInternalReferences) {
  World world;
  auto& tpl = world.CreateObject("tpl");
  tpl.SetActive(false);
  tpl.SetTag("Customer");
  auto& child = world.CreateObject("child", &tpl.transform());
  child.transform().SetLocalPosition({1, 2, 3});
  auto& c = tpl.AddComponent<enginetest::Counter>();
  c.amount = 7;
  c.link = &child;
  auto& outside = world.CreateObject("outside");
  // This link leaves the copied tree, unlike the one from the template to its child, so the two
  // counters cover both ways of treating a reference.
  child.AddComponent<enginetest::Counter>().link = &outside;

  SceneObject* copy = world.Instantiate(tpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag(), "Customer");
  EXPECT_FALSE(copy->activeSelf());
  auto* cc = copy->GetComponent<enginetest::Counter>();
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->amount, 7);
  Transform* copiedChild = copy->transform().Find("child");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(cc->link.get(), &copiedChild->gameObject());  // inside the tree: the copy
  EXPECT_EQ(copiedChild->localPosition(), glm::vec3(1, 2, 3));
  auto* childCounter = copiedChild->gameObject().GetComponent<enginetest::Counter>();
  EXPECT_EQ(childCounter->link.get(), &outside);  // outside the tree: unchanged
}

TEST(Lifecycle, FindByPathAndTag) {
  World world;
  auto& town = world.CreateObject("Town1");
  auto& trees = world.CreateObject("Trees", &town.transform());
  auto& tree = world.CreateObject("Tree0", &trees.transform());
  tree.SetTag("RealEstate");
  tree.SetSceneId("tree0");
  EXPECT_EQ(world.Find("Town1/Trees/Tree0"), &tree);
  // A leading # looks the object up by its scene id instead of by path.
  EXPECT_EQ(world.Find("#tree0"), &tree);
  EXPECT_EQ(world.Find("Town1/Nope"), nullptr);
  EXPECT_EQ(world.FindObjectsWithTag("RealEstate").size(), 1u);
  // The tree's own flag stays on; an inactive parent is enough to hide it from the search by tag.
  trees.SetActive(false);
  EXPECT_TRUE(world.FindObjectsWithTag("RealEstate").empty());
}

}  // namespace

namespace {
TEST(TransformMath, EulerRoundTripsAndParentsCompose) {
  const glm::vec3 cases[] = {{0, 90, 0}, {30, 45, 10}, {10, 200, 350}, {80, 0, 0}};
  for (const auto& e : cases) {
    glm::quat q = engine::QuatFromEuler(e);
    // Compares rotations and not angles, since different Euler angles can describe the same
    // rotation.
    glm::quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
    // q and -q are the same rotation, so the dot product of equal rotations may be 1 or -1; hence
    // the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  engine::World world;
  auto& parent = world.CreateObject("p");
  auto& child = world.CreateObject("c", &parent.transform());
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  child.transform().SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is turned to (1, 0, 0) and added to the parent's (1, 0, 0), which gives
  // x = 2 and z = 0.
  glm::vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);  // +Z turned 90 degrees about Y points along +X
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // With true the world position is kept when the parent goes; keeping the local position (0, 0,
  // 1) instead would give x = 0.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 2.0f, 1e-5f);
}
}  // namespace
