/*
 * Turns the current ad state into one record and passes automation commands on to the systems that
 * own that state. Nothing is kept here: each call looks up the inventory, ad screen, banner strips
 * or consent prompt of the given world. Ad unit ids in the on-screen and banner records go through
 * Masked first.
 */
#include "sdk/ads/AdAutomation.h"

#include "sdk/ads/AdInventory.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/ads/ConsentPrompt.h"
#include "sdk/core/Secret.h"

namespace sdk::ads {
namespace {

Record OnScreenRecord(const AdScreen& screen) {
  const AdScreen::OnScreen* s = screen.current();
  // Becomes a null record, so the report keeps its `onScreen` key when no ad is showing.
  if (!s) return nullptr;
  return {{"network", s->ad.network},           {"format", NameOf(s->ad.format)},
          {"unit", Masked(s->ad.unitId)},       {"opened", s->opened},
          {"remainingSeconds", s->remaining()}, {"closable", s->closable()}};
}

// Hidden strips are listed too, told apart by `visible`.
Record BannersRecord(const BannerStrips& banners) {
  Record list = Record::array();
  for (const BannerStrip& b : banners.strips()) {
    list.push_back({{"id", b.id},
                    {"network", b.network},
                    {"unit", Masked(b.unitId)},
                    {"width", b.sizeDp.x},
                    {"height", b.sizeDp.y},
                    {"position", NameOf(b.position)},
                    {"visible", b.visible}});
  }
  return list;
}

}  // namespace

Record AdsReport(engine::World& world) {
  const ConsentRequest* consent = ConsentPrompt::Of(world).current();
  const AdScreen& screen = AdScreen::Of(world);
  return {{"loaded", AdInventory::Of(world).Report()},
          {"onScreen", OnScreenRecord(screen)},
          {"failNext", screen.failureArmed()},
          {"banners", BannersRecord(BannerStrips::Of(world))},
          {"consentForm", consent ? Record{{"network", consent->network}} : Record(nullptr)}};
}

bool CloseAd(engine::World& world, std::string& why) {
  return AdScreen::Of(world).Close(why);
}

std::string FailAd(engine::World& world, std::string error) {
  AdScreen& screen = AdScreen::Of(world);
  // Read before Fail, which may change what is on screen, so the answer tells which ad the failure
  // was meant for.
  const bool onScreen = screen.busy();
  screen.Fail(std::move(error));
  return onScreen ? "onScreen" : "next";
}

bool AnswerConsent(engine::World& world, bool accept, std::string& why) {
  return ConsentPrompt::Of(world).Answer(accept, why);
}

}  // namespace sdk::ads
