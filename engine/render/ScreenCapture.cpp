/*
 * Produces a picture of the current screen from the installed provider, or a flat frame in the
 * clear colour when there is no provider or it yields nothing.
 */
#include "engine/render/ScreenCapture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

namespace engine {

RgbImage ScreenCapture::Capture() const {
  if (provider_) {
    if (std::optional<RgbImage> frame = provider_(); frame && !frame->empty()) {
      return std::move(*frame);
    }
    Log::Warning("ScreenCapture: the window gave no frame; using a blank one");
  }
  return HeadlessFrame();
}

bool ScreenCapture::CaptureToPng(const std::filesystem::path& path) const {
  return WritePng(Capture(), path);
}

RgbImage ScreenCapture::HeadlessFrame() const {
  glm::vec2 size = Screen::SizeOf(world_);
  // The colour of a default Camera stands in when the world has no main camera.
  glm::vec3 clear = glm::vec3(Camera().backgroundColor);
  if (const Camera* camera = Camera::Main(world_)) clear = glm::vec3(camera->backgroundColor);
  return RgbImage::Filled(static_cast<int>(std::lround(size.x)),
                          static_cast<int>(std::lround(size.y)), clear);
}

}  // namespace engine
