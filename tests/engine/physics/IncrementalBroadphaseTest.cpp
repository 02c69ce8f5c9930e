// The physics world keeps shapes, grid cells and pairs of colliders that did not move. Whatever
// changes between steps, the pairs it reports must be exactly those a search from scratch finds,
// and its grid must hand out items in the order a fresh grid would.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CellGrid.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using Pair = std::pair<std::string, std::string>;
using PairCounts = std::map<Pair, int>;

Pair Ordered(const std::string& x, const std::string& y) {
  return x < y ? Pair{x, y} : Pair{y, x};
}

struct ContactCounter : Component {
  explicit ContactCounter(PairCounts& c) : counts(&c) {}
  void OnTriggerEnter(Collider& c) override { ++(*counts)[Ordered(name(), c.name())]; }
  void OnTriggerStay(Collider& c) override { ++(*counts)[Ordered(name(), c.name())]; }
  PairCounts* counts;
};

// A small town of every kind of collider; a quarter hang below carriers, which have colliders
// of their own. Churn changes a few things between steps, as play does.
class ChurningTown {
 public:
  ChurningTown(World& world, PairCounts& seen, int count) : rng_(23) {
    for (int i = 0; i < count; ++i) {
      Transform* parent = nullptr;
      if (!objects_.empty() && Chance(0.25f)) parent = &objects_[Index()]->transform();
      SceneObject& o = world.CreateObject("o" + std::to_string(i), parent);
      Place(o);
      o.SetStatic(Chance(0.4f));
      Collider& c = AddCollider(o, i);
      c.isTrigger = Chance(0.5f);
      c.center = {Jitter(), Jitter(), Jitter()};
      o.AddComponent<ContactCounter>(seen);
      objects_.push_back(&o);
    }
  }

  SceneObject& Any() { return *objects_[Index()]; }
  Collider& ColliderOf(SceneObject& o) { return *o.GetComponent<Collider>(); }
  bool Chance(float p) { return std::uniform_real_distribution<float>(0, 1)(rng_) < p; }
  float Jitter() { return std::uniform_real_distribution<float>(-0.5f, 0.5f)(rng_); }
  void Place(SceneObject& o) {
    std::uniform_real_distribution<float> ground(-20, 20), up(0, 3), angle(0, 360), scale(0.5f, 2);
    Transform& t = o.transform();
    if (t.parent()) {
      t.SetLocalPosition({Jitter() * 6, Jitter() * 2, Jitter() * 6});
    } else {
      t.SetPosition({ground(rng_), up(rng_), ground(rng_)});
    }
    t.SetRotation(glm::angleAxis(glm::radians(angle(rng_)), glm::vec3(0, 1, 0)));
    // Uniform: a turned child of a stretched parent would be sheared, which no collider is.
    t.SetLocalScale(glm::vec3(scale(rng_)));
  }
  // Moving a static object is only seen after MarkStaticDirty, so the churn moves only trees
  // with nothing static in them or above them.
  SceneObject& AnyMoving() {
    for (;;) {
      SceneObject& o = Any();
      if (Moveable(o)) return o;
    }
  }
  static bool Moveable(SceneObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent()) {
      if (t->gameObject().isStatic()) return false;
    }
    return StaticFree(o.transform());
  }

  std::set<Pair> BruteForce() const {
    std::vector<const Collider*> live;
    for (SceneObject* o : objects_) {
      for (Collider* c : o->GetComponents<Collider>()) {
        if (c->isActiveAndEnabled()) live.push_back(c);
      }
    }
    std::set<Pair> expected;
    for (std::size_t i = 0; i < live.size(); ++i) {
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        const Collider& p = *live[i];
        const Collider& q = *live[j];
        if (!p.isTrigger && !q.isTrigger) continue;
        if (ShapesOverlap(p.ComputeWorldShape(), q.ComputeWorldShape())) {
          expected.insert(Ordered(p.name(), q.name()));
        }
      }
    }
    return expected;
  }

 private:
  static bool StaticFree(Transform& t) {
    if (t.gameObject().isStatic()) return false;
    for (Transform* child : t.children()) {
      if (!StaticFree(*child)) return false;
    }
    return true;
  }
  std::size_t Index() {
    return std::uniform_int_distribution<std::size_t>(0, objects_.size() - 1)(rng_);
  }
  float Size() { return std::uniform_real_distribution<float>(0.3f, 4)(rng_); }
  Collider& AddCollider(SceneObject& o, int i) {
    switch (i % 3) {
      case 0: {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {Size(), Size(), Size()};
        if (Chance(0.03f)) box.size.x = 70;  // far more cells than the grid files
        return box;
      }
      case 1: {
        auto& ball = o.AddComponent<SphereCollider>();
        ball.radius = Size() * 0.5f;
        return ball;
      }
      default: {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = Size() * 0.3f;
        capsule.height = Size() * 2;
        capsule.direction = static_cast<CapsuleDirection>(i % 3);
        return capsule;
      }
    }
  }

  std::mt19937 rng_;
  std::vector<SceneObject*> objects_;
};

