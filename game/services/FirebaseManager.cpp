#include "game/services/FirebaseManager.h"

#include <string>

#include "engine/core/Registry.h"

namespace TorvaskAssets::Firebase {

FirebaseManager* FirebaseManager::Main = nullptr;

void FirebaseManager::Awake() {
  if (!Main) Main = this;
}

void FirebaseManager::OnDestroy() {
  if (Main == this) Main = nullptr;
}

void FirebaseManager::LogEvent(std::string_view) {}

ORCHARD_REFLECT(FirebaseManager) {
  r.Method("LogEvent", &FirebaseManager::LogEvent);
}

}  // namespace TorvaskAssets::Firebase
