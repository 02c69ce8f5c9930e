#pragma once
// Weak handles to engine objects. A Ref reads as none once its target is destroyed, so objects
// may hold each other freely without dangling pointers. Main thread only (no atomics).
#include <cstdint>
#include <type_traits>

namespace engine {

class RefTarget;

// The shared cell a target and its Refs point at; the target clears it when it dies.
struct RefCell {
  RefTarget* target = nullptr;
  std::uint32_t refs = 0;
};

// Base of everything a Ref can point at (scene objects and components).
class RefTarget {
 public:
  RefTarget() = default;
  RefTarget(const RefTarget&) = delete;
  RefTarget& operator=(const RefTarget&) = delete;
  virtual ~RefTarget();

  RefCell* Cell();

 private:
  RefCell* cell_ = nullptr;
};

namespace detail {
inline void Retain(RefCell* c) {
  if (c) ++c->refs;
}
void Release(RefCell* c);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: none converts implicitly, as in the game's code
  Ref(T* target) : cell_(target ? static_cast<RefTarget*>(target)->Cell() : nullptr) {  // NOLINT
    detail::Retain(cell_);
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT
  Ref(const Ref& other) : cell_(other.cell_) { detail::Retain(cell_); }
  Ref(Ref&& other) noexcept : cell_(other.cell_) { other.cell_ = nullptr; }
  Ref& operator=(const Ref& other) {
    if (cell_ != other.cell_) {
      detail::Retain(other.cell_);
      detail::Release(cell_);
      cell_ = other.cell_;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      detail::Release(cell_);
      cell_ = other.cell_;
      other.cell_ = nullptr;
    }
    return *this;
  }
  ~Ref() { detail::Release(cell_); }

  T* get() const { return cell_ && cell_->target ? static_cast<T*>(cell_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  RefCell* cell_ = nullptr;
};

}  // namespace engine
