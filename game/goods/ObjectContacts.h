#pragma once
// The objects one object touches, each counted by the collider pairs that meet. Physics reports
// every pair (a facility's trigger volume and its solid body are two), but the game's rules speak
// of touching an object: the contact begins with the first overlapping pair and ends when the
// last one leaves. Objects are held weakly, so one destroyed without a word is simply dropped.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ObjectContacts {
 public:
  // True when this pair is the first with `other`: the contact begins.
  bool Enter(engine::SceneObject& other);
  // True when this pair was the last with `other`: the contact ends. Exits of objects never
  // entered, or forgotten, are ignored.
  bool Exit(const engine::SceneObject& other);
  // Ends the contact with `other` at once; its remaining exits are ignored.
  void Forget(const engine::SceneObject& other);
  void Clear() { entries_.clear(); }
  bool Touches(const engine::SceneObject& other) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    engine::Ref<engine::SceneObject> object;
    int pairs = 0;
  };
  Entry* Find(const engine::SceneObject& other);

  std::vector<Entry> entries_;
};
