/*
 * Owns the scene's objects and systems and drives them through a frame of fixed phases: queued
 * work, starts, updates, invokes, routines, late updates and destruction, with system hooks in
 * between. Callbacks may create, enable or destroy things during a phase, so the lists leave empty
 * slots or get swapped out, and are compacted later. Ordinary destruction waits in queues until
 * its phase, while DestroyNow acts at once. Systems added during a frame wait in a separate list
 * until the walk over the systems is finished. Copies are assembled dormant and activated as a
 * whole.
 */
#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

World::World(std::uint64_t seed) : random_(seed), routines_(time_) {}

World::~World() {
  // Objects go first, so their OnDestroy callbacks still find the systems. Systems created by
  // those callbacks are merged in, so that the same clear releases them.
  tearingDown_ = true;
  for (SceneObject* root : Roots())
    DestroyNow(*root);
  objects_.clear();
  MergeNewSystems();
  systems_.clear();
  routines_.StopAll();
}

// ---- the frame -------------------------------------------------------------------------------

void World::Step(double delta) {
  // Systems added between frames join before inFrame_ is set. From then on AddSystem only queues,
  // so systems_ keeps its order and its indexes while hooks run.
  MergeNewSystems();
  inFrame_ = true;
  if (timing_) timer_->StartFrame();
  time_.Advance(delta);
  Timed(kQueue, [&] { mainThread_.Drain(); });
  // Start has to come before the updates, because RunUpdates passes over components that have not
  // started.
  Timed(kStarts, [&] { RunStarts(); });
  RunSystems(kPreUpdate);
  Timed(kUpdate, [&] { RunUpdates(updaters_, false); });
  Timed(kInvokes, [&] { RunInvokes(); });
  Timed(kRoutines, [&] { routines_.RunFrame(); });
  RunSystems(kPostUpdate);
  Timed(kLateUpdate, [&] { RunUpdates(lateUpdaters_, true); });
  Timed(kEndRoutines, [&] { routines_.RunEndOfFrame(); });
  RunSystems(kEndOfFrame);
  // Destruction follows the update passes, so an object given to Destroy without a delay during
  // Update still gets this frame's LateUpdate. FrameEnd hooks then see the world without it.
  Timed(kDestroys, [&] { RunDestroys(); });
  RunSystems(kFrameEnd);
  inFrame_ = false;
  MergeNewSystems();
}

void World::RunSystems(Hook hook) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    WorldSystem& s = *systems_[i];
    // systemSlots_ runs parallel to systems_ and is filled only once a timer exists, so it is
    // indexed only while timing is on.
    TimedScope scope(timing_ ? timer_.get() : nullptr, timing_ ? systemSlots_[i][hook] : 0);
    switch (hook) {
      case kPreUpdate:
        s.PreUpdate();
        break;
      case kPostUpdate:
        s.PostUpdate();
        break;
      case kEndOfFrame:
        s.EndOfFrame();
        break;
      case kFrameEnd:
      // kHooks is the number of hooks, used to size arrays; Step doesn't pass it.
      case kHooks:
        s.FrameEnd();
        break;
    }
  }
}

void World::SetFrameTiming(bool on) {
  // The timer is created on the first switch-on and kept when timing is turned off, so turning it
  // on again reuses the same slots.
  if (on && !timer_) {
    timer_ = std::make_unique<FrameTimer>();
    static constexpr const char* kPhaseNames[kPhases] = {
        "MainThreadQueue",    "Start",  "Update", "Invoke", "Routines", "LateUpdate",
        "EndOfFrameRoutines", "Destroy"};
    for (int i = 0; i < kPhases; ++i)
      phaseSlots_[static_cast<std::size_t>(i)] = timer_->SlotFor(kPhaseNames[i]);
    NameSystemSlots();  // from here on kept up to date as systems join
  }
  timing_ = on;
}

