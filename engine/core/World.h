#pragma once
// Owns the scene objects of a running game and runs the frame: Start, PreUpdate systems, Update,
// invokes, routines, PostUpdate systems, LateUpdate, end-of-frame, destruction, FrameEnd systems.
// The order is the contract written in docs/engine.md.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct MethodInfo;

class World {
 public:
  explicit World(std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  RoutineScheduler& routines() { return routines_; }

  // Runs one frame of `delta` seconds of real time (scaled by the time scale).
  void Step(double delta = Time::kDefaultStep);
  void StepFrames(int frames, double delta = Time::kDefaultStep);
  // Steps until `seconds` of game time have passed (at least one frame).
  void StepSeconds(double seconds, double delta = Time::kDefaultStep);

  // Times every phase of the frame and every system's hook while on (off by default). The
  // slots are "Update", "Routines", ..., and "<System>.<Hook>" ("PhysicsWorld.PreUpdate").
  void SetFrameTiming(bool on);
  // The timer while timing is on, else none; systems time their own parts through it.
  FrameTimer* frameTimer() const { return timing_ ? timer_.get() : nullptr; }
  // What was timed so far (none before timing was first switched on).
  const FrameTimer* frameTimings() const { return timer_.get(); }

  // ---- objects ----
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Copies an object tree with its components; references inside the tree point at the copy.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent = nullptr);
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DontDestroyOnLoad(SceneObject& object);
  void KeepOnLoad(SceneObject& root, bool keep) { root.keepOnLoad_ = keep; }
  // Objects under construction stay dormant until FinishBuilding activates them.
  SceneObject& CreateDormant(std::string name, Transform* parent = nullptr);
  void FinishBuilding(SceneObject& root);

  std::vector<SceneObject*> Roots() const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  // "#id" (scene id) or a path of names from a root ("Town1/Trees/Tree0").
  SceneObject* Find(std::string_view ref) const;
  SceneObject* FindBySceneId(std::string_view id) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::size_t ObjectCount() const { return live_; }

  // Destroys every object that is not kept across loads (used by scene loading).
  void UnloadSceneObjects();

  // ---- application notifications ----
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void NotifyLowMemory();
  void Quit();

  // ---- systems ----
  template <class S>
  S* Get() const {
    auto it = systemIndex_.find(typeid(S));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }
  template <class S, class... A>
  S& Emplace(A&&... args) {
    auto system = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *system;
    AddSystem(typeid(S), std::move(system));
    return ref;
  }
  template <class S>
  S& GetOrEmplace() {
    if (S* s = Get<S>()) return *s;
    return Emplace<S>(*this);
  }
  void NotifySceneLoaded();

  // ---- named calls ----
  void ScheduleInvoke(Component& target, const MethodInfo& method, double delay);
  void CancelInvoke(const Component& target, std::string_view method);
  bool IsInvoking(const Component& target, std::string_view method) const;

  // ---- used by SceneObject and Component ----
  void AttachComponent(Component& c);
  void LiveChanged(Component& c, bool live);
  void QueueStart(Component& c);

 private:
  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system);
  void RunStarts();
  void RunUpdates(std::vector<Component*>& list, bool late);
  void RunInvokes();
  void RunDestroys();
  void DestroyNow(SceneObject& object);
  void Compact(std::vector<Component*>& list, std::size_t Component::*slot, std::size_t& holes);
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);
  SceneObject& NewObject(std::string name, Transform* parent, bool dormant);
  SceneObject* Copy(const SceneObject& original, Transform* parent,
                    const std::pair<glm::vec3, glm::quat>* pose);

  struct PendingInvoke {
    Ref<Component> target;
    const MethodInfo* method;
    double due;
  };
  struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
  };

  Time time_;
  Random random_;
  MainThreadQueue mainThread_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // null holes are compacted at frame end
  std::size_t live_ = 0;
  std::vector<Component*> updaters_, lateUpdaters_;
  std::size_t updateHoles_ = 0, lateHoles_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<PendingInvoke> invokes_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  std::vector<std::unique_ptr<WorldSystem>> newSystems_;  // added while a phase runs
  void MergeNewSystems();
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
      f(*systems_[i]);
  }
  std::unordered_map<std::type_index, WorldSystem*> systemIndex_;

  enum Hook { kPreUpdate, kPostUpdate, kEndOfFrame, kFrameEnd, kHooks };
  enum PhaseSlot {
    kQueue,
    kStarts,
    kUpdate,
    kInvokes,
    kRoutines,
    kLateUpdate,
    kEndRoutines,
    kDestroys,
    kPhases
  };
  void RunSystems(Hook hook);
  void NameSystemSlots();
  template <class F>
  void Timed(PhaseSlot phase, F&& f) {
    if (!timing_) {
      f();
      return;
    }
    TimedScope scope(timer_.get(), phaseSlots_[phase]);
    f();
  }
  std::unique_ptr<FrameTimer> timer_;
  bool timing_ = false;
  std::array<int, kPhases> phaseSlots_{};
  std::vector<std::array<int, kHooks>> systemSlots_;  // parallel to systems_ while timing

  bool paused_ = false;
  bool inFrame_ = false;
  bool notifying_ = false;
  template <class F>
  void Notify(F&& f) {
    bool outer = !notifying_;
    notifying_ = true;
    ForEachSystem(f);
    if (outer) {
      notifying_ = false;
      if (!inFrame_) MergeNewSystems();
    }
  }
  bool tearingDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o || o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* c = o->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* c : o->GetComponents<T>())
      out.push_back(c);
  }
  return out;
}

}  // namespace engine
