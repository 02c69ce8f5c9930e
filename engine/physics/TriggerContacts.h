#pragma once
// The open trigger contacts and the delivery of Enter, Stay and Exit to every component of both
// objects. Delivery survives callbacks that destroy, deactivate or disable things: each Enter or
// Stay call first checks that its contact is still open (an open contact's colliders are
// registered, so alive), and an ended contact keeps weak handles to both sides until its Exit is
// told. A component that was told Enter is told Exit exactly once, however the contact ends.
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
  // A contact's weak handles, made when it opens and dropped once its Exit is told; kept
  // aside so that contacts copy as plain values.
  struct Handles {
    Ref<Collider> a, b;
    Ref<SceneObject> objectA, objectB;
  };
  struct Contact {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    std::uint32_t handles;               // in handles_
    std::uint16_t toldA = 0, toldB = 0;  // leading components told Enter (kAll: all of them)
  };
  enum class Kind : std::uint8_t { Enter, Stay, Exit };
  struct Event {
    std::uint64_t key;
    std::uint32_t index;  // Enter, Stay: of its contact in open_, while no contact has ended
                          // since; Exit: of the ended contact in ended_
    Kind kind;
  };

  Contact MakeContact(const TriggerPair& pair);
  void DropHandles(const Contact& c);
  Contact* Find(std::uint64_t key);
  Contact* Open(const Event& e);
  // `ended`: the contact an Exit is about (Enter and Stay find theirs among the open ones).
  void Deliver(const Event& e, const Contact* ended);
  void Tell(const Event& e, bool sideA, const Contact* ended);

  std::vector<Contact> open_, next_;  // sorted by key
  std::vector<Contact> ended_;        // this step's
  std::vector<Handles> handles_;
  std::vector<std::uint32_t> freeHandles_;
  std::vector<Event> events_;
  std::uint64_t endings_ = 0;      // contacts ended out of step; invalidates event indices
  std::uint64_t stepEndings_ = 0;  // endings_ when this step's events were made
  bool delivering_ = false;
};

}  // namespace engine
