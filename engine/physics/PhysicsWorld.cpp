#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Overlap.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto* list : {&dynamics_, &statics_}) {
    for (Body& b : *list)
      b.collider->slot_ = Collider::kUnregistered;
  }
}

void PhysicsWorld::SetCellSize(float size) {
  dynamicGrid_.SetCellSize(size);
  staticTriggers_.SetCellSize(size);
  staticSolids_.SetCellSize(size);
  dirty_ = staticDirty_ = true;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.slot_ != Collider::kUnregistered) return;
  if (std::string problem = collider.CheckDimensions(); !problem.empty()) {
    Log::Warning(collider.gameObject().Path() + ": " + collider.TypeName() + " " + problem);
  }
  bool isStatic = collider.gameObject().isStatic();
  std::vector<Body>& list = isStatic ? statics_ : dynamics_;
  Body body{&collider, &collider.gameObject(), nextId_++, collider.isTrigger, {}, {}};
  Refresh(body);
  collider.slot_ = static_cast<std::uint32_t>(list.size());
  collider.inStatics_ = isStatic;
  list.push_back(body);
  dirty_ = true;
  staticDirty_ = staticDirty_ || isStatic;
}

void PhysicsWorld::Detach(Collider& collider) {
  std::vector<Body>& list = collider.inStatics_ ? statics_ : dynamics_;
  std::size_t index = collider.slot_;
  if (index >= list.size() || list[index].collider != &collider) return;
  if (index + 1 != list.size()) {
    list[index] = list.back();
    list[index].collider->slot_ = static_cast<std::uint32_t>(index);
  }
  list.pop_back();
  collider.slot_ = Collider::kUnregistered;
  dirty_ = true;
  staticDirty_ = staticDirty_ || collider.inStatics_;
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.slot_ == Collider::kUnregistered) return;
  Detach(collider);
  contacts_.EndAllOf(collider, true);
}

void PhysicsWorld::Forget(Collider& collider) {
  if (collider.slot_ == Collider::kUnregistered) return;
  Detach(collider);
  contacts_.EndAllOf(collider, false);
}

void PhysicsWorld::Refresh(Body& body) const {
  body.trigger = body.collider->isTrigger;
  body.shape = body.collider->ComputeWorldShape();
  body.box = body.shape.bounds();
}

// ---- keeping bodies up to date ---------------------------------------------------------------

void PhysicsWorld::EnsureSynced() {
  if (dirty_ || staticDirty_ || syncedFrame_ != world_.time().frameCount()) Sync();
}

void PhysicsWorld::Sync() {
  Reclassify();
  if (staticDirty_) RebuildStatics();
  dynamicGrid_.Clear();
  for (std::size_t i = 0; i < dynamics_.size(); ++i) {
    Refresh(dynamics_[i]);
    dynamicGrid_.Insert(static_cast<std::uint32_t>(i), dynamics_[i].box);
  }
  syncedFrame_ = world_.time().frameCount();
  dirty_ = false;
}

void PhysicsWorld::MoveBody(std::vector<Body>& from, std::size_t index, std::vector<Body>& to,
                            bool toStatics) {
  Body body = from[index];
  Detach(*body.collider);
  body.collider->slot_ = static_cast<std::uint32_t>(to.size());
  body.collider->inStatics_ = toStatics;
  to.push_back(body);
  staticDirty_ = true;
}

// Objects change their static flag at run time (pooled actors are parked as static), and a
// static trigger may be switched to solid; both invalidate the static cache.
void PhysicsWorld::Reclassify() {
  for (std::size_t i = 0; i < dynamics_.size();) {
    if (dynamics_[i].object->isStatic()) {
      MoveBody(dynamics_, i, statics_, true);
    } else {
      ++i;
    }
  }
  for (std::size_t i = 0; i < statics_.size();) {
    Body& b = statics_[i];
    if (!b.object->isStatic()) {
      MoveBody(statics_, i, dynamics_, false);
      continue;
    }
    if (b.trigger != b.collider->isTrigger) staticDirty_ = true;
    ++i;
  }
}

