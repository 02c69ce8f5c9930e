#pragma once
// Base of every behaviour. The world calls the lifecycle in the documented order (docs/engine.md);
// a component reaches its object, the world, time, routines and named calls from here.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider;
class Time;
class Random;
struct TypeInfo;
class Arg;

class Component : public RefTarget {
 public:
  Component() = default;
  ~Component() override;

  // Lifecycle, overridden as needed. Only types that override Update/LateUpdate cost a call.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnLowMemory() {}

  SceneObject& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const Time& time() const;
  Random& random() const;
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  bool CompareTag(std::string_view t) const { return object_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
  bool destroyed() const { return destroyPending_; }
  // Sets the flag without lifecycle calls; for loaders, before the object is activated.
  void SetEnabledSilently(bool enabled) { enabled_ = enabled; }

  // The registered type (null for types that were never registered).
  const TypeInfo* type() const { return type_; }
  std::string TypeName() const;

  // Routines belong to this component and stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string_view debugName = {});
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Calls a registered method of this component by name after `delay` seconds of game time.
  void Invoke(std::string_view method, float delay);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls the named method on every component of this object (and descendants) that has it.
  void SendMessage(std::string_view method) const;
  void SendMessage(std::string_view method, const Arg& arg) const;
  void BroadcastMessage(std::string_view method) const;
  void BroadcastMessage(std::string_view method, const Arg& arg) const;

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
  }

  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr) const;
  void Destroy(SceneObject* object, float delay = 0) const;
  void Destroy(Component* component) const;

 private:
  friend class SceneObject;
  friend class World;
  friend class Registry;
  template <class T, class... A>
  friend std::unique_ptr<Component> MakeComponent(A&&... args);

  void RunAwake();
  void RunEnable();
  void RunDisable();

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::vector<RoutineHandle> routines_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool destroyPending_ = false;
  bool hasUpdate_ = false;
  bool hasLateUpdate_ = false;
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
  std::size_t lateSlot_ = static_cast<std::size_t>(-1);
};

// Calls the named method on every component of `object` and of its active descendants that has
// it, as Component::BroadcastMessage does from a component's own object. An inactive object is
// skipped with everything under it.
void BroadcastMessage(const SceneObject& object, std::string_view method);
void BroadcastMessage(const SceneObject& object, std::string_view method, const Arg& arg);

// Creates a component of type T with its per-frame call flags set from what T overrides.
template <class T, class... A>
std::unique_ptr<Component> MakeComponent(A&&... args) {
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  c->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  c->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  return c;
}

}  // namespace engine

#include "engine/core/SceneObject.inl"
