#pragma once
// One good (an apple, a juice, a jam or a unit of cash): a pooled scene object that sits in a
// stack slot or flies between slots. Items are handed out and taken back by the ItemManager.
#include "engine/anim/Curve.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/goods/ItemType.h"

class Item : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::Transform> gfx;            // the kind's model is made under it
  engine::Ref<engine::TweenAnimation> popTween;  // restarted at every landing
  engine::RoutineHandle fetching;                // the last flight; never cleared
  engine::Ref<engine::SceneObject> itemObj;      // the model made by Process
  bool allowScaleChange = true;                  // false: the scale is held at (1,1,1)
  ItemType type_ = ItemType::Cash;               // scene field "type"; use type()/SetType()

  // The kind. (Hides Component::type(); reach the registered type through a Component&.)
  ItemType type() const { return type_; }
  void SetType(ItemType type) { type_ = type; }
  bool IsBeingFetched() const { return _isBeingFetched; }

  // Gives the item a kind and that kind's model.
  void Process(ItemType type);
  // Drops the model and parks the item under the ItemManager.
  void Sleep();
  // Flies to `target` over `time` seconds along `curve`, in the shape `type`, and lands there
  // as its child; the second form runs `callback` on landing.
  void Fetch(engine::Transform* target, float time, const engine::Curve& curve,
             TransitionType type);
  void Fetch(engine::Transform* target, float time, const engine::Curve& curve, TransitionType type,
             engine::Action callback);
  // When the current flight ends: credit one cash unit if `incoming`, then return to the pool.
  void Kill(bool incoming);
  void AllowScaleChange(bool allow) { allowScaleChange = allow; }

  void Update() override;

 private:
  friend class ItemManager;

  void CheckActive();
  void Sound() const;
  void StartFlight(engine::Transform* target, float time, const engine::Curve& curve,
                   TransitionType type, engine::Action callback, float jumpHeight);
  engine::Routine Flight(TransitionType type, float duration, float jumpHeight, unsigned flight);
  engine::Routine KillRoutine(bool incoming);
  void ReleaseModel();

  bool _isBeingFetched = false;
  ItemType modelType_ = ItemType::Cash;  // the kind itemObj was made for
  // The flight's target, curve and landing action live here, not in the routine frame, so a
  // flight copies nothing that allocates once the item has flown before.
  engine::Ref<engine::Transform> target_;
  engine::Curve curve_;
  engine::Action landing_;
  unsigned flight_ = 0;  // counts flights, so a replaced flight leaves the flag alone
  bool pooled_ = false;  // idle in the pool
};
