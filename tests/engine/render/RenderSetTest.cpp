// The world's lists of what draws: mesh renderers joining and leaving with their lifecycle,
// static scenery holding its matrix, and the main camera and light found through the lists
// exactly as a search of every object finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSet.h"

namespace engine {
namespace {

// A parent "Group" with three renderers under it ("A", "B", "C").
class RenderSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    group_ = &world_.CreateObject("Group");
    for (const char* name : {"A", "B", "C"}) {
      auto& o = world_.CreateObject(name, &group_->transform());
      renderers_.push_back(&o.AddComponent<MeshRenderer>());
    }
  }
  // Names in the set, sorted, after checking that every slot points back at its entry.
  std::vector<std::string> Members() {
    std::vector<std::string> names;
    RenderSet* set = world_.Get<RenderSet>();
    if (!set) return names;
    for (const RenderSet::Entry& e : set->meshes())
      names.push_back(e.renderer->name());
    std::sort(names.begin(), names.end());
    return names;
  }
  MeshRenderer& Named(const char* name) {
    return *world_.Find(std::string("Group/") + name)->GetComponent<MeshRenderer>();
  }
  RenderSet::Entry& EntryOf(const MeshRenderer& r) {
    for (RenderSet::Entry& e : world_.Get<RenderSet>()->meshes()) {
      if (e.renderer == &r) return e;
    }
    ADD_FAILURE() << r.name() << " is not in the set";
    return world_.Get<RenderSet>()->meshes().front();
  }

  World world_;
  SceneObject* group_ = nullptr;
  std::vector<MeshRenderer*> renderers_;
};

struct MembershipCase {
  const char* name;
  std::function<void(World&)> change;
  std::vector<std::string> members;
};

void PrintTo(const MembershipCase& c, std::ostream* out) {
  *out << c.name;
}

class RenderSetMembershipTest : public RenderSetTest,
                                public ::testing::WithParamInterface<MembershipCase> {};

TEST_P(RenderSetMembershipTest, HoldsExactlyTheLiveRenderers) {
  ASSERT_EQ(Members(), (std::vector<std::string>{"A", "B", "C"}));
  GetParam().change(world_);
  world_.Step();  // destruction happens at the end of the frame
  EXPECT_EQ(Members(), GetParam().members);
}

MeshRenderer& In(World& w, const char* name) {
  return *w.Find(std::string("Group/") + name)->GetComponent<MeshRenderer>();
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, RenderSetMembershipTest,
    ::testing::Values(
        MembershipCase{
            "DisabledLeaves", [](World& w) { In(w, "A").SetEnabled(false); }, {"B", "C"}},
        MembershipCase{"DeactivatedLeaves",
                       [](World& w) { In(w, "B").gameObject().SetActive(false); },
                       {"A", "C"}},
        MembershipCase{
            "ParentDeactivatedTakesAll", [](World& w) { w.Find("Group")->SetActive(false); }, {}},
        // The first leaving hands its slot to the last; then the moved one leaves too.
        MembershipCase{"SlotHandedOnThenLeaves",
                       [](World& w) {
                         In(w, "A").SetEnabled(false);
                         In(w, "C").SetEnabled(false);
                       },
                       {"B"}},
        MembershipCase{
            "DestroyedLeaves", [](World& w) { w.Destroy(w.Find("Group/C")); }, {"A", "B"}},
        MembershipCase{"ReenabledReturnsOnce",
                       [](World& w) {
                         In(w, "A").SetEnabled(false);
                         In(w, "A").SetEnabled(true);
                         In(w, "A").SetEnabled(true);
                       },
                       {"A", "B", "C"}}),
    [](const ::testing::TestParamInfo<MembershipCase>& info) { return info.param.name; });

