#pragma once
// The open trigger contacts and the delivery of Enter, Stay and Exit to every component of both
// objects. Delivery survives callbacks that destroy, deactivate or disable things: events hold
// weak handles, and each call first checks that its contact is still open. A component that was
// told Enter is told Exit exactly once, however the contact ends.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class SceneObject;

// An overlapping pair found in a step; `a` is the collider registered first.
struct TriggerPair {
  std::uint64_t key;
  Collider* a;
  Collider* b;
};

inline std::uint64_t PairKey(std::uint32_t first, std::uint32_t second) {
  return (std::uint64_t(first) << 32) | second;
}

class TriggerContacts {
 public:
  // Takes this step's pairs (sorted by key, no repeats): Exit for contacts that ended, then
  // Enter for new ones, then Stay for those that were already open.
  void Update(const std::vector<TriggerPair>& pairs);
  // Closes every contact of `collider` at once, telling both sides Exit when `notify`.
  void EndAllOf(const Collider& collider, bool notify);
  std::size_t size() const { return open_.size(); }

 private:
  static constexpr std::uint16_t kAll = 0xffff;
  struct Contact {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    std::uint16_t toldA = 0, toldB = 0;  // leading components told Enter (kAll: all of them)
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    std::uint64_t key;
    std::uint32_t index;  // of its contact in open_, while no contact has ended since
    Ref<Collider> a, b;
    Ref<SceneObject> objectA, objectB;
    std::uint16_t toldA, toldB;
  };

  static Event MakeEvent(Kind kind, const Contact& c, std::size_t index = 0);
  Contact* Find(std::uint64_t key);
  Contact* Open(const Event& e);
  void Deliver(const Event& e);
  void Tell(const Event& e, bool sideA);

  std::vector<Contact> open_, next_;  // sorted by key
  std::vector<Event> events_;
  std::uint64_t endings_ = 0;      // contacts ended out of step; invalidates event indices
  std::uint64_t stepEndings_ = 0;  // endings_ when this step's events were made
  bool delivering_ = false;
};

}  // namespace engine