struct ChurnCase {
  const char* name;
  std::function<void(ChurningTown&)> churn;  // run a few times between two steps
};

void PrintTo(const ChurnCase& c, std::ostream* os) {
  *os << c.name;
}

class IncrementalBroadphaseTest : public ::testing::TestWithParam<ChurnCase> {};

TEST_P(IncrementalBroadphaseTest, ReportsWhatASearchFromScratchFinds) {
  PairCounts seen;
  World world;
  ChurningTown town(world, seen, 300);
  for (int round = 0; round < 12; ++round) {
    seen.clear();
    world.Step();
    PairCounts expected;
    for (const Pair& p : town.BruteForce())
      expected[p] = 2;  // one call to each side
    ASSERT_GT(expected.size(), 40u) << "the town should be crowded enough to mean something";
    ASSERT_EQ(seen, expected) << "round " << round;
    for (int i = 0; i < 15; ++i)
      GetParam().churn(town);
  }
}

const ChurnCase kChurnCases[] = {
    {"nothing_moves", [](ChurningTown&) {}},
    {"a_few_move", [](ChurningTown& t) { t.Place(t.AnyMoving()); }},
    {"carriers_move_their_children",
     [](ChurningTown& t) {
       SceneObject& o = t.AnyMoving();
       Transform* top = &o.transform();
       while (top->parent())
         top = top->parent();
       if (ChurningTown::Moveable(top->gameObject())) t.Place(top->gameObject());
     }},
    {"same_place_written_again",
     [](ChurningTown& t) {
       Transform& tr = t.Any().transform();
       tr.SetLocalPosition(tr.localPosition());
     }},
    {"static_flags_flip",
     [](ChurningTown& t) {
       SceneObject& o = t.Any();
       o.SetStatic(!o.isStatic());
     }},
    {"dimensions_change",
     [](ChurningTown& t) {
       SceneObject& o = t.AnyMoving();
       Collider& c = t.ColliderOf(o);
       c.center += glm::vec3(t.Jitter() * 4, 0, t.Jitter() * 4);
       if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->size *= 1.5f;
       if (auto* ball = dynamic_cast<SphereCollider*>(&c)) ball->radius *= 1.5f;
       if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) capsule->height *= 1.5f;
     }},
    {"trigger_flags_flip",
     [](ChurningTown& t) {
       Collider& c = t.ColliderOf(t.Any());
       c.isTrigger = !c.isTrigger;
     }},
    {"colliders_switch_off_and_on",
     [](ChurningTown& t) {
       Collider& c = t.ColliderOf(t.Any());
       c.SetEnabled(!c.enabled());
     }},
    {"objects_reparent",
     [](ChurningTown& t) {
       SceneObject& o = t.AnyMoving();
       SceneObject& to = t.AnyMoving();
       o.transform().SetParent(t.Chance(0.3f) ? nullptr : &to.transform(), t.Chance(0.5f));
     }},
    {"everything_at_once",
     [](ChurningTown& t) {
       t.Place(t.AnyMoving());
       SceneObject& o = t.Any();
       if (t.Chance(0.3f)) o.SetStatic(!o.isStatic());
       Collider& c = t.ColliderOf(t.Any());
       if (t.Chance(0.3f)) c.SetEnabled(!c.enabled());
       if (t.Chance(0.3f)) c.isTrigger = !c.isTrigger;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, IncrementalBroadphaseTest, ::testing::ValuesIn(kChurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What a grid hands out for a probe, in order.
std::vector<std::uint32_t> Near(const CellGrid& grid, const Bounds& probe) {
  std::vector<std::uint32_t> out;
  grid.ForEachNear(probe, [&](std::uint32_t item) { out.push_back(item); });
  return out;
}

// Inserts, moves, removals and renumbering in any order leave the grid handing out items in
// the order of a grid built afresh from the same boxes: the mover and the queries depend on it.
TEST(CellGridUpdates, HandOutItemsInTheOrderOfAFreshGrid) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-30, 30), size(0.2f, 6), unit(0, 1);
  auto randomBox = [&] {
    glm::vec3 c(at(rng), 0, at(rng));
    glm::vec3 e(size(rng), 1, size(rng));
    if (unit(rng) < 0.03f) e.x = 40;  // oversized
    return Bounds::Around(c, e);
  };
  CellGrid grid;
  std::vector<Bounds> boxes;
  for (std::uint32_t i = 0; i < 200; ++i) {
    boxes.push_back(randomBox());
    grid.Insert(i, boxes.back());
  }
  for (int round = 0; round < 300; ++round) {
    float op = unit(rng);
    auto item = static_cast<std::uint32_t>(unit(rng) * static_cast<float>(boxes.size() - 1));
    if (op < 0.6f) {
      boxes[item] = op < 0.3f ? randomBox()
                              : Bounds::Around(boxes[item].center() + glm::vec3(0.3f, 0, 0),
                                               boxes[item].extents());
      grid.Move(item, boxes[item]);
    } else if (op < 0.8f) {  // swap-remove, as the physics world's body lists do
      grid.Remove(item);
      auto last = static_cast<std::uint32_t>(boxes.size() - 1);
      if (item != last) {
        grid.Renumber(last, item);
        boxes[item] = boxes[last];
      }
      boxes.pop_back();
    } else {
      boxes.push_back(randomBox());
      grid.Insert(static_cast<std::uint32_t>(boxes.size() - 1), boxes.back());
    }
    CellGrid fresh;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
      fresh.Insert(i, boxes[i]);
    ASSERT_EQ(grid.size(), boxes.size());
    for (int probe = 0; probe < 5; ++probe) {
      Bounds b = probe == 0 ? Bounds::Around({0, 0, 0}, {50, 1, 50}) : randomBox();
      ASSERT_EQ(Near(grid, b), Near(fresh, b)) << "round " << round << ", probe " << probe;
    }
  }
}

// Things that wander over a large area leave empty cells behind; the grid must keep working
// (and stop growing) however far they go.
TEST(CellGridUpdates, AWandererFarAndWideIsStillFound) {
  CellGrid grid(1.0f);
  Bounds box = Bounds::Around({0, 0, 0}, {0.4f, 1, 0.4f});
  grid.Insert(0, box);
  for (int step = 0; step < 20000; ++step) {
    box = Bounds::Around({float(step), 0, float(step % 7)}, {0.4f, 1, 0.4f});
    grid.Move(0, box);
  }
  EXPECT_EQ(Near(grid, box), std::vector<std::uint32_t>{0});
  EXPECT_TRUE(Near(grid, Bounds::Around({0, 0, 0}, {0.4f, 1, 0.4f})).empty());
}

}  // namespace
