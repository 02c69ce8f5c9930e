/*
 * Forwards calls on a handle to the tween core it weakly refers to. Lock yields the core only
 * while it exists and has not been killed; Edit uses that to apply a change or do nothing, and the
 * queries fall back to false or zero. Setters write straight into the core's settings, callbacks
 * and link. Sequence treats the same core as a SequenceCore and passes it the cores of its
 * children.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/SequenceCore.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Component.h"

namespace engine {

// Checking expiry alone is not enough, because a killed core may still be held by another owner.
std::shared_ptr<TweenCore> Tween::Lock() const {
  auto core = core_.lock();
  return core && !core->killed() ? core : nullptr;
}

// The local shared pointer keeps the core alive until f returns, even if f kills the tween and its
// other owners let go.
template <class F>
Tween& Tween::Edit(F&& f) {
  if (auto core = Lock()) f(*core);
  return *this;
}

// A named ease and a curve are stored apart. Choosing a named ease drops any curve set before,
// while setting a curve leaves the named ease in place.
Tween& Tween::SetEase(Ease ease) {
  return Edit([&](TweenCore& c) {
    c.settings.ease = ease;
    c.settings.easeCurve.reset();
  });
}
Tween& Tween::SetEase(const Curve& curve) {
  return Edit([&](TweenCore& c) { c.settings.easeCurve = curve; });
}
Tween& Tween::SetDelay(float seconds) {
  return Edit([&](TweenCore& c) { c.settings.delay = seconds < 0 ? 0 : seconds; });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return Edit([&](TweenCore& c) {
    // Any negative count is stored as -1, so -5 also means forever; 0 is kept as given.
    c.settings.loops = loops < 0 ? -1 : loops;
    c.settings.loopType = type;
  });
}
Tween& Tween::SetAutoKill(bool autoKill) {
  return Edit([&](TweenCore& c) { c.settings.autoKill = autoKill; });
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  return Edit([&](TweenCore& c) { c.settings.unscaled = ignoreTimeScale; });
}
Tween& Tween::SetRelative(bool relative) {
  return Edit([&](TweenCore& c) {
    // The cast fails for a sequence, which has no start or end value of its own, and the call then
    // changes nothing.
    if (auto* v = dynamic_cast<ValueTweenerBase*>(&c)) v->relative = relative;
  });
}
Tween& Tween::From(bool from) {
  return Edit([&](TweenCore& c) {
    if (auto* v = dynamic_cast<ValueTweenerBase*>(&c)) v->from = from;
  });
}
Tween& Tween::SetLink(SceneObject& owner) {
  return Edit([&](TweenCore& c) {
    c.link = Ref<RefTarget>(&owner);
    // The flag is needed because an empty link alone could not tell a destroyed owner from one
    // that was never set.
    c.hasLink = true;
  });
}
Tween& Tween::SetLink(Component& owner) {
  return Edit([&](TweenCore& c) {
    c.link = Ref<RefTarget>(&owner);
    c.hasLink = true;
  });
}
Tween& Tween::OnStart(Action a) {
  return Edit([&](TweenCore& c) { c.callbacks.onStart = std::move(a); });
}
Tween& Tween::OnUpdate(Action a) {
  return Edit([&](TweenCore& c) { c.callbacks.onUpdate = std::move(a); });
}
Tween& Tween::OnStepComplete(Action a) {
  return Edit([&](TweenCore& c) { c.callbacks.onStepComplete = std::move(a); });
}
Tween& Tween::OnComplete(Action a) {
  return Edit([&](TweenCore& c) { c.callbacks.onComplete = std::move(a); });
}
Tween& Tween::OnRewind(Action a) {
  return Edit([&](TweenCore& c) { c.callbacks.onRewind = std::move(a); });
}

void Tween::Play() {
  Edit([](TweenCore& c) { c.Play(); });
}
void Tween::Pause() {
  Edit([](TweenCore& c) { c.Pause(); });
}
void Tween::PlayForward() {
  Edit([](TweenCore& c) { c.PlayForward(); });
}
void Tween::PlayBackwards() {
  Edit([](TweenCore& c) { c.PlayBackwards(); });
}
void Tween::Restart(bool includeDelay) {
  Edit([&](TweenCore& c) { c.Restart(includeDelay); });
}
void Tween::Rewind() {
  Edit([](TweenCore& c) { c.Rewind(); });
}
void Tween::Complete(bool withCallbacks) {
  Edit([&](TweenCore& c) { c.Complete(withCallbacks); });
}
void Tween::Kill(bool complete) {
  Edit([&](TweenCore& c) { c.Kill(complete); });
}

bool Tween::IsActive() const {
  return Lock() != nullptr;
}
bool Tween::IsPlaying() const {
  auto c = Lock();
  return c && c->playing();
}
bool Tween::IsComplete() const {
  auto c = Lock();
  return c && c->complete();
}
bool Tween::IsBackwards() const {
  auto c = Lock();
  return c && c->backwards();
}
float Tween::Elapsed() const {
  auto c = Lock();
  return c ? static_cast<float>(c->Position()) : 0.0f;
}
float Tween::Duration(bool includeLoops) const {
  auto c = Lock();
  if (!c) return 0;
  return static_cast<float>(includeLoops ? c->FullDuration() : c->duration());
}
int Tween::CompletedLoops() const {
  auto c = Lock();
  return c ? c->CompletedLoops() : 0;
}

// ---- sequences -------------------------------------------------------------------------------

namespace {
// The cast is unchecked, so a Sequence handle must be made only from a SequenceCore. A dead handle
// gives null, which the callers test for.
std::shared_ptr<SequenceCore> AsSequence(const Tween& t) {
  return std::static_pointer_cast<SequenceCore>(t.Lock());
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  // A dead child handle locks to null, which Insert refuses with a warning.
  if (auto s = AsSequence(*this)) s->Insert(s->End(), tween.Lock());
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  // Append A with span 1, then B with span 2: B starts at 1, and so does a joined C. If C is no
  // longer than B, the next append starts at 3.
  if (auto s = AsSequence(*this)) s->Insert(s->LastStart(), tween.Lock());
  return *this;
}
Sequence& Sequence::Insert(float atTime, const Tween& tween) {
  if (auto s = AsSequence(*this)) s->Insert(atTime, tween.Lock());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto s = AsSequence(*this)) s->AppendInterval(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto s = AsSequence(*this)) s->Prepend(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(Action callback) {
  // A callback at the end adds no length, so a tween appended next starts at that same time. It
  // does not move the start that Join uses either.
  if (auto s = AsSequence(*this)) s->InsertCallback(s->End(), std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, Action callback) {
  if (auto s = AsSequence(*this)) s->InsertCallback(atTime, std::move(callback));
  return *this;
}

}  // namespace engine