// "engine::PhysicsWorld" -> "PhysicsWorld.PreUpdate", ... for every system, in systems_ order.
void World::NameSystemSlots() {
  static constexpr const char* kHookNames[kHooks] = {"PreUpdate", "PostUpdate", "EndOfFrame",
                                                     "FrameEnd"};
  // Rebuilt from scratch, because a merge sorts the systems and may change their positions.
  systemSlots_.clear();
  for (const auto& system : systems_) {
    const WorldSystem& s = *system;
    const char* mangled = typeid(s).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw type name serves as the label, and the pointer freed below is
    // null, which free accepts.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): the demangler's own buffer
    if (std::size_t colons = name.rfind("::"); colons != std::string::npos) {
      name = name.substr(colons + 2);
    }
    std::array<int, kHooks> slots{};
    for (int h = 0; h < kHooks; ++h)
      slots[static_cast<std::size_t>(h)] = timer_->SlotFor(name + "." + kHookNames[h]);
    systemSlots_.push_back(slots);
  }
}

void World::StepFrames(int frames, double delta) {
  for (int i = 0; i < frames; ++i)
    Step(delta);
}

void World::StepSeconds(double seconds, double delta) {
  // Counts unscaled time, so a time scale of 0 can't stall the loop. The small slack absorbs
  // rounding: sixty steps of 1/60 may add up to slightly less than 1 and would otherwise cost a
  // 61st step.
  double end = time_.unscaledTime() + seconds - 1e-9;
  // At least one frame runs, even for zero seconds. Time clamps each step to 0.1, so one second
  // with a delta of 0.5 takes ten frames; delta must be above zero for the total to advance.
  do {
    Step(delta);
  } while (time_.unscaledTime() < end);
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  // Taking the queue out lets Start enable further components: they land in the emptied queue and
  // start next frame.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.get();
    // Entries for components that are gone, disabled or already started are dropped, so a
    // component that is not live now must be queued again when it is enabled.
    if (!c || c->started_ || !c->live_ || c->destroyPending_) continue;
    // Set before the call, so the component already counts as started while its Start runs.
    c->started_ = true;
    c->Start();
  }
}

void World::RunUpdates(std::vector<Component*>& list, bool late) {
  const std::size_t n = list.size();  // components enabled during the pass wait for next frame
  for (std::size_t i = 0; i < n; ++i) {
    // Indexing stays valid while callbacks change the list, since LiveChanged only appends or
    // blanks a slot. A null here is a component disabled earlier.
    Component* c = list[i];
    if (!c || !c->started_) continue;
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
  if (late) {
    Compact(lateUpdaters_, &Component::lateSlot_, lateHoles_);
  } else {
    Compact(updaters_, &Component::updateSlot_, updateHoles_);
  }
}

void World::Compact(std::vector<Component*>& list, std::size_t Component::*slot,
                    std::size_t& holes) {
  // Waits until at least a quarter of the list is empty: 100 entries are compacted from 25 holes
  // on. This spreads the cost over many removals.
  if (holes == 0 || holes * 4 < list.size()) return;
  std::size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    // The stored slot must follow the move, or LiveChanged could not find the component later. The
    // order of the remaining entries is kept.
    c->*slot = out;
    list[out++] = c;
  }
  list.resize(out);
  holes = 0;
}

void World::LiveChanged(Component& c, bool live) {
  auto update = [&](std::vector<Component*>& list, std::size_t Component::*slot,
                    std::size_t& holes) {
    if (live) {
      // Remembering the position makes removal possible without a search. A component that is
      // disabled and enabled again goes to the end of the list, so its update order can change.
      c.*slot = list.size();
      list.push_back(&c);
    } else if (c.*slot < list.size() && list[c.*slot] == &c) {
      list[c.*slot] = nullptr;
      c.*slot = static_cast<std::size_t>(-1);
      ++holes;
    }
  };
  if (c.hasUpdate_) update(updaters_, &Component::updateSlot_, updateHoles_);
  if (c.hasLateUpdate_) update(lateUpdaters_, &Component::lateSlot_, lateHoles_);
}

void World::QueueStart(Component& c) {
  startQueue_.emplace_back(&c);
}

