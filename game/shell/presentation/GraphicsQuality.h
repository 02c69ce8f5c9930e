#pragma once
// Chooses the graphics quality by the device's memory at creation (below _lowMemory: level 0,
// below _midMemory: 1, else 2) and applies the level's renderer settings: blob shadows, the
// frame's resolution scale and how many particles the effects emit.
#include <vector>

#include "engine/core/Component.h"

// What one quality level turns on or down.
struct QualitySettings {
  bool shadows = true;
  float resolutionScale = 1.0f;  // of the window's pixels, 0.25..1
  float particleRate = 1.0f;     // multiplies every effect's rate and particle cap, 0..1

  template <class V>
  void Visit(V&& v) {
    v("shadows", shadows);
    v("resolutionScale", resolutionScale);
    v("particleRate", particleRate);
  }
};

class GraphicsQuality : public engine::Component {
 public:
  // ---- scene fields ----
  int _lowMemory = 2048;  // megabytes
  int _midMemory = 4096;
  // Lowest first; a missing level uses the defaults (everything on).
  std::vector<QualitySettings> levels{{false, 0.6f, 0.35f}, {true, 0.8f, 0.7f}, {true, 1, 1}};

  // The level for `memoryMb` megabytes.
  int LevelFor(int memoryMb) const;
  int level() const { return level_; }

  void Awake() override;

 private:
  void Apply(const QualitySettings& settings);

  int level_ = 2;
};
