#pragma once
// Screen capture for the game (sharing a screenshot) and the --screenshot option. The frontend
// installs a provider that reads back its last finished frame; headless worlds get a frame of
// the screen's size in the main camera's clear colour, so capture flows run without a GPU.
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/RgbImage.h"

namespace engine {

class ScreenCapture : public WorldSystem {
 public:
  using Provider = std::function<std::optional<RgbImage>()>;

  explicit ScreenCapture(World& world) : world_(world) {}
  static ScreenCapture& Of(World& world) { return world.GetOrEmplace<ScreenCapture>(); }

  // Replaces the provider; an empty one returns to the headless frame.
  void SetProvider(Provider provider) { provider_ = std::move(provider); }
  bool hasProvider() const { return static_cast<bool>(provider_); }

  // The current screen as 24-bit RGB.
  RgbImage Capture() const;
  bool CaptureToPng(const std::filesystem::path& path) const;

 private:
  RgbImage HeadlessFrame() const;

  World& world_;
  Provider provider_;
};

}  // namespace engine
