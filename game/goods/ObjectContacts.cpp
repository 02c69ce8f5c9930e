/*
 * Reduces collider pairs to contacts between objects by counting pairs per object. For an object
 * with two pairs, Enter returns true then false, and Exit returns false then true.
 */
#include "game/goods/ObjectContacts.h"

#include <algorithm>

ObjectContacts::Entry* ObjectContacts::Find(const engine::SceneObject& other) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&other](const Entry& e) { return e.object.get() == &other; });
  return it == entries_.end() ? nullptr : &*it;
}

bool ObjectContacts::Enter(engine::SceneObject& other) {
  // The comma raises the count first and then returns false, as the contact had already begun.
  if (Entry* entry = Find(other)) return ++entry->pairs, false;
  // Entries of destroyed objects get no Exit, so they are swept out before the list grows.
  std::erase_if(entries_, [](const Entry& e) { return !e.object; });
  entries_.push_back({&other, 1});
  return true;
}

bool ObjectContacts::Exit(const engine::SceneObject& other) {
  Entry* entry = Find(other);
  if (!entry || --entry->pairs > 0) return false;
  Forget(other);
  return true;
}

void ObjectContacts::Forget(const engine::SceneObject& other) {
  std::erase_if(entries_,
                [&other](const Entry& e) { return !e.object || e.object.get() == &other; });
}

bool ObjectContacts::Touches(const engine::SceneObject& other) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&other](const Entry& e) { return e.object.get() == &other; });
}
