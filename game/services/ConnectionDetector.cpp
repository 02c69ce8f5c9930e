#include "game/services/ConnectionDetector.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "sdk/network/Internet.h"

namespace TorvaskAssets::Networking {

ConnectionDetector* ConnectionDetector::Main = nullptr;

void ConnectionDetector::Awake() {
  if (Main && Main != this) {
    Destroy(&gameObject());
    return;
  }
  Main = this;
  world().DontDestroyOnLoad(gameObject());
  if (!(_networkCheckDelay >= 0) || !std::isfinite(_networkCheckDelay)) {
    engine::Log::Warning("ConnectionDetector: _networkCheckDelay " +
                         std::to_string(_networkCheckDelay) + " is not a duration; using 0");
    _networkCheckDelay = 0;
  }
}

void ConnectionDetector::Start() {
  if (Main != this) return;  // a duplicate, destroyed at the end of its first frame
  StartRoutine(ProbeLoop(), "ConnectionDetector.ProbeLoop");
}

void ConnectionDetector::OnDestroy() {
  if (Main == this) Main = nullptr;
}

bool ConnectionDetector::InternetReachable() const {
  const auto* device = world().Get<engine::Device>();
  return device && device->InternetReachable();
}

// The conditions read the shared instance, so a routine waiting on one is never left holding a
// detector that has gone: without one, it waits.
engine::WaitAwaiter ConnectionDetector::WaitForConnection() {
  return engine::WaitUntil([] { return Main && Main->Available(); });
}

engine::WaitAwaiter ConnectionDetector::WaitForDisconnection() {
  return engine::WaitWhile([] { return Main && Main->Available(); });
}

engine::WaitAwaiter ConnectionDetector::waitForConnection() {
  return engine::WaitUntil([this] { return InternetReachable(); });
}

engine::Routine ConnectionDetector::ProbeLoop() {
  auto& internet = sdk::network::Internet::Of(world());
  while (true) {
    co_await waitForConnection();
    _googlePingRequest = internet.Get(internet.settings().probeUrl);
    probing_ = true;
    ++probes_;
    // No answer comes within the frame of its request; waiting a frame also keeps a request
    // refused at once from probing again in the same frame.
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return _googlePingRequest.IsDone(); });
    probing_ = false;
    if (_googlePingRequest.Result() != engine::WebResult::Success) {
      engine::Log::Warning("Web Request Failed : " + _googlePingRequest.Error());
      available_ = false;
    } else {
      available_ = true;
    }
    _googlePingRequest = engine::WebRequest();  // released before the next one is made
    _currentTime = 0;
    while (_currentTime < _networkCheckDelay) {
      if (!InternetReachable()) {
        available_ = false;
        break;
      }
      _currentTime += time().deltaTime();
      co_await engine::NextFrame();
    }
  }
}

ORCHARD_REFLECT(ConnectionDetector) {
  r.Field("_networkCheckDelay", &ConnectionDetector::_networkCheckDelay);
}

}  // namespace TorvaskAssets::Networking
