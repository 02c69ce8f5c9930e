#pragma once
// The banner strips the networks' stand-ins keep on screen: each has its network, ad unit, size
// in density-independent pixels (a phone's 320 x 50 banner) and one of the seven screen
// positions, and is shown or hidden. A window draws them in their network's colour at the edge
// they name. Main thread. Journal: "ads".
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "sdk/core/Services.h"

namespace sdk::ads {

// The positions as the networks number them.
enum class BannerPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

const char* NameOf(BannerPosition position);

struct BannerStrip {
  int id = 0;
  std::string network;
  std::string unitId;
  glm::vec2 sizeDp{320, 50};
  BannerPosition position = BannerPosition::Bottom;
  bool visible = true;
  glm::vec4 colour{0.2f, 0.5f, 0.9f, 1.0f};
};

class BannerStrips : public engine::WorldSystem {
 public:
  explicit BannerStrips(engine::World& world);
  static BannerStrips& Of(engine::World& world) { return world.GetOrEmplace<BannerStrips>(); }

  // A new strip, shown; returns its id (never 0).
  int Add(std::string network, std::string unitId, glm::vec2 sizeDp, BannerPosition position,
          glm::vec4 colour);
  // Unknown ids change nothing and return false.
  bool SetVisible(int id, bool visible);
  bool Move(int id, BannerPosition position);
  bool Remove(int id);

  const std::vector<BannerStrip>& strips() const { return strips_; }
  const BannerStrip* Find(int id) const;

 private:
  BannerStrip* Mutable(int id);

  std::shared_ptr<Journal> journal_;
  std::vector<BannerStrip> strips_;
  int next_ = 1;
};

}  // namespace sdk::ads
