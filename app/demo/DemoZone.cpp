/*
 * Counts the colliders inside a trigger and colours the mesh to show whether it is occupied. Both
 * trigger callbacks update the count before they call Paint, which reads it.
 */
#include "app/demo/DemoZone.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace demo {

void DemoZone::OnTriggerEnter(engine::Collider& other) {
  ++inside;
  ++entries;
  engine::Log::Info("zone: " + other.gameObject().name() + " entered");
  // The tween is optional; a zone without one still counts and changes colour.
  if (auto* t = GetComponent<engine::TweenAnimation>()) t->DORestartById("pop");
  Paint();
}

void DemoZone::OnTriggerExit(engine::Collider&) {
  // Keeps the count from going negative if an exit comes without a counted entry.
  if (inside > 0) --inside;
  Paint();
}

void DemoZone::Paint() {
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) {
    mesh->SetColor(inside > 0 ? busyColor : idleColor);
  }
}

}  // namespace demo

ORCHARD_REFLECT_NAMED(demo::DemoZone, "DemoZone") {
  r.Field("idleColor", &demo::DemoZone::idleColor);
  r.Field("busyColor", &demo::DemoZone::busyColor);
  r.Field("inside", &demo::DemoZone::inside);
  r.Field("entries", &demo::DemoZone::entries);
}
