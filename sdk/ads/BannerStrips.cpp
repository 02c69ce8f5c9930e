/*
 * Keeps the banner strips as a plain list in creation order and journals what changes in it;
 * drawing is left to whoever reads strips(). Add hands out the id by which a strip is later shown,
 * moved or removed.
 */
#include "sdk/ads/BannerStrips.h"

#include <algorithm>

#include "sdk/core/Secret.h"

namespace sdk::ads {

const char* NameOf(BannerPosition position) {
  // Indexed by the enum's value, so the order must match BannerPosition: BottomLeft is 4 and gives
  // "bottomLeft". A value outside 0 to 6 would read past the table.
  static constexpr const char* kNames[] = {"top",        "bottom",      "topLeft", "topRight",
                                           "bottomLeft", "bottomRight", "center"};
  return kNames[static_cast<int>(position)];
}

BannerStrips::BannerStrips(engine::World& world)
    : journal_(Services::Of(world).SharedJournal("ads")) {}

int BannerStrips::Add(std::string network, std::string unitId, glm::vec2 sizeDp,
                      BannerPosition position, glm::vec4 colour) {
  // Ids count up from 1 and are not reused after Remove, so a stale id finds nothing. MaxSdk
  // relies on 0 meaning "no strip yet".
  BannerStrip strip{next_++, std::move(network), std::move(unitId), sizeDp, position, true, colour};
  journal_->Record({{"op", "bannerAdd"},
                    {"id", strip.id},
                    {"network", strip.network},
                    {"unit", Masked(strip.unitId)},
                    {"width", sizeDp.x},
                    {"height", sizeDp.y},
                    {"position", NameOf(position)}});
  strips_.push_back(std::move(strip));
  return strips_.back().id;
}

// The pointer leads into the vector, so the next Add or Remove can invalidate it.
BannerStrip* BannerStrips::Mutable(int id) {
  auto it =
      std::find_if(strips_.begin(), strips_.end(), [id](const auto& s) { return s.id == id; });
  return it == strips_.end() ? nullptr : &*it;
}

const BannerStrip* BannerStrips::Find(int id) const {
  return const_cast<BannerStrips*>(this)->Mutable(id);
}

bool BannerStrips::SetVisible(int id, bool visible) {
  BannerStrip* s = Mutable(id);
  if (!s) return false;
  // Setting the state a strip already has succeeds without a journal entry, whereas Move journals
  // even an unchanged position.
  if (s->visible != visible) {
    journal_->Record({{"op", visible ? "bannerShow" : "bannerHide"}, {"id", id}});
  }
  s->visible = visible;
  return true;
}

bool BannerStrips::Move(int id, BannerPosition position) {
  BannerStrip* s = Mutable(id);
  if (!s) return false;
  s->position = position;
  journal_->Record({{"op", "bannerMove"}, {"id", id}, {"position", NameOf(position)}});
  return true;
}

bool BannerStrips::Remove(int id) {
  auto it =
      std::find_if(strips_.begin(), strips_.end(), [id](const auto& s) { return s.id == id; });
  if (it == strips_.end()) return false;
  strips_.erase(it);
  journal_->Record({{"op", "bannerRemove"}, {"id", id}});
  return true;
}

}  // namespace sdk::ads
