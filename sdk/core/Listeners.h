#pragma once
// Listeners of a stand-in's notifications (a messaging token, a message). Adding one returns a
// Subscription that removes it when dropped, so a component that goes away is never called.
// Raise copies the list under the lock and calls outside it, so a listener may subscribe or
// unsubscribe from inside its call. Any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void Reset() {
    if (auto remove = std::exchange(remove_, {})) remove();
  }
  bool active() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

template <class... Args>
class Listeners {
 public:
  using Listener = std::function<void(Args...)>;

  Subscription Add(Listener listener) {
    std::lock_guard lock(state_->mutex);
    const int id = state_->next++;
    state_->listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        std::lock_guard inner(s->mutex);
        s->listeners.erase(id);
      }
    });
  }

  // Calls every listener added before the call and still subscribed when its turn comes.
  void Raise(const Args&... args) const {
    std::vector<std::pair<int, std::shared_ptr<Listener>>> now;
    {
      std::lock_guard lock(state_->mutex);
      now.assign(state_->listeners.begin(), state_->listeners.end());
    }
    for (auto& [id, listener] : now) {
      bool still = false;
      {
        std::lock_guard lock(state_->mutex);
        still = state_->listeners.count(id) != 0;
      }
      if (still) (*listener)(args...);
    }
  }

  std::size_t size() const {
    std::lock_guard lock(state_->mutex);
    return state_->listeners.size();
  }

 private:
  struct State {
    std::mutex mutex;
    std::map<int, std::shared_ptr<Listener>> listeners;
    int next = 1;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sdk
