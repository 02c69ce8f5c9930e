/*
 * Turns the scene fields into one tween and keeps its handle. Calls that play, restart or complete
 * go through Ensure, which builds a tween when none is live: MakeTween picks the kind, then
 * Configure applies the settings and connects the events. Pausing, rewinding and killing use the
 * handle as it stands and so never build one. The by-id calls run the same methods on the matching
 * components of this object.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/anim/FadeTweens.h"
#include "engine/anim/TransformTweens.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

void TweenAnimation::Start() {
  // A tween that is already live, perhaps because another component played it before this Start,
  // is left alone; playing it here could resume one that was paused on purpose.
  if (autoPlay && !tween_.IsActive()) Ensure().Play();
}

// Killed without completing, so the target is not made to jump to the end.
void TweenAnimation::OnDestroy() {
  tween_.Kill();
}

Tween& TweenAnimation::Ensure() {
  // Inactive covers a tween never built, one killed by DOKill and one that auto-kill removed. In
  // each case a new one is built from the current field values.
  if (!tween_.IsActive()) {
    tween_ = Build();
    // Left paused so that the caller decides what happens next, be it playing forward, backwards
    // or completing.
    tween_.Pause();
  }
  return tween_;
}

Tween TweenAnimation::Build() {
  SceneObject& object = target ? *target : gameObject();
  Tween tween = MakeTween(object);
  if (tween.IsActive()) Configure(tween);
  return tween;
}

Tween TweenAnimation::MakeTween(SceneObject& object) {
  Transform& t = object.transform();
  switch (animationType) {
    case TweenAnimationType::Move:
      return DOMove(t, endValue, duration);
    case TweenAnimationType::LocalMove:
      return DOLocalMove(t, endValue, duration);
    case TweenAnimationType::LocalRotate:
      return DOLocalRotate(t, endValue, duration);
    case TweenAnimationType::Scale:
      return DOScale(t, endValue, duration);
    case TweenAnimationType::Fade:
      return BuildFade(object);
    case TweenAnimationType::PunchPosition:
      return DOPunchPosition(t, endValue, duration, vibrato, elasticity);
    case TweenAnimationType::PunchRotation:
      return DOPunchRotation(t, endValue, duration, vibrato, elasticity);
    case TweenAnimationType::PunchScale:
      return DOPunchScale(t, endValue, duration, vibrato, elasticity);
  }
  // Placed after the switch instead of in a default case, so compilers can still warn about an
  // enumerator without a case. Only a value outside the enum gets here.
  Log::Warning("TweenAnimation \"" + id + "\" on " + object.Path() + ": unknown animation type");
  return {};
}

// Runs once per build. Fields changed later, including those MakeTween reads, have no effect until
// the tween is killed and built again.
void TweenAnimation::Configure(Tween& tween) {
  if (easeCurve.empty()) {
    tween.SetEase(ease);
  } else {
    tween.SetEase(easeCurve);
  }
  tween.SetRelative(relative).From(from);
  tween.SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill).SetUpdate(ignoreTimeScale);
  // Linked to this component rather than to the target, because the callbacks below capture this;
  // the transform tweens already hold their target weakly.
  tween.SetLink(*this);
  // The link kills the tween with this component, so the callbacks never outlive it; a plain
  // pointer keeps them small enough to be copied at every call without allocating.
  tween.OnStart([this] { onStart.Invoke(); });
  tween.OnComplete([this] { onComplete.Invoke(); });
}

Tween TweenAnimation::BuildFade(SceneObject& object) {
  if (auto* fadeable = object.GetComponent<Fadeable>())
    return DOFade(*fadeable, endFloat, duration);
  // The empty handle returned turns the caller's Play or Restart into a no-op. As nothing is live
  // afterwards, the next such call searches and warns again, and so finds a Fadeable added in the
  // meantime.
  Log::Warning("TweenAnimation \"" + id + "\" on " + object.Path() +
               ": no component there can fade (Fadeable)");
  return {};
}

void TweenAnimation::DOPlay() {
  Ensure().Play();
}
void TweenAnimation::DOPause() {
  tween_.Pause();
}
void TweenAnimation::DOPlayForward() {
  Ensure().PlayForward();
}
void TweenAnimation::DOPlayBackwards() {
  Ensure().PlayBackwards();
}
void TweenAnimation::DORestart() {
  Ensure().Restart();
}
void TweenAnimation::DORewind() {
  tween_.Rewind();
}
void TweenAnimation::DOComplete() {
  // An animation never played gets its tween built first, so there is something to complete.
  Ensure().Complete();
}
void TweenAnimation::DOKill() {
  tween_.Kill();
}

template <class F>
void TweenAnimation::ForEachWithId(const std::string& animationId, F&& f) {
  // Walks the list in place: stalls wobble on every item moved, so this must not allocate.
  const auto& components = gameObject().components();
  // An index with the size read afresh each time copes with components added by events that f sets
  // off, where a growing list could invalidate an iterator.
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* a = dynamic_cast<TweenAnimation*>(components[i].get());
    // This component is in the list too, so it is called when its own id matches. An empty id
    // matches the animations whose id was left empty.
    if (a && !a->destroyed() && a->id == animationId) f(*a);
  }
}

void TweenAnimation::DOPlayById(const std::string& animationId) {
  ForEachWithId(animationId, [](TweenAnimation& a) { a.DOPlay(); });
}
void TweenAnimation::DORestartById(const std::string& animationId) {
  ForEachWithId(animationId, [](TweenAnimation& a) { a.DORestart(); });
}
void TweenAnimation::DOPlayForwardById(const std::string& animationId) {
  ForEachWithId(animationId, [](TweenAnimation& a) { a.DOPlayForward(); });
}
void TweenAnimation::DOPlayBackwardsById(const std::string& animationId) {
  ForEachWithId(animationId, [](TweenAnimation& a) { a.DOPlayBackwards(); });
}

// The strings are the names by which fields and methods are found, separate from the C++ ones:
// changing a string cuts off data saved under the old name. The handle tween_ is runtime state and
// is not registered.
ORCHARD_REFLECT(TweenAnimation) {
  r.Field("id", &TweenAnimation::id);
  r.Field("animationType", &TweenAnimation::animationType);
  r.Field("target", &TweenAnimation::target);
  r.Field("duration", &TweenAnimation::duration);
  r.Field("delay", &TweenAnimation::delay);
  r.Field("ease", &TweenAnimation::ease);
  r.Field("easeCurve", &TweenAnimation::easeCurve);
  r.Field("endValue", &TweenAnimation::endValue);
  r.Field("endFloat", &TweenAnimation::endFloat);
  r.Field("relative", &TweenAnimation::relative);
  r.Field("from", &TweenAnimation::from);
  r.Field("vibrato", &TweenAnimation::vibrato);
  r.Field("elasticity", &TweenAnimation::elasticity);
  r.Field("loops", &TweenAnimation::loops);
  r.Field("loopType", &TweenAnimation::loopType);
  r.Field("autoPlay", &TweenAnimation::autoPlay);
  r.Field("autoKill", &TweenAnimation::autoKill);
  r.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
  r.Field("onStart", &TweenAnimation::onStart);
  r.Field("onComplete", &TweenAnimation::onComplete);
  r.Method("DOPlay", &TweenAnimation::DOPlay);
  r.Method("DOPause", &TweenAnimation::DOPause);
  r.Method("DOPlayForward", &TweenAnimation::DOPlayForward);
  r.Method("DOPlayBackwards", &TweenAnimation::DOPlayBackwards);
  r.Method("DORestart", &TweenAnimation::DORestart);
  r.Method("DORewind", &TweenAnimation::DORewind);
  r.Method("DOComplete", &TweenAnimation::DOComplete);
  r.Method("DOKill", &TweenAnimation::DOKill);
  // These four take the id as an argument, unlike the methods registered above.
  r.Method("DOPlayById", &TweenAnimation::DOPlayById);
  r.Method("DORestartById", &TweenAnimation::DORestartById);
  r.Method("DOPlayForwardById", &TweenAnimation::DOPlayForwardById);
  r.Method("DOPlayBackwardsById", &TweenAnimation::DOPlayBackwardsById);
}

}  // namespace engine
