/*
 * Keeps a body for each registered collider, in one list for dynamic and one for static objects,
 * with a grid over each that stores list indices. Changed bodies are placed again by Sync and
 * noted in moved_; FindPairs then searches around those alone and merges the result with the
 * untouched pairs for the contacts. Queries sync first when needed, then read the same grids. A
 * collider's slot_, its list index and its grid entry must agree, so additions and removals update
 * them together or mark the static grid for a rebuild.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Overlap.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
  // Colliders that outlive this object must not keep a slot, since their destructor takes a set
  // slot as a reason to call back here.
  for (auto* list : {&dynamics_, &statics_}) {
    for (Body& b : *list)
      b.collider->slot_ = Collider::kUnregistered;
  }
}

void PhysicsWorld::SetCellSize(float size) {
  dynamicGrid_.SetCellSize(size);  // refiles what it holds
  staticGrid_.SetCellSize(size);
  dirty_ = staticDirty_ = true;
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.slot_ != Collider::kUnregistered) return;
  // Bad dimensions are only logged; the collider is registered all the same.
  if (std::string problem = collider.CheckDimensions(); !problem.empty()) {
    Log::Warning(collider.gameObject().Path() + ": " + collider.TypeName() + " " + problem);
  }
  bool isStatic = collider.gameObject().isStatic();
  std::vector<Body>& list = isStatic ? statics_ : dynamics_;
  // Ids only grow, so they record the order of enabling, and a collider that is enabled again gets
  // a new one.
  Body body{&collider, &collider.gameObject(), nextId_++, collider.isTrigger};
  Refresh(body);
  auto index = static_cast<std::uint32_t>(list.size());
  collider.slot_ = index;
  collider.inStatics_ = isStatic;
  list.push_back(body);
  // A static body enters its grid only at the next rebuild, which staticDirty_ requests below.
  if (!isStatic) dynamicGrid_.Insert(index, body.box);
  MarkMoved(list.back());
  dirty_ = true;
  staticDirty_ = staticDirty_ || isStatic;
}

void PhysicsWorld::Detach(Collider& collider) {
  std::vector<Body>& list = collider.inStatics_ ? statics_ : dynamics_;
  std::size_t index = collider.slot_;
  if (index >= list.size() || list[index].collider != &collider) return;
  if (collider.moved_) {
    collider.moved_ = false;
    auto it = std::find(moved_.begin(), moved_.end(), &collider);
    if (it != moved_.end()) {
      *it = moved_.back();
      moved_.pop_back();
    }
  }
  // Pairs hold raw collider pointers, so they must go before the collider can.
  std::erase_if(pairs_, [&](const TriggerPair& p) { return p.a == &collider || p.b == &collider; });
  if (!collider.inStatics_) dynamicGrid_.Remove(static_cast<std::uint32_t>(index));
  // The last body fills the gap, which keeps removal cheap but changes that body's index. Removing
  // index 0 of three moves body 2 to slot 0, and its grid entry is renumbered from 2 to 0. The
  // static grid keeps its old indices until it is rebuilt.
  if (index + 1 != list.size()) {
    list[index] = list.back();
    list[index].collider->slot_ = static_cast<std::uint32_t>(index);
    if (!collider.inStatics_) {
      dynamicGrid_.Renumber(static_cast<std::uint32_t>(list.size() - 1),
                            static_cast<std::uint32_t>(index));
    }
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

// Valid only for a registered collider, and only until its list grows or shrinks.
PhysicsWorld::Body& PhysicsWorld::BodyOf(const Collider& collider) {
  return (collider.inStatics_ ? statics_ : dynamics_)[collider.slot_];
}

void PhysicsWorld::Refresh(Body& body) const {
  body.trigger = body.collider->isTrigger;
  body.dimensions = body.collider->dimensions();
  body.placedAt = body.object->transform().worldVersion();
  body.shape = body.collider->ComputeWorldShape();
  body.box = body.shape.bounds();
}

bool PhysicsWorld::RefreshIfChanged(Body& body) const {
  const Collider& c = *body.collider;
  if (body.placedAt == body.object->transform().worldVersion() && body.trigger == c.isTrigger &&
      body.dimensions == c.dimensions()) {
    return false;
  }
  Refresh(body);
  return true;
}

void PhysicsWorld::MarkMoved(Body& body) {
  if (body.collider->moved_) return;
  body.collider->moved_ = true;
  moved_.push_back(body.collider);
}

// ---- keeping bodies up to date ---------------------------------------------------------------

void PhysicsWorld::EnsureSynced() {
  // Within one frame, later queries reuse the last sync unless a flag was set in between.
  if (dirty_ || staticDirty_ || syncedFrame_ != world_.time().frameCount()) Sync();
}

void PhysicsWorld::Sync() {
  // Reclassify comes first because it can set staticDirty_, which the next line acts on.
  Reclassify();
  if (staticDirty_) RebuildStatics();
  for (std::size_t i = 0; i < dynamics_.size(); ++i) {
    Body& body = dynamics_[i];
    if (!RefreshIfChanged(body)) continue;
    dynamicGrid_.Move(static_cast<std::uint32_t>(i), body.box);
    MarkMoved(body);
  }
  syncedFrame_ = world_.time().frameCount();
  dirty_ = false;
}

void PhysicsWorld::MoveBody(std::vector<Body>& from, std::size_t index, std::vector<Body>& to,
                            bool toStatics) {
  // Copied because Detach overwrites or pops the original. The id goes along, so pair keys stay
  // the same, and contacts_ is not touched; Detach drops the pairs, and marking the body moved has
  // them searched anew.
  Body body = from[index];
  Detach(*body.collider);
  auto slot = static_cast<std::uint32_t>(to.size());
  body.collider->slot_ = slot;
  body.collider->inStatics_ = toStatics;
  to.push_back(body);
  if (!toStatics) dynamicGrid_.Insert(slot, body.box);
  MarkMoved(to.back());
  staticDirty_ = true;
}

// Objects change their static flag at run time (pooled actors are parked as static), and a
// static trigger may be switched to solid; both invalidate the static cache.
void PhysicsWorld::Reclassify() {
  // The index stays put after a move, since another body may have taken that place.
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
  staticGrid_.Clear();
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    Body& body = statics_[i];
    if (RefreshIfChanged(body)) MarkMoved(body);
    staticGrid_.Insert(static_cast<std::uint32_t>(i), body.box,
                       body.trigger ? kTriggerTag : kSolidTag);
  }
  staticDirty_ = false;
}

// ---- trigger step ----------------------------------------------------------------------------

void PhysicsWorld::Consider(const Body& p, const Body& q, std::vector<TriggerPair>& out) const {
  // The checks run from cheap to costly, with the exact shape test last. The lower id always comes
  // first in the key, so a pair has one key whichever side found it.
  if (!p.trigger && !q.trigger) return;
  if (p.object == q.object) return;  // an object's own colliders never trigger each other
  if (!p.box.Intersects(q.box) || !ShapesOverlap(p.shape, q.shape)) return;
  if (p.id < q.id) {
    out.push_back({PairKey(p.id, q.id), p.collider, q.collider});
  } else {
    out.push_back({PairKey(q.id, p.id), q.collider, p.collider});
  }
}

// Every overlap of a moved body; a pair of two moved bodies is left to the older one's search.
void PhysicsWorld::SearchPartners(const Body& p, std::vector<TriggerPair>& out) const {
  auto with = [&](const Body& q) {
    // If bodies 3 and 7 both moved, the search from 7 skips 3 and the search from 3 reports the
    // pair. If only 7 moved, it reports the pair itself.
    if ((!p.trigger && !q.trigger) || (q.id < p.id && q.collider->moved_)) return;
    Consider(p, q, out);
  };
  dynamicGrid_.ForEachNear(p.box, [&](std::uint32_t i) { with(dynamics_[i]); });
  staticGrid_.ForEachNear(p.box, [&](std::uint32_t i) {
    if (p.trigger || staticGrid_.tag(i) == kTriggerTag) with(statics_[i]);
  });
}

// Pairs of bodies that kept their shapes still overlap; only moved bodies look for partners.
void PhysicsWorld::FindPairs() {
  kept_.clear();
  for (const TriggerPair& p : pairs_) {
    if (!p.a->moved_ && !p.b->moved_) kept_.push_back(p);
  }
  found_.clear();
  for (Collider* c : moved_)
    SearchPartners(BodyOf(*c), found_);
  auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
  std::sort(found_.begin(), found_.end(), byKey);
  pairs_.clear();
  // Both inputs are sorted, as kept_ inherits the order of pairs_, and they share no pair: every
  // found pair has a moved side and no kept pair does. The moved flags are cleared only afterwards
  // because the searches read them.
  std::merge(kept_.begin(), kept_.end(), found_.begin(), found_.end(), std::back_inserter(pairs_),
             byKey);
  for (Collider* c : moved_)
    c->moved_ = false;
  moved_.clear();
}

void PhysicsWorld::Step() {
  FrameTimer* timer = world_.frameTimer();
  if (timer && pairsSlot_ < 0) {
    pairsSlot_ = timer->SlotFor("PhysicsWorld.PreUpdate/pairs");
    eventsSlot_ = timer->SlotFor("PhysicsWorld.PreUpdate/events");
  }
  {
    TimedScope pairs(timer, pairsSlot_);
    // Sync runs unconditionally here, so changes made after an earlier query in the same frame are
    // picked up too.
    Sync();
    FindPairs();
  }
  TimedScope events(timer, eventsSlot_);
  contacts_.Update(pairs_);
}

// ---- queries ---------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius) {
  EnsureSynced();
  // A negative radius becomes zero, which tests a single point.
  WorldShape ball = WorldShape::Sphere(centre, std::max(0.0f, radius));
  Bounds area = ball.bounds();
  std::vector<std::pair<std::uint32_t, Collider*>> found;
  auto test = [&](const Body& b) {
    if (ShapesOverlap(ball, b.shape)) found.emplace_back(b.id, b.collider);
  };
  dynamicGrid_.ForEachNear(area, [&](std::uint32_t i) { test(dynamics_[i]); });
  staticGrid_.ForEachNear(area, [&](std::uint32_t i) { test(statics_[i]); });
  // Grid order is arbitrary; sorting by the unique id restores the order of enabling.
  std::sort(found.begin(), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (auto& [id, collider] : found)
    out.push_back(collider);
  return out;
}

void PhysicsWorld::SolidsNear(const Bounds& area, const Transform& ignore,
                              std::vector<WorldShape>& out) {
  // Shapes are appended to `out` without clearing it, so a caller that reuses the vector must
  // empty it first.
  EnsureSynced();
  auto take = [&](const Body& b) {
    if (b.trigger || b.object->transform().IsChildOf(ignore)) return;
    out.push_back(b.shape);
  };
  dynamicGrid_.ForEachNear(area, [&](std::uint32_t i) { take(dynamics_[i]); });
  staticGrid_.ForEachNear(area, [&](std::uint32_t i) {
    if (staticGrid_.tag(i) == kSolidTag) take(statics_[i]);
  });
}

}  // namespace engine
