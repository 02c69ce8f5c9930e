#pragma once
// What a town's facilities know of their town: the key that prefixes every per-town stored key.
// The town itself (population) builds on it, so facilities never reach up into population.
#include <string>

#include "engine/core/Component.h"

class Township : public engine::Component {
 public:
  std::string townKey;  // computed by the town at creation
};
