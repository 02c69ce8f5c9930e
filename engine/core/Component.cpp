/*
 * Runs a component's lifecycle steps and passes its routines, delayed calls, messages and object
 * creation on to the world. Flags guard RunAwake, RunEnable and RunDisable, so a repeated call
 * does nothing. SetEnabled runs these steps only while the object is active, and otherwise just
 * stores the flag. Messages find methods by name through the registered type, so components
 * without one are passed over.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
  StopAllRoutines();
}

const Time& Component::time() const {
  return world().time();
}
Random& Component::random() const {
  return world().random();
}

std::string Component::TypeName() const {
  return type_ ? type_->name : "Component";
}

void Component::RunAwake() {
  if (awoken_) return;
  // Set before the call, so that Awake cannot be entered a second time from within itself.
  awoken_ = true;
  Awake();
}

void Component::RunEnable() {
  if (live_) return;
  live_ = true;
  world().LiveChanged(*this, true);
  OnEnable();
  // OnEnable may have disabled the component again, in which case live_ is false by now and no
  // Start is queued.
  if (!started_ && live_) world().QueueStart(*this);
}

void Component::RunDisable() {
  if (!live_) return;
  // Cleared before OnDisable, so that disabling again from inside it returns at once.
  live_ = false;
  world().LiveChanged(*this, false);
  OnDisable();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_->activeInHierarchy() || destroyPending_) return;
  if (enabled) {
    // Covers a component that was disabled until now; if Awake has already run, this does nothing.
    RunAwake();
    RunEnable();
  } else {
    RunDisable();
  }
}

// Refuses with a warning and an empty handle when the object is inactive or the component is being
// destroyed. The enabled flag is not consulted, so a disabled component on an active object can
// still start routines.
RoutineHandle Component::StartRoutine(Routine routine, std::string_view debugName) {
  if (!object_->activeInHierarchy() || destroyPending_) {
    Log::Warning("routine " + std::string(debugName) + " not started: " + object_->name() +
                 " is inactive");
    return {};
  }
  // Drop handles of finished routines so the list stays short.
  std::erase_if(routines_, [](const RoutineHandle& h) { return !h.running(); });
  RoutineScheduler& scheduler = world().routines();
  RoutineHandle h = scheduler.Prepare(std::move(routine), this, debugName);
  routines_.push_back(h);  // before the first step, so a deactivation inside it finds the routine
  scheduler.Begin(h);
  return h;
}

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
}

void Component::StopAllRoutines() {
  // By index: stopping may end frames whose locals touch this component. The list keeps its
  // capacity, so pooled objects start routines again without allocating.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    // A copy, so the handle stays valid if the list grows while the routine is being stopped.
    RoutineHandle h = routines_[i];
    h.Stop();
  }
  routines_.clear();
}

void Component::Invoke(std::string_view method, float delay) {
  // Looked up now rather than when the delay is over, so a wrong name is reported at the call.
  const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
  if (!m) {
    Log::Warning("Trying to Invoke method: " + TypeName() + "." + std::string(method) +
                 " couldn't be called.");
    return;
  }
  world().ScheduleInvoke(*this, *m, delay);
}

void Component::CancelInvoke(std::string_view method) {
  world().CancelInvoke(*this, method);
}
void Component::CancelInvoke() {
  world().CancelInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view method) const {
  return world().IsInvoking(*this, method);
}

namespace {
void SendTo(const SceneObject& o, std::string_view method, const Arg& arg) {
  // Collected first, because a called method may add or remove components and upset a loop over
  // the object's own list. Unlike BroadcastTo, this does not ask whether the object is active.
  std::vector<Component*> targets;
  for (const auto& c : o.components())
    targets.push_back(c.get());
  for (Component* c : targets) {
    const MethodInfo* m = c->type() ? c->type()->FindMethod(method) : nullptr;
    if (m) m->call(*c, arg);
  }
}

// Goes depth first, each object before its children. Activity is tested on arrival, so a child
// that an earlier handler has deactivated is skipped with all below it.
void BroadcastTo(const SceneObject& o, std::string_view method, const Arg& arg) {
  if (!o.activeInHierarchy()) return;
  SendTo(o, method, arg);
  // A copy of the list, so handlers may reparent children during the loop.
  std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children)
    BroadcastTo(child->gameObject(), method, arg);
}
}  // namespace

void BroadcastMessage(const SceneObject& object, std::string_view method) {
  BroadcastTo(object, method, {});
}
void BroadcastMessage(const SceneObject& object, std::string_view method, const Arg& arg) {
  BroadcastTo(object, method, arg);
}

void Component::SendMessage(std::string_view method) const {
  SendTo(*object_, method, {});
}
void Component::SendMessage(std::string_view method, const Arg& arg) const {
  SendTo(*object_, method, arg);
}
void Component::BroadcastMessage(std::string_view method) const {
  BroadcastTo(*object_, method, {});
}
void Component::BroadcastMessage(std::string_view method, const Arg& arg) const {
  BroadcastTo(*object_, method, arg);
}

SceneObject* Component::Instantiate(const SceneObject& original, Transform* parent) const {
  return world().Instantiate(original, parent);
}
void Component::Destroy(SceneObject* object, float delay) const {
  world().Destroy(object, delay);
}
void Component::Destroy(Component* component) const {
  world().Destroy(component);
}

}  // namespace engine
