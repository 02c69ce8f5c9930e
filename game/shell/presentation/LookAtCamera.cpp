/*
 * Finds the main camera once, in Start; with none found and cam empty, the object keeps its
 * rotation.
 */
#include "game/shell/presentation/LookAtCamera.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void LookAtCamera::Start() {
  if (engine::Camera* main = engine::Camera::Main(world())) cam = &main->transform();
}

void LookAtCamera::LateUpdate() {
  if (cam) transform().LookAt(cam->position());
}

ORCHARD_REFLECT(LookAtCamera) {}
