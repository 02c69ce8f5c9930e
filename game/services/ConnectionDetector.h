#pragma once
// Tells the ad layer whether the device can really reach the internet. The platform's
// reachability flag only says that a network is up; the detector confirms it by fetching the
// probe page (the "connectivity" section of services.json) and probes again
// `_networkCheckDelay` seconds after each probe ends. A loss of the platform's reachability is
// seen within a frame. Lives across scene loads; a later duplicate destroys itself. The probe
// never blocks a frame: it completes on the web worker.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"

namespace TorvaskAssets::Networking {

class ConnectionDetector : public engine::Component {
 public:
  // The shared instance, set by the first instance created.
  static ConnectionDetector* Main;

  float _networkCheckDelay = 5;  // scene-set: seconds from the end of one probe to the next

  // The last probe succeeded and the platform has not reported a loss since.
  bool Available() const { return available_; }
  // The platform reports some kind of internet reachability (no probe involved).
  bool InternetReachable() const;

  // Conditions for routines (co_await ConnectionDetector::WaitForConnection()): satisfied while
  // the shared instance reports Available, and while it does not.
  static engine::WaitAwaiter WaitForConnection();
  static engine::WaitAwaiter WaitForDisconnection();

  // Probes made so far (for tests and the automation protocol).
  int probes() const { return probes_; }
  bool probing() const { return probing_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine ProbeLoop();
  // Satisfied while the platform reports the internet reachable.
  engine::WaitAwaiter waitForConnection();

  float _currentTime = 0;
  engine::WebRequest _googlePingRequest;
  bool available_ = false;
  int probes_ = 0;
  bool probing_ = false;
};

}  // namespace TorvaskAssets::Networking
