#include "game/services/FirebaseHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/services/FirebaseManager.h"

namespace TorvaskAssets::Firebase {

void FirebaseHandler::Connect(engine::SceneObject* sender) {
  _connectedObject = sender;
}

bool FirebaseHandler::connected() const {
  return _connectedObject && !_connectedObject->destroyed();
}

void FirebaseHandler::LogEvent(std::string_view eventName) {
  if (!connected()) {
    engine::Log::Warning("Logging Firebase Event through FirebaseHandler on " +
                         gameObject().name() + " requires a Connection to be Established first");
    return;
  }
  engine::SceneObject* sender = _connectedObject.get();
  _connectedObject.reset();
  if (!FirebaseManager::Main) {
    engine::Log::Warning("FirebaseHandler on " + gameObject().name() +
                         ": there is no FirebaseManager; event " + std::string(eventName) +
                         " dropped");
    return;
  }
  FirebaseManager::Main->LogEvent(eventName, sender);
}

void FirebaseHandler::SetScreen(std::string_view screenName) {
  if (!connected()) {
    engine::Log::Warning("Setting Firebase Screen through FirebaseHandler on " +
                         gameObject().name() + " requires a Connection to be Established first");
    return;
  }
  engine::SceneObject* sender = _connectedObject.get();
  _connectedObject.reset();
  if (!FirebaseManager::Main) {
    engine::Log::Warning("FirebaseHandler on " + gameObject().name() +
                         ": there is no FirebaseManager; screen " + std::string(screenName) +
                         " dropped");
    return;
  }
  FirebaseManager::Main->SetScreen(screenName, sender);
}

ORCHARD_REFLECT(FirebaseHandler) {
  r.Method("Connect", &FirebaseHandler::Connect);
  r.Method("LogEvent", &FirebaseHandler::LogEvent);
  r.Method("SetScreen", &FirebaseHandler::SetScreen);
}

}  // namespace TorvaskAssets::Firebase
