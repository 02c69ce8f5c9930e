#include "game/estates/Dustbin.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/goods/Item.h"

namespace {
// The player's actor when `other` belongs to it, else null.
Actor* PlayerOf(engine::Collider& other) {
  auto* actor = other.gameObject().GetComponent<Actor>();
  return actor && actor->CompareTag(Actor::PLAYER) ? actor : nullptr;
}
}  // namespace

// The bin's trigger volume and its solid body both meet the player: recycling starts with the
// first contact and stops only when the player has left them all.
void Dustbin::OnTriggerEnter(engine::Collider& other) {
  Actor* player = PlayerOf(other);
  if (!player || !playerContacts_.Enter(player->gameObject())) return;
  recycleRoutine.Stop();
  recycleRoutine = StartRoutine(Recycle(player), "Dustbin.Recycle");
}

void Dustbin::OnTriggerExit(engine::Collider& other) {
  Actor* player = PlayerOf(other);
  if (player && playerContacts_.Exit(player->gameObject())) recycleRoutine.Stop();
}

engine::Routine Dustbin::Recycle(engine::Ref<Actor> player) {
  while (player && player->CanGive()) {
    if (Item* item = player->RetrieveItem(true)) {
      item->Fetch(pocket.get(), player->releaseDuration, player->releaseCurve, player->releaseType,
                  [tween = jiggleTween] {
                    if (tween) tween->DORestart();
                  });
      item->Kill(false);
    }
    co_await engine::WaitForSeconds(1.0f / player->releasePerSecond);
  }
}

ORCHARD_REFLECT(Dustbin) {
  r.Field("pocket", &Dustbin::pocket);
  r.Field("jiggleTween", &Dustbin::jiggleTween);
}
