/*
 * Steps a seeded random scene of 400 colliders and checks the trigger callbacks it raises against
 * an exhaustive search over all pairs. Components on the objects write into one shared tally,
 * keyed by the two names in sorted order. Each round clears the tally, steps the world, compares
 * it with the overlaps of the shapes as they now stand, and moves things last, so both sides see
 * the same positions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <random>
#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

using Pair = std::pair<std::string, std::string>;
using PairSet = std::set<Pair>;
using PairCounts = std::map<Pair, int>;

std::pair<std::string, std::string> Ordered(const std::string& x, const std::string& y) {
  // Both sides of a contact land on one key: "o2" meeting "o10" and "o10" meeting "o2" both give
  // ("o10", "o2"), as strings compare by character.
  return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// Counts the calls each pair got during the last step (Enter or Stay, both sides).
struct ContactCounter : Component {
  explicit ContactCounter(PairCounts& c) : counts(&c) {}
  void OnTriggerEnter(Collider& c) override { ++(*counts)[Ordered(name(), c.name())]; }
  void OnTriggerStay(Collider& c) override { ++(*counts)[Ordered(name(), c.name())]; }
  PairCounts* counts;
};

// A random town: every kind of collider, turned and scaled, a few too big for the grid, a
// third of them static, half of them triggers.
class RandomTown {
 public:
  RandomTown(World& world, PairCounts& seen, int count) : rng_(11) {
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.CreateObject("o" + std::to_string(i));
      Place(o);
      o.SetStatic(unit(rng_) < 0.33f);
      Collider* c = nullptr;
      float kind = unit(rng_);
      if (kind < 0.33f) {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = {Size(), Size(), Size()};
        if (unit(rng_) < 0.03f) box.size.x = 60;  // covers far more cells than the grid files
        c = &box;
      } else if (kind < 0.66f) {
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = Size() * 0.5f;
        c = &s;
      } else {
        auto& cap = o.AddComponent<CapsuleCollider>();
        cap.radius = Size() * 0.3f;
        cap.height = Size() * 2;
        cap.direction = static_cast<CapsuleDirection>(i % 3);
        c = &cap;
      }
      c->isTrigger = unit(rng_) < 0.5f;
      c->center = {Jitter(), Jitter(), Jitter()};
      o.AddComponent<ContactCounter>(seen);
      objects_.push_back(&o);
    }
  }

  void Shuffle() {
    std::uniform_real_distribution<float> unit(0, 1);
    for (SceneObject* o : objects_) {
      // The flag is read before it may flip below: an object released in this call keeps its place
      // until the next one, while one parked here has just been moved.
      if (!o->isStatic()) Place(*o);
      if (unit(rng_) < 0.05f) o->SetStatic(!o->isStatic());  // parked and released actors
    }
  }

  PairSet BruteForce() const {
    PairSet expected;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      const Collider& p = *objects_[i]->GetComponent<Collider>();
      for (std::size_t j = i + 1; j < objects_.size(); ++j) {
        const Collider& q = *objects_[j]->GetComponent<Collider>();
        // Two solids raise no trigger callbacks, so such a pair must not be expected; one trigger
        // of the two is enough.
        if (!p.isTrigger && !q.isTrigger) continue;
        if (ShapesOverlap(p.ComputeWorldShape(), q.ComputeWorldShape())) {
          expected.insert(Ordered(p.name(), q.name()));
        }
      }
    }
    return expected;
  }

 private:
  float Size() { return std::uniform_real_distribution<float>(0.2f, 5)(rng_); }
  float Jitter() { return std::uniform_real_distribution<float>(-0.5f, 0.5f)(rng_); }
  void Place(SceneObject& o) {
    std::uniform_real_distribution<float> ground(-25, 25), up(0, 3), angle(0, 360), scale(0.5f, 2);
    o.transform().SetPosition({ground(rng_), up(rng_), ground(rng_)});
    // The fixed 1 in the axis keeps its length above zero, so it can be normalized whatever the
    // other two draws are.
    o.transform().SetRotation(glm::angleAxis(glm::radians(angle(rng_)),
                                             glm::normalize(glm::vec3(up(rng_), 1, up(rng_)))));
    o.transform().SetLocalScale({scale(rng_), scale(rng_), scale(rng_)});
  }

  // The constant seed repeats the same town on each run with the same standard library; adding or
  // dropping a draw changes all that follow.
  std::mt19937 rng_;
  std::vector<SceneObject*> objects_;
};

TEST(Broadphase, FindsExactlyTheOverlapsABruteForceSearchFinds) {
  PairCounts seen;
  World world;
  RandomTown town(world, seen, 400);
  for (int round = 0; round < 4; ++round) {
    // Without this, a pair that touches in two rounds would stand at 4 instead of 2.
    seen.clear();
    world.Step();
    PairCounts expected;
    for (const Pair& p : town.BruteForce())
      expected[p] = 2;  // one call to each side
    ASSERT_GT(expected.size(), 50u) << "the town should be crowded enough to mean something";
    EXPECT_EQ(seen, expected) << "round " << round;
    town.Shuffle();
  }
}

}  // namespace
