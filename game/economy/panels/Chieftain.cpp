#include "game/economy/panels/Chieftain.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/economy/panels/PanelLabels.h"
#include "game/population/ActorManager.h"
#include "game/population/Town.h"
#include "game/services/FirebaseManager.h"
#include "game/shell/GameManager.h"

void Chieftain::OnEnable() {
  if (auto* sink = TorvaskAssets::Firebase::FirebaseManager::Main) {
    sink->LogEvent("upgrades_workers_visit");
  }
  UpdateUI();
}

ActorManager* Chieftain::Manager() const {
  if (town && town->actorManager) return town->actorManager.get();
  engine::Log::Error("Chieftain " + gameObject().Path() + ": the town has no actor manager");
  return nullptr;
}

void Chieftain::UpdateUI() {
  ActorManager* manager = Manager();
  if (!manager) return;
  // (maxWorkers, workersBeforeAds, rows, workers, capacity level + 1, speed level + 1,
  //  hire price, capacity price, speed price)
  const auto [maxWorkers, workersBeforeAds, rows, workers, capacityLevel, speedLevel, hirePrice,
              capacityPrice, speedPrice] = manager->WorkersResume();
  ShowLevel(workerSpeed, speedLevel);
  ShowLevel(workerCapacity, capacityLevel);
  // Upgrades are offered once a worker is hired; without one the buttons still show prices.
  ShowOffer(speedButton, speedButtonText, speedLevel != rows && workers > 0, speedLevel == rows,
            speedPrice);
  ShowOffer(capacityButton, capacityButtonText, capacityLevel != rows && workers > 0,
            capacityLevel == rows, capacityPrice);
  // Cash hires up to workersBeforeAds; after that rewarded hires up to maxWorkers.
  const bool cashHire = workers < workersBeforeAds;
  if (workerButtonCash) workerButtonCash->SetActive(cashHire);
  if (workerButtonAd) workerButtonAd->SetActive(!cashHire && workers < maxWorkers);
  if (cashHire && workerButtonText) workerButtonText->SetText(std::to_string(hirePrice));
}

void Chieftain::IncreaseCount() {
  if (ActorManager* manager = Manager()) {
    manager->HireWorker([self = engine::Ref<Chieftain>(this)] {
      if (!self) return;
      self->rewardedWatched = true;
      self->UpdateUI();
    });
  }
  UpdateUI();
}

void Chieftain::IncreaseSpeed() {
  if (ActorManager* manager = Manager()) manager->WorkFaster();
  UpdateUI();
}

void Chieftain::IncreaseCapacity() {
  if (ActorManager* manager = Manager()) manager->WorkHarder();
  UpdateUI();
}

// The tutorial's worker step comes with its own issue: until then there is no tutorial to ask.
void Chieftain::PanelClose() {
  if (rewardedWatched) {
    rewardedWatched = false;  // a rewarded hire was just granted: no interstitial on top
    return;
  }
  if (GameManager::Instance) GameManager::Instance->DisplayInterstitial();
}

ORCHARD_REFLECT(Chieftain) {
  r.Field("town", &Chieftain::town);
  r.Field("workerSpeed", &Chieftain::workerSpeed);
  r.Field("workerCapacity", &Chieftain::workerCapacity);
  r.Field("speedButton", &Chieftain::speedButton);
  r.Field("capacityButton", &Chieftain::capacityButton);
  r.Field("speedButtonText", &Chieftain::speedButtonText);
  r.Field("capacityButtonText", &Chieftain::capacityButtonText);
  r.Field("workerButtonCash", &Chieftain::workerButtonCash);
  r.Field("workerButtonText", &Chieftain::workerButtonText);
  r.Field("workerButtonAd", &Chieftain::workerButtonAd);
  r.Method("UpdateUI", &Chieftain::UpdateUI);
  r.Method("IncreaseCount", &Chieftain::IncreaseCount);
  r.Method("IncreaseSpeed", &Chieftain::IncreaseSpeed);
  r.Method("IncreaseCapacity", &Chieftain::IncreaseCapacity);
  r.Method("PanelClose", &Chieftain::PanelClose);
}