void PhysicsWorld::RebuildStatics() {
  staticTriggers_.Clear();
  staticSolids_.Clear();
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    Refresh(statics_[i]);
    CellGrid& grid = statics_[i].trigger ? staticTriggers_ : staticSolids_;
    grid.Insert(static_cast<std::uint32_t>(i), statics_[i].box);
  }
  // Static pairs cannot change until the static set does, so they are found once here.
  staticPairs_.clear();
  staticTriggers_.ForEachPair(
      [&](std::uint32_t i, std::uint32_t j) { Consider(statics_[i], statics_[j], staticPairs_); });
  for (const Body& trigger : statics_) {
    if (!trigger.trigger) continue;
    staticSolids_.ForEachNear(
        trigger.box, [&](std::uint32_t s) { Consider(trigger, statics_[s], staticPairs_); });
  }
  staticDirty_ = false;
}

// ---- trigger step ----------------------------------------------------------------------------

void PhysicsWorld::Consider(const Body& p, const Body& q, std::vector<TriggerPair>& out) const {
  if (!p.trigger && !q.trigger) return;
  if (p.object == q.object) return;  // an object's own colliders never trigger each other
  if (!p.box.Intersects(q.box) || !ShapesOverlap(p.shape, q.shape)) return;
  if (p.id < q.id) {
    out.push_back({PairKey(p.id, q.id), p.collider, q.collider});
  } else {
    out.push_back({PairKey(q.id, p.id), q.collider, p.collider});
  }
}

void PhysicsWorld::FindPairs() {
  pairs_.clear();
  dynamicGrid_.ForEachPair(
      [&](std::uint32_t i, std::uint32_t j) { Consider(dynamics_[i], dynamics_[j], pairs_); });
  for (const Body& d : dynamics_) {
    auto withStatic = [&](std::uint32_t s) { Consider(d, statics_[s], pairs_); };
    staticTriggers_.ForEachNear(d.box, withStatic);
    if (d.trigger) staticSolids_.ForEachNear(d.box, withStatic);
  }
  pairs_.insert(pairs_.end(), staticPairs_.begin(), staticPairs_.end());
  std::sort(pairs_.begin(), pairs_.end(),
            [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
}

void PhysicsWorld::Step() {
  Sync();
  FindPairs();
  contacts_.Update(pairs_);
}

// ---- queries ---------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius) {
  EnsureSynced();
  WorldShape ball = WorldShape::Sphere(centre, std::max(0.0f, radius));
  Bounds area = ball.bounds();
  std::vector<std::pair<std::uint32_t, Collider*>> found;
  auto test = [&](const Body& b) {
    if (ShapesOverlap(ball, b.shape)) found.emplace_back(b.id, b.collider);
  };
  dynamicGrid_.ForEachNear(area, [&](std::uint32_t i) { test(dynamics_[i]); });
  staticTriggers_.ForEachNear(area, [&](std::uint32_t i) { test(statics_[i]); });
  staticSolids_.ForEachNear(area, [&](std::uint32_t i) { test(statics_[i]); });
  std::sort(found.begin(), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (auto& [id, collider] : found)
    out.push_back(collider);
  return out;
}

void PhysicsWorld::SolidsNear(const Bounds& area, const Transform& ignore,
                              std::vector<WorldShape>& out) {
  EnsureSynced();
  auto take = [&](const Body& b) {
    if (b.trigger || b.object->transform().IsChildOf(ignore)) return;
    out.push_back(b.shape);
  };
  dynamicGrid_.ForEachNear(area, [&](std::uint32_t i) { take(dynamics_[i]); });
  staticSolids_.ForEachNear(area, [&](std::uint32_t i) { take(statics_[i]); });
}

}  // namespace engine
