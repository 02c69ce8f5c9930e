#pragma once
// The sink for named analytics events. Stand-in: events are accepted and dropped for now.
#include <string_view>

#include "engine/core/Component.h"

namespace TorvaskAssets::Firebase {

class FirebaseManager : public engine::Component {
 public:
  // The shared instance, set by the first instance created.
  static FirebaseManager* Main;

  void LogEvent(std::string_view eventName);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace TorvaskAssets::Firebase