void World::AttachComponent(Component& c) {
  // Looks up the dynamic type, so a derived component gets its own entry. The result can be null
  // for an unregistered type, which CopyTree checks for.
  if (!c.type_) c.type_ = Registry::Find(std::type_index(typeid(c)));
}

// ---- named calls -----------------------------------------------------------------------------

void World::ScheduleInvoke(Component& target, const MethodInfo& method, double delay) {
  // Due times use scaled time, so a time scale of 0 holds invokes back, and negative delays count
  // as 0. Only the address of the method info is stored, so it must outlive the pending call.
  invokes_.push_back({Ref<Component>(&target), &method, time_.time() + std::max(0.0, delay)});
}

void World::CancelInvoke(const Component& target, std::string_view method) {
  for (auto& inv : invokes_) {
    if (inv.target.get() == &target && (method.empty() || inv.method->name == method)) {
      // The entry is emptied rather than erased, because a method called by RunInvokes may cancel
      // others while that loop is indexing the list. An empty method name cancels everything
      // pending for the target.
      inv.target.reset();
    }
  }
}

bool World::IsInvoking(const Component& target, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& inv) {
    return inv.target.get() == &target && (method.empty() || inv.method->name == method);
  });
}

void World::RunInvokes() {
  if (invokes_.empty()) return;
  // Invokes scheduled by a called method lie past n and wait for the next frame, even with no
  // delay.
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n && i < invokes_.size(); ++i) {
    if (invokes_[i].due > time_.time() || !invokes_[i].target) continue;
    // Copied out because the call may schedule more and move the vector's storage. Clearing the
    // entry first means IsInvoking no longer counts this call while the method runs, and a method
    // that reschedules itself keeps its new entry.
    PendingInvoke inv = invokes_[i];
    invokes_[i].target.reset();
    inv.method->call(*inv.target, {});
  }
  std::erase_if(invokes_, [](const PendingInvoke& inv) { return !inv.target; });
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject& World::NewObject(std::string name, Transform* parent, bool dormant) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *object;
  // DestroyNow finds the owning slot through this index, so it must match the position in
  // objects_.
  o.worldIndex_ = objects_.size();
  o.building_ = dormant;
  objects_.push_back(std::move(object));
  ++live_;
  if (parent) {
    // Linked directly instead of through SetParent: the object is new, has no world placement to
    // keep, and its transform starts out dirty.
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  }
  o.RefreshActivation();
  return o;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& World::CreateDormant(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

void World::FinishBuilding(SceneObject& root) {
  // Only the root needs clearing in a copy, since CopyTree makes the children with CreateObject
  // beneath it.
  root.building_ = false;
  root.RefreshActivation();
}

namespace {
// Walks both trees in step, creating the copies and recording the old and new address of each
// object, transform and copied component. Field values are left to Copy, which needs the finished
// map.
void CopyTree(World& world, const SceneObject& from, SceneObject& to, CopyContext& ctx,
              std::vector<std::pair<const Component*, Component*>>& pairs) {
  to.SetTag(from.tag());
  to.SetStatic(from.isStatic());
  to.SetActive(from.activeSelf());
  Transform& t = to.transform();
  t.SetLocalPosition(from.transform().localPosition());
  t.SetLocalRotation(from.transform().localRotation());
  t.SetLocalScale(from.transform().localScale());
  ctx.map[&from] = &to;
  ctx.map[&from.transform()] = &to.transform();
  for (const auto& c : from.components()) {
    // A component that is already destroyed or has no factory is left out; only a missing type
    // logs a warning.
    if (c->destroyed() || !c->type() || !c->type()->factory) {
      if (!c->type()) Log::Warning("cannot copy an unregistered component of " + from.name());
      continue;
    }
    std::unique_ptr<Component> copy = c->type()->factory();
    // The enabled flag is set before the component is attached, so a disabled original yields a
    // copy that is disabled from the start.
    copy->SetEnabledSilently(c->enabled());
    Component& added = to.AddComponent(std::move(copy));
    ctx.map[c.get()] = &added;
    pairs.emplace_back(c.get(), &added);
  }
  for (Transform* child : from.transform().children()) {
    SceneObject& childCopy = world.CreateObject(child->gameObject().name(), &to.transform());
    CopyTree(world, child->gameObject(), childCopy, ctx, pairs);
  }
}
}  // namespace

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
  return Copy(original, parent, nullptr);
}

