// The cached world matrix, position and rotation must always equal what the parent chain gives,
// bit for bit, after any change anywhere in the tree; and the version must move exactly where
// the world moved.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <string>

#include "engine/core/World.h"

using namespace engine;

namespace {

// The world matrix from scratch, the way the parent chain defines it.
glm::mat4 Reference(const Transform& t) {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                    glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? Reference(*t.parent()) * local : local;
}

// A point of `t`'s space in world space, level by level up the chain.
glm::vec3 ReferencePoint(const Transform& t, const glm::vec3& local) {
  glm::vec3 p = t.localRotation() * (local * t.localScale()) + t.localPosition();
  return t.parent() ? ReferencePoint(*t.parent(), p) : p;
}
glm::vec3 ReferencePosition(const Transform& t) {
  return t.parent() ? ReferencePoint(*t.parent(), t.localPosition()) : t.localPosition();
}
glm::quat ReferenceRotation(const Transform& t) {
  return t.parent() ? ReferenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Cached matrix, position and rotation against the chain, bit for bit.
void ExpectExact(const Transform& t, const std::string& what) {
  EXPECT_EQ(t.localToWorldMatrix(), Reference(t)) << what;
  glm::vec3 p = t.position(), q = ReferencePosition(t);
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0) << what << " position";
  glm::quat r = t.rotation(), u = ReferenceRotation(t);
  EXPECT_EQ(std::memcmp(&r, &u, sizeof r), 0) << what << " rotation";
}

// root -> arm -> hand, root -> leg; `loose` stands alone.
struct Tree {
  explicit Tree(World& w)
      : root(w.CreateObject("root").transform()),
        arm(w.CreateObject("arm", &root).transform()),
        hand(w.CreateObject("hand", &arm).transform()),
        leg(w.CreateObject("leg", &root).transform()),
        loose(w.CreateObject("loose").transform()) {
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({0, 30, 0});
    arm.SetLocalPosition({0, 1, 0});
    arm.SetLocalScale({2, 2, 2});
    hand.SetLocalPosition({0.5f, 0, 0});
    leg.SetLocalPosition({0, -1, 0});
    loose.SetLocalPosition({-4, 0, 4});
  }
  std::map<std::string, Transform*> all() {
    return {{"root", &root}, {"arm", &arm}, {"hand", &hand}, {"leg", &leg}, {"loose", &loose}};
  }
  Transform &root, &arm, &hand, &leg, &loose;
};

struct CacheCase {
  const char* name;
  std::function<void(Tree&)> change;
  std::set<std::string> moved;  // whose world placement changes
};

void PrintTo(const CacheCase& c, std::ostream* os) {
  *os << c.name;
}

class TransformCacheTest : public ::testing::TestWithParam<CacheCase> {};

TEST_P(TransformCacheTest, RebuildsExactlyWhatMoved) {
  World world;
  Tree tree(world);
  std::map<std::string, std::uint32_t> before;
  for (auto& [name, t] : tree.all()) {
    ExpectExact(*t, name);
    before[name] = t->worldVersion();
  }
  GetParam().change(tree);
  // Read leaves first: a child must not rely on its parent having been read.
  for (const char* name : {"hand", "leg", "arm", "root", "loose"}) {
    Transform& t = *tree.all()[name];
    ExpectExact(t, name);
    EXPECT_EQ(t.worldVersion() != before[name], GetParam().moved.count(name) == 1) << name;
  }
}

const CacheCase kCacheCases[] = {
    {"nothing", [](Tree&) {}, {}},
    {"leaf_position",
     [](Tree& t) {
       t.hand.SetLocalPosition({0, 3, 0});
     },
     {"hand"}},
    {"root_position_moves_the_subtree",
     [](Tree& t) {
       t.root.SetLocalPosition({5, 0, 0});
     },
     {"root", "arm", "hand", "leg"}},
    {"middle_rotation",
     [](Tree& t) {
       t.arm.Rotate({0, 0, 45});
     },
     {"arm", "hand"}},
    {"middle_scale",
     [](Tree& t) {
       t.arm.SetLocalScale({1, 3, 1});
     },
     {"arm", "hand"}},
    {"world_position_of_a_child",
     [](Tree& t) {
       t.hand.SetPosition({9, 9, 9});
     },
     {"hand"}},
    {"world_rotation", [](Tree& t) { t.leg.SetRotation(glm::quat(0, 0, 1, 0)); }, {"leg"}},
    {"euler_angles",
     [](Tree& t) {
       t.root.SetLocalEulerAngles({10, 0, 0});
     },
     {"root", "arm", "hand", "leg"}},
    {"look_at",
     [](Tree& t) {
       t.arm.LookAt({10, 0, 10});
     },
     {"arm", "hand"}},
    {"translate",
     [](Tree& t) {
       t.leg.Translate({0, 0, 1});
     },
     {"leg"}},
    {"the_same_values_again_change_nothing",
     [](Tree& t) {
       t.root.SetLocalPosition(t.root.localPosition());
       t.arm.SetLocalScale(t.arm.localScale());
       t.leg.SetParent(&t.root);
     },
     {}},
    {"negative_zero_is_a_change",
     [](Tree& t) {
       t.loose.SetLocalPosition({-4, -0.0f, 4});
     },
     {"loose"}},
    {"reparent_keeping_world", [](Tree& t) { t.arm.SetParent(&t.loose, true); }, {"arm", "hand"}},
    {"reparent_keeping_local", [](Tree& t) { t.arm.SetParent(&t.loose, false); }, {"arm", "hand"}},
    {"detach_to_the_root", [](Tree& t) { t.hand.SetParent(nullptr, false); }, {"hand"}},
    {"move_the_new_parent_after_reparenting",
     [](Tree& t) {
       t.leg.SetParent(&t.loose, false);
       t.loose.SetLocalPosition({0, 7, 0});
     },
     {"leg", "loose"}},
    {"change_below_then_above",
     [](Tree& t) {
       t.hand.SetLocalPosition({1, 1, 1});
       t.root.SetLocalScale({0.5f, 0.5f, 0.5f});
     },
     {"root", "arm", "hand", "leg"}},
    {"sibling_order_is_no_move", [](Tree& t) { t.leg.SetSiblingIndex(0); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransformCacheTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A child read before its freshly moved parent, in the middle of a chain of reads and writes.
TEST(TransformCache, InterleavedReadsAndWritesStayExact) {
  World world;
  Tree tree(world);
  for (int i = 0; i < 20; ++i) {
    tree.hand.position();
    tree.root.SetLocalPosition({float(i), 0, 0});
    ExpectExact(tree.hand, "hand " + std::to_string(i));
    tree.arm.SetLocalEulerAngles({0, float(10 * i), 0});
    tree.hand.rotation();
    ExpectExact(tree.leg, "leg " + std::to_string(i));
    ExpectExact(tree.hand, "hand " + std::to_string(i));
  }
}

// Destroying a parent detaches nothing that survives, but a surviving child moved off a
// destroyed branch must see its new parent's frame.
TEST(TransformCache, ChildTakenOffADestroyedParentFollowsItsNewOne) {
  World world;
  Tree tree(world);
  tree.hand.localToWorldMatrix();
  tree.hand.SetParent(&tree.loose, false);
  world.Destroy(&tree.arm.gameObject());
  world.Step();
  tree.loose.SetLocalPosition({0, 0, -8});
  ExpectExact(tree.hand, "hand");
}

}  // namespace
