#pragma once
// Template members of SceneObject; included at the end of SceneObject.h.

namespace engine {

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T&>(AddComponent(MakeComponent<T>(std::forward<A>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyPending_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform_.children()) {
    child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  // The same walk as CollectInChildren, without a list: steady play looks things up this way.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