SceneObject* World::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  const std::pair<glm::vec3, glm::quat> pose{position, rotation};
  return Copy(original, parent, &pose);
}

// Builds the copy dormant, places it, copies every field (references inside the tree remapped),
// then activates it, so Awake already sees a complete, configured tree.
SceneObject* World::Copy(const SceneObject& original, Transform* parent,
                         const std::pair<glm::vec3, glm::quat>* pose) {
  SceneObject& root = CreateDormant(original.name(), parent);
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CopyTree(*this, original, root, ctx, pairs);
  // The pose is in world space and replaces the local position and rotation taken over by
  // CopyTree, while the original's local scale stays.
  if (pose) {
    root.transform().SetPosition(pose->first);
    root.transform().SetRotation(pose->second);
  }
  // Fields are copied only after the whole tree exists, because a field may refer to an object or
  // component that is created later in the walk.
  for (auto& [from, to] : pairs) {
    for (const FieldInfo* f : from->type()->AllFields())
      f->copy(*from, *to, ctx);
  }
  FinishBuilding(root);
  return &root;
}

void World::Destroy(SceneObject* object, float delay) {
  // The pending flag is not set by this request, so an object may be queued twice. The second
  // entry does nothing, as its reference is empty by then or DestroyNow returns early.
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    timedDestroys_.push_back({Ref<SceneObject>(object), time_.time() + delay});
    return;
  }
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
  if (object) DestroyNow(*object);
}

void World::DontDestroyOnLoad(SceneObject& object) {
  // The flag goes on the root, because UnloadSceneObjects looks at roots only; the whole tree is
  // kept, not just this object.
  object.transform().root().gameObject().keepOnLoad_ = true;
}

void World::RunDestroys() {
  // Expired timers feed the object queue first, so their objects go in this same frame.
  if (!timedDestroys_.empty()) {
    for (auto& td : timedDestroys_) {
      if (td.object && td.due <= time_.time()) {
        destroyQueue_.push_back(td.object);
        td.object.reset();
      }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& td) { return !td.object; });
  }
  // Repeats until the queue stays empty, so components that an OnDestroy callback queues are also
  // removed in this frame. The object queue below works the same way.
  while (!componentDestroyQueue_.empty()) {
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.get();
      if (!c || c->destroyPending_) continue;
      c->RunDisable();
      c->StopAllRoutines();
      c->destroyPending_ = true;
      // A component that was never awoken gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      auto& list = c->object_->components_;
      // Searched for only after the callbacks, which may have changed the list. Erasing the entry
      // frees the component, so c must not be used afterwards.
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
  }
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) {
      if (SceneObject* o = ref.get()) DestroyNow(*o);
    }
  }
  // Small lists are left alone, and larger ones are packed once fewer than half the slots are in
  // use: with 100 slots, 49 live objects trigger it and 50 do not. The stored indexes are then
  // renumbered.
  if (objects_.size() > 64 && live_ * 2 < objects_.size()) {
    std::erase_if(objects_, [](const auto& o) { return !o; });
    for (std::size_t i = 0; i < objects_.size(); ++i)
      objects_[i]->worldIndex_ = i;
  }
}

namespace {
// Lists parents before their children; DestroyNow uses that order for callbacks and the reverse
// for freeing.
void MarkTree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* c : o.transform().children())
    MarkTree(c->gameObject(), out);
}
}  // namespace

