#pragma once
// Draws what the ad stand-ins put on screen as UI of the world, so that a window shows it over
// the game: the full-screen ad (network and format, its countdown, a Close or Skip button), the
// banner strips at their positions and sizes, and the consent form (its text, Accept and
// Decline). Its canvas sorts above every game canvas and takes every press while an ad or the
// form is up. Installed by windowed runs only; headless runs answer by configuration and
// automation. Main thread.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace sdk::ads {

class AdOverlay : public engine::WorldSystem {
 public:
  static constexpr int kSortingOrder = 1000;
  // Canvas units (1080 wide) per density-independent pixel of a 411 dp wide phone.
  static constexpr float kUnitsPerDp = 1080.0f / 411.0f;

  explicit AdOverlay(engine::World& world);
  ~AdOverlay() override;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // After the game's update: the frame draws what this frame left on screen.
  int order() const override { return 900; }
  void PostUpdate() override;

  // The overlay's root (built on first need), for tests.
  engine::SceneObject* root() const { return root_.get(); }

 private:
  struct Parts {
    engine::Ref<engine::SceneObject> fullScreen, consent;
    engine::Ref<engine::Text> title, countdown, closeLabel, consentText;
    engine::Ref<engine::Button> close, accept, decline;
  };
  void Build();
  void SyncFullScreen();
  void SyncConsent();
  void SyncBanners();

  engine::World& world_;
  engine::Ref<engine::SceneObject> root_;
  Parts parts_;
  std::vector<engine::Ref<engine::SceneObject>> banners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::ads
