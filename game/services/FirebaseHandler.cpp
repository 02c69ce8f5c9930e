/*
 * Pairs a sender named in advance with the next analytics call. LogEvent and SetScreen both go
 * through TakeConnection, which tests the connection, uses it up and then looks for the sink; a
 * null result ends the call there. Two calls in a row therefore need two Connects.
 */
#include "game/services/FirebaseHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/services/FirebaseManager.h"

namespace TorvaskAssets::Firebase {

void FirebaseHandler::Connect(engine::SceneObject* sender) {
  // A second Connect before use replaces the first sender, and a null one leaves the handler
  // unconnected.
  _connectedObject = sender;
}

bool FirebaseHandler::connected() const {
  return _connectedObject && !_connectedObject->destroyed();
}

engine::SceneObject* FirebaseHandler::TakeConnection(std::string_view action, std::string_view what,
                                                     std::string_view name) {
  if (!connected()) {
    engine::Log::Warning(std::string(action) + " through FirebaseHandler on " +
                         gameObject().name() + " requires a Connection to be Established first");
    return nullptr;
  }
  // The pointer is read out first because the reset below empties the reference.
  engine::SceneObject* sender = _connectedObject.get();
  // Cleared before the sink is looked for, so a call dropped for lack of a FirebaseManager costs
  // the connection too.
  _connectedObject.reset();
  if (!FirebaseManager::Main) {
    engine::Log::Warning("FirebaseHandler on " + gameObject().name() +
                         ": there is no FirebaseManager; " + std::string(what) + " " +
                         std::string(name) + " dropped");
    return nullptr;
  }
  return sender;
}

void FirebaseHandler::LogEvent(std::string_view eventName) {
  if (engine::SceneObject* sender = TakeConnection("Logging Firebase Event", "event", eventName)) {
    FirebaseManager::Main->LogEvent(eventName, sender);
  }
}

void FirebaseHandler::SetScreen(std::string_view screenName) {
  if (engine::SceneObject* sender =
          TakeConnection("Setting Firebase Screen", "screen", screenName)) {
    FirebaseManager::Main->SetScreen(screenName, sender);
  }
}

ORCHARD_REFLECT(FirebaseHandler) {
  r.Method("Connect", &FirebaseHandler::Connect);
  r.Method("LogEvent", &FirebaseHandler::LogEvent);
  r.Method("SetScreen", &FirebaseHandler::SetScreen);
}

}  // namespace TorvaskAssets::Firebase
