/*
 * Queues pointer events as they are fed and routes them in PreUpdate. A press looks up its down,
 * click and drag targets once and stores them under the pointer id; later moves and the release go
 * to those targets even when the pointer has left them. A click also needs the release to land on
 * the same click handler. Handlers may destroy objects or feed more events, so targets are held as
 * Ref and checked again before each call.
 */
#include "engine/ui/UIInput.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UILayers.h"

namespace engine {

namespace {

// Looks at the component's own flags only; whether the object is active is tested in Execute.
template <class H>
bool HasHandler(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (c->enabled() && !c->destroyed() && dynamic_cast<H*>(c.get())) return true;
  }
  return false;
}

// The nearest object from `from` up through its ancestors with an enabled handler H.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls every enabled handler H on `object`; handlers may change or destroy anything meanwhile.
template <class H, class F>
void Execute(SceneObject* object, F&& call) {
  if (!object || !object->activeInHierarchy()) return;
  // The refs are copied first because a handler may change the component list while it is being
  // walked; each one is checked again right before its call.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components()) {
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  }
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (c && c->isActiveAndEnabled() && !c->destroyed()) call(*dynamic_cast<H*>(c));
  }
}

}  // namespace

Graphic* UIInput::Raycast(glm::vec2 screenPoint) const {
  std::optional<PointerRay> ray;
  // With no world view the ray stays empty, and RaycastTopmost leaves world-space canvases out.
  if (worldView_) ray = RayThrough(screenPoint, Screen::SizeOf(world_), *worldView_);
  return RaycastTopmost(world_, screenPoint, ray ? &*ray : nullptr);
}

void UIInput::PointerDown(glm::vec2 screenPoint, int pointerId) {
  queue_.push_back({Kind::Down, screenPoint, pointerId});
}

void UIInput::PointerMove(glm::vec2 screenPoint, int pointerId) {
  // A burst of motion within one frame is one drag step to its last point.
  if (!queue_.empty() && queue_.back().kind == Kind::Move && queue_.back().pointerId == pointerId) {
    queue_.back().point = screenPoint;
    return;
  }
  queue_.push_back({Kind::Move, screenPoint, pointerId});
}

void UIInput::PointerUp(glm::vec2 screenPoint, int pointerId) {
  queue_.push_back({Kind::Up, screenPoint, pointerId});
}

void UIInput::PreUpdate() {
  // Cleared before routing, so that the flags and the delta cover this frame's events alone.
  pressedThisFrame_ = releasedThisFrame_ = false;
  frameDelta_ = glm::vec2(0.0f);
  RouteQueued();
}

void UIInput::RouteQueued() {
  // Handlers may feed new events; those wait for the next frame.
  auto queue = std::move(queue_);
  // A moved-from vector has no promised contents, so it is emptied explicitly.
  queue_.clear();
  for (const auto& e : queue)
    Route(e);
}

void UIInput::ApplicationPause(bool paused) {
  if (!paused) return;
  // Cancels are queued, not routed here, so the releases reach their handlers in the next routing
  // pass.
  for (const auto& [id, press] : presses_)
    queue_.push_back({Kind::Cancel, press.position, id});
}

void UIInput::Route(const Queued& e) {
  switch (e.kind) {
    case Kind::Down:
      RouteDown(e.point, e.pointerId);
      break;
    case Kind::Move:
      RouteMove(e.point, e.pointerId);
      break;
    case Kind::Up:
      RouteUp(e.point, e.pointerId, false);
      break;
    case Kind::Cancel:
      RouteUp(e.point, e.pointerId, true);
      break;
  }
}

PointerEventData UIInput::EventFor(int id, glm::vec2 point, const Press* press) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = point;
  e.pressPosition = press ? press->pressPosition : point;
  // Measured from the stored position, so callers must update that only after building the event.
  e.delta = press ? point - press->position : glm::vec2(0.0f);
  Graphic* g = Raycast(point);
  e.hit = g ? &g->gameObject() : nullptr;
  return e;
}

void UIInput::RouteDown(glm::vec2 point, int id) {
  // The old press gets its release but no click, and leaves the map before the new one is stored.
  if (presses_.count(id)) RouteUp(presses_[id].position, id, true);  // a lost release
  frameDelta_ += point - position_;
  position_ = point;
  pressedThisFrame_ = true;
  PointerEventData e = EventFor(id, point, nullptr);
  SceneObject* hit = e.hit.get();
  SceneObject* down = HandlerObject<IPointerDownHandler>(hit);
  SceneObject* click = HandlerObject<IPointerClickHandler>(hit);
  Press press;
  // With no down handler above the hit, the click handler's object receives the release.
  press.upTarget = down ? down : click;
  press.clickTarget = click;
  press.dragTarget = HandlerObject<IDragHandler>(hit);
  press.pressPosition = press.position = point;
  // Stored before the handlers run, so they already see the pointer as held.
  presses_[id] = press;
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UIInput::RouteMove(glm::vec2 point, int id) {
  frameDelta_ += point - position_;
  position_ = point;
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  PointerEventData e = EventFor(id, point, &it->second);
  it->second.position = point;
  // Copied out of the map, since a handler that calls RouteQueued could erase this entry.
  Ref<SceneObject> drag = it->second.dragTarget;
  Execute<IDragHandler>(drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void UIInput::RouteUp(glm::vec2 point, int id, bool cancelled) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // Copied and erased before any handler runs, so they no longer find this press held.
  Press press = it->second;
  presses_.erase(it);
  if (!cancelled) {
    frameDelta_ += point - position_;
    position_ = point;
    releasedThisFrame_ = true;
  }
  PointerEventData e = EventFor(id, point, &press);
  // A release away from the last known position first sends one closing drag step.
  if (press.dragTarget && press.position != point) {
    Execute<IDragHandler>(press.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
  Execute<IPointerUpHandler>(press.upTarget.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (cancelled || !press.clickTarget) return;
  // Compares handler objects, not graphics: pressing a button's picture and releasing on its label
  // still clicks if both lead up to the same handler.
  if (HandlerObject<IPointerClickHandler>(e.hit.get()) != press.clickTarget.get()) return;
  Execute<IPointerClickHandler>(press.clickTarget.get(),
                                [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace engine
