#pragma once
// An event with persistent listeners from scene data (target, component, method, optional
// constant argument) and runtime listeners added by code. Persistent listeners run first.
// Raising an event with no listeners does nothing; listeners may change the list while it runs.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

struct PersistentCall {
  Ref<SceneObject> object;  // for object-level calls ("GameObject" component: SetActive)
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  std::string methodName;
  std::string componentName;
  bool hasArg = false;
  Arg arg;

  // Calls the listener; `dynamic` is the event's own argument when the call names none.
  void Call(const Arg& dynamic) const;
};

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    int id = nextId_++;
    (depth_ > 0 ? addedRuntime_ : runtime_).push_back({id, std::move(listener), true});
    return id;
  }
  // A listener may remove itself while it runs: it is only marked, and dropped afterwards.
  void RemoveListener(int id) {
    for (auto* list : {&runtime_, &addedRuntime_}) {
      for (auto& entry : *list) {
        if (entry.id == id) entry.alive = false;
      }
    }
    removed_ = true;
    if (depth_ == 0) Settle();
  }
  void RemoveAllListeners() {
    for (auto& entry : runtime_)
      entry.alive = false;
    addedRuntime_.clear();
    removed_ = true;
    if (depth_ == 0) Settle();
  }
  void AddPersistent(PersistentCall call) {
    (depth_ > 0 ? addedPersistent_ : persistent_).push_back(std::move(call));
  }
  const std::vector<PersistentCall>& persistent() const { return persistent_; }
  std::vector<PersistentCall>& persistent() { return persistent_; }
  std::size_t ListenerCount() const { return persistent_.size() + runtime_.size(); }

  // Listeners added while the event runs wait for the next raise; removed ones are skipped at
  // once. Raising copies nothing, so it costs no allocation.
  void Invoke(Args... args) const {
    if (persistent_.empty() && runtime_.empty()) return;
    Arg dynamic = DynamicArg(args...);
    ++depth_;
    for (const auto& call : persistent_)
      call.Call(dynamic);
    for (const auto& entry : runtime_) {
      if (entry.alive && entry.fn) entry.fn(args...);
    }
    if (--depth_ == 0) Settle();
  }

 private:
  void Settle() const {
    for (auto& c : addedPersistent_)
      persistent_.push_back(std::move(c));
    addedPersistent_.clear();
    for (auto& r : addedRuntime_)
      runtime_.push_back(std::move(r));
    addedRuntime_.clear();
    if (removed_) {
      std::erase_if(runtime_, [](const Entry& e) { return !e.alive; });
      removed_ = false;
    }
  }
  static Arg DynamicArg() { return {}; }
  template <class A>
  static Arg DynamicArg(const A& a) {
    if constexpr (std::is_constructible_v<Arg, A>) {
      return Arg(a);
    } else {
      return {};
    }
  }
  template <class A, class B, class... Rest>
  static Arg DynamicArg(const A&, const B&, const Rest&...) {
    return {};
  }

  // Mutable: raising is const for its callers, but edits made by listeners settle afterwards.
  mutable std::vector<PersistentCall> persistent_;
  struct Entry {
    int id;
    Listener fn;
    bool alive;
  };
  mutable std::vector<Entry> runtime_;
  mutable std::vector<PersistentCall> addedPersistent_;
  mutable std::vector<Entry> addedRuntime_;
  mutable int depth_ = 0;
  mutable bool removed_ = false;
  int nextId_ = 1;
};

namespace detail {
bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, FieldReadContext& ctx);
Json WritePersistentCalls(const std::vector<PersistentCall>& calls);
void CopyPersistentCalls(const std::vector<PersistentCall>& from, std::vector<PersistentCall>& to,
                         const CopyContext& ctx);
}  // namespace detail

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static bool Read(const Json& j, Event<Args...>& v, FieldReadContext& ctx) {
    return detail::ReadPersistentCalls(j, v.persistent(), ctx);
  }
  static Json Write(const Event<Args...>& v) {
    return detail::WritePersistentCalls(v.persistent());
  }
  static void Copy(const Event<Args...>& from, Event<Args...>& to, const CopyContext& ctx) {
    detail::CopyPersistentCalls(from.persistent(), to.persistent(), ctx);
  }
};

// An argument-less callback; an empty one is "none".
using Action = std::function<void()>;

}  // namespace engine
