/*
 * Merges a step's sorted pairs with the sorted open contacts into Exit, Enter and Stay events,
 * then calls the components on both sides. The open list is already the new one when callbacks
 * run, so a callback that closes contacts through EndAllOf edits it directly, and events still
 * waiting look their contact up again. Handle slots are recycled, and are freed only after Exit
 * has been delivered.
 */
#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

TriggerContacts::Contact TriggerContacts::MakeContact(const TriggerPair& pair) {
  Handles h{pair.a, pair.b, &pair.a->gameObject(), &pair.b->gameObject()};
  std::uint32_t slot;
  if (freeHandles_.empty()) {
    slot = static_cast<std::uint32_t>(handles_.size());
    handles_.push_back(std::move(h));
  } else {
    slot = freeHandles_.back();
    freeHandles_.pop_back();
    handles_[slot] = std::move(h);
  }
  return Contact{pair.key, pair.a, pair.b, slot};
}

void TriggerContacts::DropHandles(const Contact& c) {
  handles_[c.handles] = Handles{};
  freeHandles_.push_back(c.handles);
}

TriggerContacts::Contact* TriggerContacts::Find(std::uint64_t key) {
  auto it = std::lower_bound(open_.begin(), open_.end(), key,
                             [](const Contact& c, std::uint64_t k) { return c.key < k; });
  return it != open_.end() && it->key == key ? &*it : nullptr;
}

// The event's contact if it is still open: by its index while no contact has ended since the
// step's events were made, by search after that.
TriggerContacts::Contact* TriggerContacts::Open(const Event& e) {
  if (endings_ == stepEndings_ && e.index < open_.size() && open_[e.index].key == e.key) {
    return &open_[e.index];
  }
  return Find(e.key);
}

void TriggerContacts::Update(const std::vector<TriggerPair>& pairs) {
  // A nested step would clear events_ and ended_ while the delivery loops below are still walking
  // them.
  if (delivering_) {
    Log::Error("physics step requested from inside a trigger callback; ignored");
    return;
  }
  events_.clear();
  next_.clear();
  ended_.clear();
  std::size_t i = 0, j = 0;
  while (i < open_.size() || j < pairs.size()) {
    // Both lists are sorted, so one pass settles each key: open {1, 3} against pairs {3, 5} gives
    // Exit 1, Stay 3, Enter 5, and next_ receives 3, 5 already in order.
    if (j == pairs.size() || (i < open_.size() && open_[i].key < pairs[j].key)) {
      ended_.push_back(open_[i++]);
      events_.push_back({ended_.back().key, std::uint32_t(ended_.size() - 1), Kind::Exit});
    } else if (i == open_.size() || pairs[j].key < open_[i].key) {
      next_.push_back(MakeContact(pairs[j]));
      events_.push_back({pairs[j].key, std::uint32_t(next_.size() - 1), Kind::Enter});
      ++j;
    } else {
      // The old contact is carried over whole, so its handle slot and its toldA and toldB counts
      // survive for the eventual Exit.
      next_.push_back(open_[i++]);
      events_.push_back({next_.back().key, std::uint32_t(next_.size() - 1), Kind::Stay});
      ++j;
    }
  }
  // Must precede delivery: event indices were taken in next_, and Tell resolves them against
  // open_.
  open_.swap(next_);

  stepEndings_ = endings_;
  delivering_ = true;
  for (Kind kind : {Kind::Exit, Kind::Enter, Kind::Stay}) {
    for (const Event& e : events_) {
      // The pointer into ended_ stays valid during callbacks, because EndAllOf collects into its
      // own list and a nested Update returns early.
      if (e.kind == kind) Deliver(e, kind == Kind::Exit ? &ended_[e.index] : nullptr);
    }
  }
  delivering_ = false;
  events_.clear();
  for (const Contact& c : ended_)
    DropHandles(c);
  ended_.clear();
}

void TriggerContacts::EndAllOf(const Collider& collider, bool notify) {
  // Local rather than a member, since an Exit callback may call EndAllOf again while this list is
  // being walked.
  std::vector<Contact> ended;
  auto kept = open_.begin();
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (it->a == &collider || it->b == &collider) {
      ended.push_back(*it);
    } else {
      // Compacting in place keeps the survivors in key order, which the binary search in Find
      // needs.
      if (kept != it) *kept = *it;
      ++kept;
    }
  }
  open_.erase(kept, open_.end());
  if (ended.empty()) return;
  // Raised before any callback, because the erase has shifted positions and the indices held by
  // pending events no longer fit.
  ++endings_;
  if (notify) {
    for (const Contact& c : ended)
      Deliver(Event{c.key, 0, Kind::Exit}, &c);
  }
  for (const Contact& c : ended)
    DropHandles(c);
}

void TriggerContacts::Deliver(const Event& e, const Contact* ended) {
  Tell(e, true, ended);
  Tell(e, false, ended);
}

void TriggerContacts::Tell(const Event& e, bool sideA, const Contact* ended) {
  // Exit goes only to the leading components that were told Enter; a side whose count is still 0
  // hears nothing.
  std::size_t limit = e.kind == Kind::Exit ? (sideA ? ended->toldA : ended->toldB) : kAll;
  // By index: callbacks may add components; removals wait for the end of the frame.
  for (std::size_t i = 0; i < limit; ++i) {
    Contact* open = e.kind == Kind::Exit ? nullptr : Open(e);
    const Contact* c = e.kind == Kind::Exit ? ended : open;
    if (!c) return;  // ended by an earlier callback, which already told Exit
    // An open contact's colliders are registered, so alive; an ended one may have lost them.
    const Handles* h = open ? nullptr : &handles_[c->handles];
    SceneObject* self =
        open ? &(sideA ? c->a : c->b)->gameObject() : (sideA ? h->objectA : h->objectB).get();
    Collider* other = open ? (sideA ? c->b : c->a) : (sideA ? h->b : h->a).get();
    if (!self || !other) return;
    const auto& components = self->components();
    if (i >= components.size()) break;
    // Recorded before the call, because the callback may close this very contact and EndAllOf
    // copies the count then. If component 1 does so, the count is 2 and Exit reaches components 0
    // and 1.
    if (e.kind == Kind::Enter) (sideA ? open->toldA : open->toldB) = std::uint16_t(i + 1);
    Component* component = components[i].get();
    if (component->destroyed()) continue;
    switch (e.kind) {
      case Kind::Enter:
        component->OnTriggerEnter(*other);
        break;
      case Kind::Stay:
        component->OnTriggerStay(*other);
        break;
      case Kind::Exit:
        component->OnTriggerExit(*other);
        break;
    }
  }
  if (e.kind == Kind::Enter) {
    // Looked up afresh, since the last callback may have closed or moved the contact. With kAll,
    // components added later are told Exit too.
    if (Contact* open = Open(e)) (sideA ? open->toldA : open->toldB) = kAll;
  }
}

}  // namespace engine