void World::DestroyNow(SceneObject& object) {
  if (object.destroyPending_) return;
  std::vector<SceneObject*> tree;
  MarkTree(object, tree);
  // Disable parent-first while the objects still exist, then tell every component.
  object.destroyPending_ = true;
  object.RefreshActivation();
  // With the whole tree flagged before OnDestroy runs, a callback that asks to destroy one of
  // these objects again has no effect.
  for (SceneObject* o : tree)
    o->destroyPending_ = true;
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      c->RunDisable();
      c->StopAllRoutines();
      c->destroyPending_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Removes the tree from a surviving parent's child list, which would otherwise keep a pointer to
  // a freed transform.
  object.transform_.DetachFromParent();
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* o = *it;
    std::size_t index = o->worldIndex_;
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
    // The slot is emptied, not erased, so loops over objects_ and the other stored indexes stay
    // valid. Checking the slot's owner first keeps live_ in step with the objects really freed.
    if (index < objects_.size() && objects_[index].get() == o) {
      objects_[index].reset();
      --live_;
    }
  }
}

std::vector<SceneObject*> World::Roots() const {
  // Returns a separate list in objects_ order, so callers can destroy roots while walking it.
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_) {
    if (o && !o->transform_.parent()) roots.push_back(o.get());
  }
  return roots;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->destroyPending_ && o->activeInHierarchy() && o->tag() == tag) {
      out.push_back(o.get());
    }
  }
  return out;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    // Inactive objects are passed over here, whereas FindBySceneId and Find also return them.
    if (o && !o->destroyPending_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

SceneObject* World::FindBySceneId(std::string_view id) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyPending_ && o->sceneId() == id) return o.get();
  }
  return nullptr;
}

SceneObject* World::Find(std::string_view ref) const {
  if (ref.empty()) return nullptr;
  if (ref.front() == '#') return FindBySceneId(ref.substr(1));
  std::size_t slash = ref.find('/');
  std::string_view rootName = ref.substr(0, slash);
  for (SceneObject* root : Roots()) {
    if (root->destroyPending_ || root->name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    // For "Town1/Trees/Tree0" the root is Town1 and the rest is searched below it. If that fails,
    // another root with the same name gets its turn.
    if (Transform* t = root->transform().Find(ref.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void World::UnloadSceneObjects() {
  for (SceneObject* root : Roots()) {
    if (!root->keepOnLoad_) DestroyNow(*root);
  }
}

// ---- notifications and systems ---------------------------------------------------------------

void World::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  // Targets are gathered first, because the callback may create or destroy objects. Each is tested
  // again before its call, so one disabled by an earlier callback is skipped and new ones are not
  // visited.
  std::vector<Ref<Component>> targets;
  for (const auto& o : objects_) {
    if (!o || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components_) {
      if (c->live_) targets.emplace_back(c.get());
    }
  }
  for (auto& t : targets) {
    if (t && t->live_) fn(*t);
  }
}

void World::SetApplicationPaused(bool paused) {
  // Setting the current state again sends no notifications.
  if (paused_ == paused) return;
  paused_ = paused;
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
  Notify([paused](WorldSystem& s) { s.ApplicationPause(paused); });
}

void World::NotifyLowMemory() {
  ForEachLiveComponent([](Component& c) { c.OnLowMemory(); });
}

void World::Quit() {
  Notify([](WorldSystem& s) { s.Quit(); });
}

void World::NotifySceneLoaded() {
  if (!inFrame_ && !notifying_) MergeNewSystems();
  Notify([](WorldSystem& s) { s.SceneLoaded(); });
  // Systems the new scene's components made while a phase runs have not joined the walk yet,
  // but must hear of the load too.
  for (std::size_t i = 0; i < newSystems_.size(); ++i)
    newSystems_[i]->SceneLoaded();
}

// A system made while the world walks its systems (say, by the first collider of a scene) joins
// the walk at the next frame boundary; Get finds it at once.
void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
  // The raw pointer stays valid when ownership later moves to systems_, since only the unique_ptr
  // moves and not the system.
  systemIndex_[type] = system.get();
  newSystems_.push_back(std::move(system));
  if (!inFrame_ && !notifying_) MergeNewSystems();
}

void World::MergeNewSystems() {
  if (newSystems_.empty()) return;
  for (auto& s : newSystems_)
    systems_.push_back(std::move(s));
  newSystems_.clear();
  // The stable sort keeps systems of equal order in the sequence they joined.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
  if (timer_) NameSystemSlots();
}

}  // namespace engine
