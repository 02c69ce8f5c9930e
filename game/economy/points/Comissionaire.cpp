/*
 * Unlocks a facility through the registry once the inherited payment steps have collected its
 * price.
 */
#include "game/economy/points/Comissionaire.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/estates/RealEstateManager.h"
#include "game/shell/audio/AudioManager.h"

void Comissionaire::Start() {
  if (realEstateManager) {
    // PurchasePoint::Start reads the deposits under this key to draw the slider and the text, so
    // the key has to be set first.
    preKey = realEstateManager->GetKey(&gameObject());
  } else {
    engine::Log::Error("Comissionaire " + gameObject().Path() + ": no realEstateManager");
  }
  PurchasePoint::Start();
}

void Comissionaire::CashSound(bool play) {
  if (AudioManager::Audio) AudioManager::Audio->Cash(play);
}

void Comissionaire::CompleteDeal() {
  if (!realEstateManager) {
    engine::Log::Error("Comissionaire " + gameObject().Path() +
                       ": paid in full but no realEstateManager to unlock the facility");
    // Returning before ForgetDeposits keeps the paid cash in the store.
    return;
  }
  // Hides this point; the rest of this step still runs.
  realEstateManager->AcquireRealEstate(&gameObject());
  ForgetDeposits();
  onDealDone.Invoke();
}

ORCHARD_REFLECT(Comissionaire) {
  r.Base<PurchasePoint>();
  r.Field("realEstateManager", &Comissionaire::realEstateManager);
}
