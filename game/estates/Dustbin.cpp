#include "game/estates/Dustbin.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/goods/Item.h"
#include "game/population/Player.h"

namespace {
// The player when `other` belongs to it, else null. Links into game_population, which every
// executable that holds facilities already links.
Actor* PlayerOf(engine::Collider& other) {
  return other.gameObject().GetComponent<Player>();
}
}  // namespace

void Dustbin::OnTriggerEnter(engine::Collider& other) {
  Actor* player = PlayerOf(other);
  if (!player) return;
  // One bin empties one pile at a time: a second collider of the player must not double the pace
  // or leave a routine behind that its exit cannot stop.
  recycleRoutine.Stop();
  recycleRoutine = StartRoutine(Recycle(player), "Dustbin.Recycle");
}

void Dustbin::OnTriggerExit(engine::Collider& other) {
  if (PlayerOf(other)) recycleRoutine.Stop();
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
