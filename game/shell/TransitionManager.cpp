#include "game/shell/TransitionManager.h"

#include "engine/core/Registry.h"

TransitionManager* TransitionManager::Instance = nullptr;

void TransitionManager::Awake() {
  if (!Instance) Instance = this;
}

void TransitionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TransitionManager::NoMoreCashTransition(std::string) {}

ORCHARD_REFLECT(TransitionManager) {
  r.Method("NoMoreCashTransition", &TransitionManager::NoMoreCashTransition);
}