TEST_F(RenderSetTest, StaticSceneryHoldsItsMatrixUntilItLosesTheHint) {
  group_->SetStatic(true);  // the hint on an ancestor covers the renderers under it
  MeshRenderer& a = Named("A");
  a.transform().SetLocalPosition({1, 0, 0});
  RenderSet& set = *world_.Get<RenderSet>();
  RenderSet::Entry& entry = EntryOf(a);
  EXPECT_EQ(glm::vec3(set.WorldMatrix(entry)[3]), glm::vec3(1, 0, 0));
  std::uint64_t pin = entry.pin;
  EXPECT_NE(pin, 0u);

  a.transform().SetLocalPosition({5, 0, 0});  // static scenery promises not to move
  EXPECT_EQ(glm::vec3(set.WorldMatrix(entry)[3]), glm::vec3(1, 0, 0));
  EXPECT_EQ(entry.pin, pin);

  group_->SetStatic(false);
  EXPECT_EQ(glm::vec3(set.WorldMatrix(entry)[3]), glm::vec3(5, 0, 0)) << "follows again";
  EXPECT_EQ(entry.pin, 0u);
  a.transform().SetLocalPosition({6, 0, 0});
  EXPECT_EQ(glm::vec3(set.WorldMatrix(entry)[3]), glm::vec3(6, 0, 0));

  a.gameObject().SetStatic(true);  // its own hint, taken anew
  EXPECT_EQ(glm::vec3(set.WorldMatrix(entry)[3]), glm::vec3(6, 0, 0));
  EXPECT_NE(entry.pin, 0u);
  EXPECT_NE(entry.pin, pin) << "a new pin, so derived data is not reused";
}

TEST_F(RenderSetTest, RejoiningStaticSceneryTakesItsMatrixAgain) {
  MeshRenderer& b = Named("B");
  b.gameObject().SetStatic(true);
  b.transform().SetLocalPosition({1, 0, 0});
  RenderSet& set = *world_.Get<RenderSet>();
  EXPECT_EQ(glm::vec3(set.WorldMatrix(EntryOf(b))[3]), glm::vec3(1, 0, 0));
  // Moved while away (a pooled object parked and brought back elsewhere).
  b.gameObject().SetActive(false);
  b.transform().SetLocalPosition({3, 0, 0});
  b.gameObject().SetActive(true);
  EXPECT_EQ(glm::vec3(set.WorldMatrix(EntryOf(b))[3]), glm::vec3(3, 0, 0));
}

// Which object's camera (or light) is the main one, against the search of every object.
struct MainCase {
  const char* name;
  int count;  // objects "V0".."Vn-1", created in order
  std::function<void(World&)> arrange;
  const char* expected;  // null: none
};

void PrintTo(const MainCase& c, std::ostream* out) {
  *out << c.name;
}

class MainViewTest : public ::testing::TestWithParam<MainCase> {
 protected:
  // The main one's object name, "" for none.
  template <class T>
  std::string MainName() {
    World world;
    for (int i = 0; i < GetParam().count; ++i) {
      auto& o = world.CreateObject("V" + std::to_string(i));
      o.AddComponent<Camera>();
      o.AddComponent<Light>();
    }
    GetParam().arrange(world);
    T* main = T::Main(world);
    return main ? main->name() : "";
  }
};

TEST_P(MainViewTest, IsTheFirstActiveEnabledOneInTheWorldsOrder) {
  std::string expected = GetParam().expected ? GetParam().expected : "";
  EXPECT_EQ(MainName<Camera>(), expected) << "camera";
  EXPECT_EQ(MainName<Light>(), expected) << "light";
}

void DisableBoth(World& w, const char* name) {
  w.Find(name)->GetComponent<Camera>()->SetEnabled(false);
  w.Find(name)->GetComponent<Light>()->SetEnabled(false);
}

INSTANTIATE_TEST_SUITE_P(
    Views, MainViewTest,
    ::testing::Values(
        MainCase{"None", 0, [](World&) {}, nullptr}, MainCase{"One", 1, [](World&) {}, "V0"},
        MainCase{"OneDisabled", 1, [](World& w) { DisableBoth(w, "V0"); }, nullptr},
        MainCase{"OneInactive", 1, [](World& w) { w.Find("V0")->SetActive(false); }, nullptr},
        // Enabled later, yet first in the world: the search's answer.
        MainCase{"SeveralTheFirstInTheWorldWins", 2,
                 [](World& w) {
                   DisableBoth(w, "V0");
                   w.Find("V0")->GetComponent<Camera>()->SetEnabled(true);
                   w.Find("V0")->GetComponent<Light>()->SetEnabled(true);
                 },
                 "V0"},
        MainCase{"SeveralOneLeft", 2, [](World& w) { DisableBoth(w, "V0"); }, "V1"},
        MainCase{"Destroyed", 1, [](World& w) { w.DestroyImmediate(w.Find("V0")); }, nullptr},
        MainCase{"FirstDestroyed", 2, [](World& w) { w.DestroyImmediate(w.Find("V0")); }, "V1"}),
    [](const ::testing::TestParamInfo<MainCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
