/*
 * Builds transform tweens by pairing a getter and a setter of Transform at compile time and
 * handing them to the Tweens runner of the transform's world. Each public function mostly just
 * picks the pair: Value serves the tweens that head for an end value, Punch those that swing and
 * return. DOKill goes to the same runner.
 */
#include "engine/anim/TransformTweens.h"

#include "engine/anim/Tweens.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Tweens& RunnerOf(Transform& t) {
  return Tweens::Of(t.gameObject().world());
}

// Getters and setters hold the transform weakly, so a destroyed target is never touched.
template <class T, T (Transform::*Get)() const, void (Transform::*Set)(const T&)>
struct Access {
  // Tested at each access because the tween may outlive the transform; reads then give a default T
  // and writes are dropped.
  Ref<Transform> ref;
  T get() const { return ref ? (ref.get()->*Get)() : T{}; }
  void set(const T& v) const {
    if (Transform* t = ref.get()) (t->*Set)(v);
  }
};

// The member pointers are template arguments, so the accessor stores nothing but the weak
// reference.
template <class T, T (Transform::*Get)() const, void (Transform::*Set)(const T&)>
Tween Value(Transform& t, const T& end, float duration) {
  Access<T, Get, Set> a{Ref<Transform>(t)};
  // The lambdas capture the accessor by value, since they are called long after this function has
  // returned.
  return RunnerOf(t).To<T>(
      &t, [a] { return a.get(); }, [a](const T& v) { a.set(v); }, end, duration);
}

// The punch stays a vec3 even when T is a quaternion, as it is for rotations.
template <class T, T (Transform::*Get)() const, void (Transform::*Set)(const T&)>
Tween Punch(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  Access<T, Get, Set> a{Ref<Transform>(t)};
  return RunnerOf(t).Punch<T>(
      &t, [a] { return a.get(); }, [a](const T& v) { a.set(v); }, punch, duration, vibrato,
      elasticity);
}

}  // namespace

// The end is fixed in world space, whereas DOLocalMove heads for a point relative to the parent.
Tween DOMove(Transform& t, const glm::vec3& end, float duration) {
  return Value<glm::vec3, &Transform::position, &Transform::SetPosition>(t, end, duration);
}

Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration) {
  return Value<glm::vec3, &Transform::localPosition, &Transform::SetLocalPosition>(t, end,
                                                                                   duration);
}

Tween DOScale(Transform& t, const glm::vec3& end, float duration) {
  return Value<glm::vec3, &Transform::localScale, &Transform::SetLocalScale>(t, end, duration);
}

Tween DOScale(Transform& t, float end, float duration) {
  return DOScale(t, glm::vec3(end), duration);
}

Tween DOLocalRotate(Transform& t, const glm::quat& end, float duration) {
  return Value<glm::quat, &Transform::localRotation, &Transform::SetLocalRotation>(t, end,
                                                                                   duration);
}

// The angles become a single orientation, so full turns are lost: 360 degrees about an axis is the
// same end as 0.
Tween DOLocalRotate(Transform& t, const glm::vec3& endDegrees, float duration) {
  return DOLocalRotate(t, tween_math::EulerDegrees(endDegrees), duration);
}

Tween DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
  return Punch<glm::vec3, &Transform::localPosition, &Transform::SetLocalPosition>(
      t, punch, duration, vibrato, elasticity);
}

Tween DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                   float elasticity) {
  return Punch<glm::vec3, &Transform::localScale, &Transform::SetLocalScale>(t, punch, duration,
                                                                             vibrato, elasticity);
}

Tween DOPunchRotation(Transform& t, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
  return Punch<glm::quat, &Transform::localRotation, &Transform::SetLocalRotation>(
      t, punch, duration, vibrato, elasticity);
}

// The runner is found through the transform's object, so the transform must still be alive here.
int DOKill(Transform& t, bool complete) {
  return RunnerOf(t).Kill(t, complete);
}

}  // namespace engine
