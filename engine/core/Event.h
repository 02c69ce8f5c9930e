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
    runtime_.emplace_back(id, std::move(listener));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(runtime_, [id](const auto& p) { return p.first == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }
  void AddPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistent() const { return persistent_; }
  std::vector<PersistentCall>& persistent() { return persistent_; }
  std::size_t ListenerCount() const { return persistent_.size() + runtime_.size(); }

  void Invoke(Args... args) const {
    if (persistent_.empty() && runtime_.empty()) return;
    Arg dynamic = DynamicArg(args...);
    auto persistent = persistent_;  // listeners may edit the event while it runs
    for (const auto& call : persistent) call.Call(dynamic);
    auto runtime = runtime_;
    for (const auto& [id, fn] : runtime) {
      if (fn) fn(args...);
    }
  }

 private:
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

  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<int, Listener>> runtime_;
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
  static Json Write(const Event<Args...>& v) { return detail::WritePersistentCalls(v.persistent()); }
  static void Copy(const Event<Args...>& from, Event<Args...>& to, const CopyContext& ctx) {
    detail::CopyPersistentCalls(from.persistent(), to.persistent(), ctx);
  }
};

// An argument-less callback; an empty one is "none".
using Action = std::function<void()>;

}  // namespace engine
