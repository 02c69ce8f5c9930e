/*
 * Keeps each scene object's effective active state in line with its own switch and its parents.
 * Changes go through RefreshActivation, which compares the wanted state with the current one and
 * calls Activate or Deactivate only on a difference. Those run the component callbacks and then
 * refresh the children, which read the parent's updated flag. Callbacks may change the tree, so
 * the walks recheck state as they go.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {
namespace {

// A copy of a child list for a walk that callbacks may change; the lists are reused, so walks
// allocate nothing in steady play.
class ChildSnapshot {
 public:
  explicit ChildSnapshot(const std::vector<Transform*>& children) : list_(Take()) {
    list_.assign(children.begin(), children.end());
  }
  ~ChildSnapshot() {
    // Clearing keeps the capacity, which is what makes returning the list to the pool worthwhile.
    list_.clear();
    Pool().push_back(std::move(list_));
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  const std::vector<Transform*>& list() const { return list_; }

 private:
  static std::vector<std::vector<Transform*>>& Pool() {
    thread_local std::vector<std::vector<Transform*>> pool;
    return pool;
  }
  static std::vector<Transform*> Take() {
    // Taking a list removes it from the pool, so nested walks down the tree each get their own.
    auto& pool = Pool();
    if (pool.empty()) return {};
    std::vector<Transform*> v = std::move(pool.back());
    pool.pop_back();
    return v;
  }
  std::vector<Transform*> list_;
};

}  // namespace

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only this switch changes; the object turns on later, when the
  // parent's activation refreshes it.
  activeSelf_ = active;
  RefreshActivation();
}

void SceneObject::OnParentChanged(bool /*wasActive*/) {
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  const Transform* p = transform_.parent();
  bool parentActive = !p || p->gameObject().activeInHierarchy_;
  bool should = activeSelf_ && parentActive && !building_ && !destroyPending_;
  if (should && !activeInHierarchy_) {
    Activate();
  } else if (!should && activeInHierarchy_) {
    Deactivate();
  }
}

// Parent first: this object's components, then its children in order.
void SceneObject::Activate() {
  // Set before any callback, because children read it and a callback that deactivates the object
  // must find it active.
  activeInHierarchy_ = true;
  // Goes by index and reads the size each time, since a callback may add components and move the
  // vector's storage.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy_) return;  // a callback deactivated us again
    Component* c = components_[i].get();
    if (c->destroyPending_) continue;
    c->RunAwake();
    // Checked after RunAwake, which may have disabled the component or deactivated the object.
    if (c->enabled_ && activeInHierarchy_) c->RunEnable();
  }
  ChildSnapshot children(transform_.children());
  for (Transform* child : children.list()) {
    if (!activeInHierarchy_) return;
    // Skips a child that an earlier callback moved to another parent.
    if (child->parent() == &transform_) child->gameObject().RefreshActivation();
  }
}

void SceneObject::Deactivate() {
  activeInHierarchy_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_) return;  // a callback activated us again
    Component* c = components_[i].get();
    c->RunDisable();
    c->StopAllRoutines();
  }
  ChildSnapshot children(transform_.children());
  for (Transform* child : children.list()) {
    // Needs no early exit: each child works out its state from the current flags, even if a
    // callback has activated this object again.
    if (child->parent() == &transform_) child->gameObject().RefreshActivation();
  }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set and the component stored before the world or a callback sees it. On an
  // inactive object, the callbacks wait for Activate.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.AttachComponent(c);
  if (activeInHierarchy_) {
    c.RunAwake();
    if (c.enabled_ && activeInHierarchy_) c.RunEnable();
  }
  return c;
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) {
    // Parents are put in front, so Lamp in Room in House gives House/Room/Lamp.
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace engine
