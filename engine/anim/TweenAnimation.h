#pragma once
// A tween prepared in scene data and played by id ("jiggle", "pop", "bleep"...). Several can sit
// on one object; the *ById calls act on every one of them on this object with that id. The tween
// is built once and kept (auto-kill off by default), so restarting it costs no allocation.
#include <string>

#include "engine/anim/Curve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class TweenAnimationType {
  Move,           // world position to endValue
  LocalMove,      // local position to endValue
  LocalRotate,    // local rotation to endValue (Euler degrees)
  Scale,          // local scale to endValue
  Fade,           // alpha of the target's Fadeable to endFloat
  PunchPosition,  // punches by endValue
  PunchRotation,  // punches by endValue (Euler degrees)
  PunchScale,     // punches by endValue
};

template <>
struct EnumNames<TweenAnimationType> {
  static constexpr const char* kNames[] = {"Move", "LocalMove",     "LocalRotate",   "Scale",
                                           "Fade", "PunchPosition", "PunchRotation", "PunchScale"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 8;
};

class TweenAnimation : public Component {
 public:
  // ---- scene fields ----
  std::string id;
  TweenAnimationType animationType = TweenAnimationType::PunchScale;
  Ref<SceneObject> target;  // none: this object
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  Curve easeCurve;  // replaces the ease when it has keys
  glm::vec3 endValue{1.0f};
  float endFloat = 1;
  bool relative = false;  // endValue is added to the start value (not for punches)
  bool from = false;      // plays from endValue to the current value (not for punches)
  int vibrato = 10;
  float elasticity = 1;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool autoKill = false;
  bool ignoreTimeScale = false;
  Event<> onStart;
  Event<> onComplete;

  void Start() override;
  void OnDestroy() override;

  // ---- this animation ----
  void DOPlay();
  void DOPause();
  void DOPlayForward();
  void DOPlayBackwards();
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  // ---- every animation with that id on this object ----
  void DOPlayById(const std::string& animationId);
  void DORestartById(const std::string& animationId);
  void DOPlayForwardById(const std::string& animationId);
  void DOPlayBackwardsById(const std::string& animationId);

  // The built tween (inactive until first played).
  const Tween& tween() const { return tween_; }

 private:
  Tween& Ensure();
  Tween Build();
  Tween MakeTween(SceneObject& object);
  void Configure(Tween& tween);
  Tween BuildFade(SceneObject& object);
  template <class F>
  void ForEachWithId(const std::string& animationId, F&& f);

  Tween tween_;
};

}  // namespace engine
