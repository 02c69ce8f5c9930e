#include "sdk/firebase/FirebaseSettings.h"

#include "sdk/core/ConfigSections.h"

namespace sdk::firebase {

constexpr double kMaxDelaySeconds = 3600;

FirebaseSettings ReadFirebaseSettings(ConfigReader& reader) {
  FirebaseSettings s;
  // Choice() works on an int, so the enum is cast out and back, with its default going in first.
  int status = static_cast<int>(s.dependencyStatus);
  reader.Choice("dependencyStatus", DependencyStatusNames(), status);
  s.dependencyStatus = static_cast<DependencyStatus>(status);
  reader.Number("dependencyCheckSeconds", 0, kMaxDelaySeconds, s.dependencyCheckSeconds);
  reader.Bool("analyticsCollectionEnabled", s.analyticsCollectionEnabled);
  ConfigReader messaging = reader.Object("messaging");
  messaging.Text("token", 4096, s.messagingToken);
  messaging.Number("tokenAfterSeconds", 0, kMaxDelaySeconds, s.tokenAfterSeconds);
  messaging.Finish();
  return s;
}

ORCHARD_SERVICE_SECTION("firebase", ReadFirebaseSettings);

}  // namespace sdk::firebase
