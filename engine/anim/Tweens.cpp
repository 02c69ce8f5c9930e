/*
 * Keeps the world's tweens in one list and steps them once a frame by how far the clocks moved
 * since the last pass. Add appends a core and returns a weak pointer, so handles do not keep it
 * alive. Kill and KillAll only mark cores; PostUpdate removes the marked ones, along with those
 * that were nested since.
 */
#include "engine/anim/Tweens.h"

#include <algorithm>

#include "engine/anim/SequenceCore.h"
#include "engine/core/World.h"

namespace engine {

Tweens::Tweens(World& world)
    : world_(world),
      lastTime_(world.time().time()),
      lastUnscaledTime_(world.time().unscaledTime()) {}

Tweens& Tweens::Of(World& world) {
  return world.GetOrEmplace<Tweens>();
}

const Time& Tweens::clock() const {
  return world_.time();
}

std::weak_ptr<TweenCore> Tweens::Add(std::shared_ptr<TweenCore> core, RefTarget* target) {
  // Without a target hasTarget stays false, and Alive then ignores the empty reference.
  if (target) {
    core->target = Ref<RefTarget>(target);
    core->hasTarget = true;
  }
  std::weak_ptr<TweenCore> weak = core;
  active_.push_back(std::move(core));
  return weak;
}

Sequence Tweens::NewSequence() {
  return Sequence(Add(std::make_shared<SequenceCore>(clock()), nullptr));
}

void Tweens::PostUpdate() {
  const Time& time = world_.time();
  const double scaled = time.time() - lastTime_;
  const double unscaled = time.unscaledTime() - lastUnscaledTime_;
  lastTime_ = time.time();
  lastUnscaledTime_ = time.unscaledTime();
  // Tweens made by callbacks during this pass are appended and still run in it.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    // A callback may append to active_ and move its storage, hence the index loop and this own
    // pointer to the core.
    std::shared_ptr<TweenCore> core = active_[i];
    if (core->killed() || core->nested()) continue;
    const double delta = core->settings.unscaled ? unscaled : scaled;
    core->Tick(core->HeldThisFrame() ? 0.0 : delta);
  }
  std::erase_if(active_, [](const auto& c) { return c->killed() || c->nested(); });
}

int Tweens::Kill(const RefTarget& target, bool complete) {
  int n = 0;
  auto copy = active_;  // completing may run callbacks that add tweens
  for (const auto& core : copy) {
    // Completing an earlier tween may have run a callback that killed this one; it is then not
    // counted.
    if (core->killed() || core->nested()) continue;
    if (core->target.get() != &target && core->link.get() != &target) continue;
    core->Kill(complete);
    ++n;
  }
  return n;
}

int Tweens::KillAll(bool complete) {
  int n = 0;
  auto copy = active_;
  for (const auto& core : copy) {
    if (core->killed() || core->nested()) continue;
    core->Kill(complete);
    ++n;
  }
  return n;
}

int Tweens::ActiveCount() const {
  return static_cast<int>(std::count_if(
      active_.begin(), active_.end(), [](const auto& c) { return !c->killed() && !c->nested(); }));
}

}  // namespace engine
