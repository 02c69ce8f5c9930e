#include "engine/physics/TriggerContacts.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

TriggerContacts::Event TriggerContacts::MakeEvent(Kind kind, const Contact& c, std::size_t index) {
  return Event{kind,
               c.key,
               static_cast<std::uint32_t>(index),
               Ref<Collider>(c.a),
               Ref<Collider>(c.b),
               &c.a->gameObject(),
               &c.b->gameObject(),
               c.toldA,
               c.toldB};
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
  if (delivering_) {
    Log::Error("physics step requested from inside a trigger callback; ignored");
    return;
  }
  events_.clear();
  next_.clear();
  std::size_t i = 0, j = 0;
  while (i < open_.size() || j < pairs.size()) {
    if (j == pairs.size() || (i < open_.size() && open_[i].key < pairs[j].key)) {
      events_.push_back(MakeEvent(Kind::Exit, open_[i++]));
    } else if (i == open_.size() || pairs[j].key < open_[i].key) {
      next_.push_back(Contact{pairs[j].key, pairs[j].a, pairs[j].b});
      events_.push_back(MakeEvent(Kind::Enter, next_.back(), next_.size() - 1));
      ++j;
    } else {
      next_.push_back(open_[i++]);
      events_.push_back(MakeEvent(Kind::Stay, next_.back(), next_.size() - 1));
      ++j;
    }
  }
  open_.swap(next_);

  stepEndings_ = endings_;
  delivering_ = true;
  for (Kind kind : {Kind::Exit, Kind::Enter, Kind::Stay}) {
    for (std::size_t k = 0; k < events_.size(); ++k) {
      if (events_[k].kind == kind) Deliver(events_[k]);
    }
  }
  delivering_ = false;
  events_.clear();
}

void TriggerContacts::EndAllOf(const Collider& collider, bool notify) {
  std::vector<Contact> ended;
  std::erase_if(open_, [&](const Contact& c) {
    if (c.a != &collider && c.b != &collider) return false;
    ended.push_back(c);
    return true;
  });
  if (ended.empty()) return;
  ++endings_;
  if (!notify) return;
  for (const Contact& c : ended)
    Deliver(MakeEvent(Kind::Exit, c));
}

void TriggerContacts::Deliver(const Event& e) {
  Tell(e, true);
  Tell(e, false);
}

void TriggerContacts::Tell(const Event& e, bool sideA) {
  const Ref<SceneObject>& self = sideA ? e.objectA : e.objectB;
  const Ref<Collider>& other = sideA ? e.b : e.a;
  std::size_t limit = e.kind == Kind::Exit ? (sideA ? e.toldA : e.toldB) : kAll;
  // By index: callbacks may add components; removals wait for the end of the frame.
  for (std::size_t i = 0; i < limit; ++i) {
    if (!self || !other) return;
    const auto& components = self->components();
    if (i >= components.size()) break;
    if (e.kind != Kind::Exit) {
      Contact* open = Open(e);
      if (!open) return;  // ended by an earlier callback, which already told Exit
      if (e.kind == Kind::Enter) (sideA ? open->toldA : open->toldB) = std::uint16_t(i + 1);
    }
    Component* c = components[i].get();
    if (c->destroyed()) continue;
    switch (e.kind) {
      case Kind::Enter:
        c->OnTriggerEnter(*other);
        break;
      case Kind::Stay:
        c->OnTriggerStay(*other);
        break;
      case Kind::Exit:
        c->OnTriggerExit(*other);
        break;
    }
  }
  if (e.kind == Kind::Enter) {
    if (Contact* open = Open(e)) (sideA ? open->toldA : open->toldB) = kAll;
  }
}

}  // namespace engine
