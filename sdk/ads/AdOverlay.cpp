/*
 * Draws the full-screen ad, the consent form and the banners as canvas objects that mirror
 * AdScreen, ConsentPrompt and BannerStrips. PostUpdate builds the canvas when there is first
 * something to show, then copies the current state into it on each call. Button presses go back to
 * those systems, and the result appears at the next sync. The overlay holds no ad state of its
 * own, only handles to its objects, which are checked before use because the scene may destroy
 * them.
 */
#include "sdk/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/ads/ConsentPrompt.h"

namespace sdk::ads {
namespace {

// Uses one point as both anchor and pivot, so the offset is measured between matching points of
// child and parent. With anchor {1, 1} and offset {-40, -80}, the child's top right corner sits 40
// left of and 80 below the parent's.
engine::SceneObject& Element(engine::World& world, const std::string& name,
                             engine::SceneObject& parent, glm::vec2 anchor, glm::vec2 size,
                             glm::vec2 offset = glm::vec2(0)) {
  engine::SceneObject& o = world.CreateObject(name, &parent.transform());
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return o;
}

engine::SceneObject& Filling(engine::World& world, const std::string& name,
                             engine::SceneObject& parent, glm::vec4 colour) {
  engine::SceneObject& o = world.CreateObject(name, &parent.transform());
  o.AddComponent<engine::RectTransform>().Stretch();
  o.AddComponent<engine::Image>().color = colour;
  return o;
}

engine::Text& Label(engine::World& world, engine::SceneObject& parent, float fontSize,
                    glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0)) {
  engine::SceneObject& o = Element(world, "Label", parent, anchor, size, offset);
  auto& text = o.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = {1, 1, 1, 1};
  // Lets a press on the text reach the button or panel behind it.
  text.raycastTarget = false;
  return text;
}

// The caption box is as large as the button and centred on it. `label`, when given, receives the
// text so the caller can change the caption later.
engine::Button& ButtonWith(engine::World& world, engine::SceneObject& parent,
                           const std::string& name, const std::string& caption, glm::vec4 colour,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                           engine::Text** label = nullptr) {
  engine::SceneObject& o = Element(world, name, parent, anchor, size, offset);
  o.AddComponent<engine::Image>().color = colour;
  auto& button = o.AddComponent<engine::Button>();
  engine::Text& text = Label(world, o, 54, {0.5f, 0.5f}, size);
  text.text = caption;
  if (label) *label = &text;
  return button;
}

glm::vec2 AnchorOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top:
      return {0.5f, 1.0f};
    case BannerPosition::Bottom:
      return {0.5f, 0.0f};
    case BannerPosition::TopLeft:
      return {0.0f, 1.0f};
    case BannerPosition::TopRight:
      return {1.0f, 1.0f};
    case BannerPosition::BottomLeft:
      return {0.0f, 0.0f};
    case BannerPosition::BottomRight:
      return {1.0f, 0.0f};
    case BannerPosition::Center:
      return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enum, which is placed at the bottom centre.
  return {0.5f, 0.0f};
}

}  // namespace

AdOverlay::AdOverlay(engine::World& world) : world_(world) {}

AdOverlay::~AdOverlay() = default;

// Creates the whole tree once and stores handles in `parts_`. The ad and the form are not hidden
// here; the sync calls that follow in PostUpdate set which of them is active.
void AdOverlay::Build() {
  engine::SceneObject& root = world_.CreateObject("AdOverlay");
  // Keeps the overlay through scene loads, so an ad on screen is not lost with the scene.
  world_.DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  root.AddComponent<engine::RectTransform>().Stretch();
  root_ = root;

  // The full-screen ad: it covers the game and swallows every press.
  engine::SceneObject& ad = Filling(world_, "FullScreenAd", root, {0.08f, 0.09f, 0.12f, 0.97f});
  parts_.fullScreen = ad;
  parts_.title = &Label(world_, ad, 72, {0.5f, 0.6f}, {1000, 300});
  parts_.countdown = &Label(world_, ad, 56, {0.5f, 0.45f}, {1000, 120});
  // The buttons belong to the world and may outlive the overlay, so their listeners test this
  // before using `world_`.
  std::weak_ptr<bool> alive = alive_;
  engine::Text* closeLabel = nullptr;
  engine::Button& close = ButtonWith(world_, ad, "Close", "Close", {0.85f, 0.25f, 0.25f, 1.0f},
                                     {1.0f, 1.0f}, {260, 130}, {-40, -80}, &closeLabel);
  parts_.close = close;
  parts_.closeLabel = closeLabel;
  close.onClick.AddListener([this, alive] {
    std::string why;
    if (!alive.expired()) AdScreen::Of(world_).Close(why);
  });

  // The consent form: a dimmed game under a panel with the text and the two answers.
  engine::SceneObject& consent = Filling(world_, "ConsentForm", root, {0, 0, 0, 0.6f});
  parts_.consent = consent;
  engine::SceneObject& panel = Element(world_, "Panel", consent, {0.5f, 0.5f}, {940, 900});
  panel.AddComponent<engine::Image>().color = {0.96f, 0.96f, 0.93f, 1.0f};
  // The box spans about 211 to 771 of the panel's 900 units, just clear of the buttons, which end
  // at 70 + 140 = 210.
  engine::Text& text = Label(world_, panel, 44, {0.5f, 0.62f}, {840, 560});
  text.color = {0.12f, 0.12f, 0.14f, 1.0f};
  parts_.consentText = &text;
  auto answer = [this, alive](bool accept) {
    std::string why;
    if (!alive.expired()) ConsentPrompt::Of(world_).Answer(accept, why);
  };
  // The two buttons are 380 wide and centred at -210 and 210, so they cover -400 to -20 and 20 to
  // 400, leaving a gap of 40 inside the 940 panel.
  engine::Button& accept = ButtonWith(world_, panel, "Accept", "Accept", {0.2f, 0.62f, 0.3f, 1},
                                      {0.5f, 0.0f}, {380, 140}, {-210, 70});
  engine::Button& decline = ButtonWith(world_, panel, "Decline", "Decline", {0.45f, 0.45f, 0.5f, 1},
                                       {0.5f, 0.0f}, {380, 140}, {210, 70});
  accept.onClick.AddListener([answer] { answer(true); });
  decline.onClick.AddListener([answer] { answer(false); });
  parts_.accept = accept;
  parts_.decline = decline;
}

void AdOverlay::PostUpdate() {
  const bool anything = AdScreen::Of(world_).busy() || ConsentPrompt::Of(world_).showing() ||
                        !BannerStrips::Of(world_).strips().empty();
  // With nothing to show, no objects are created. Once the root exists the syncs run even when
  // nothing is showing, since they are what hides the finished ad, form or banners. On a rebuild
  // the old banner handles are cleared so that new ones are made under the new root.
  if (!root_) {
    if (!anything) return;
    // Built again if something destroyed it.
    banners_.clear();
    Build();
  }
  SyncFullScreen();
  SyncConsent();
  SyncBanners();
}

void AdOverlay::SyncFullScreen() {
  const AdScreen::OnScreen* s = AdScreen::Of(world_).current();
  if (auto* ad = parts_.fullScreen.get()) ad->SetActive(s != nullptr);
  if (!s) return;
  if (auto* title = parts_.title.get()) {
    title->text = s->ad.network + "\n" + std::string(NameOf(s->ad.format)) + " ad";
  }
  if (auto* countdown = parts_.countdown.get()) {
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; the text changes over only when no
    // time remains.
    const int left = static_cast<int>(std::ceil(s->remaining()));
    if (left > 0) {
      countdown->text =
          (IsRewarded(s->ad.format) ? "Reward in " : "Close in ") + std::to_string(left) + " s";
    } else {
      countdown->text = IsRewarded(s->ad.format) ? "Reward ready: close the ad" : "";
    }
  }
  // Visibility and caption follow separate tests: an ad that may be closed before its countdown is
  // done offers "Skip", and "Close" after that.
  if (auto* close = parts_.close.get()) close->gameObject().SetActive(s->closable());
  if (auto* label = parts_.closeLabel.get()) label->text = s->countdownDone() ? "Close" : "Skip";
}

void AdOverlay::SyncConsent() {
  const ConsentRequest* r = ConsentPrompt::Of(world_).current();
  if (auto* form = parts_.consent.get()) form->SetActive(r != nullptr);
  if (r) {
    if (auto* text = parts_.consentText.get()) text->text = r->text;
  }
}

// Needs a live root, which PostUpdate ensures before calling. Banner objects are pooled: the list
// grows to the number of strips and is not shrunk.
void AdOverlay::SyncBanners() {
  const auto& strips = BannerStrips::Of(world_).strips();
  engine::SceneObject* root = root_.get();
  while (banners_.size() < strips.size()) {
    engine::SceneObject& o = Element(world_, "Banner", *root, {0.5f, 0.0f}, {100, 100});
    o.AddComponent<engine::Image>();
    Label(world_, o, 32, {0.5f, 0.5f}, {100, 100});
    banners_.emplace_back(o);
  }
  for (std::size_t i = 0; i < banners_.size(); ++i) {
    engine::SceneObject* o = banners_[i].get();
    if (!o) continue;
    // The index test comes first because the pool may be longer than the strips. With three
    // objects and one visible strip, objects 1 and 2 are switched off.
    const bool used = i < strips.size() && strips[i].visible;
    o->SetActive(used);
    if (!used) continue;
    // Objects are matched to strips by index, so removing a strip can give an object a different
    // one. Position, size, colour and text are therefore all written again.
    const BannerStrip& b = strips[i];
    const glm::vec2 size = b.sizeDp * kUnitsPerDp;
    auto* rect = o->GetComponent<engine::RectTransform>();
    // Moving the pivot with the anchors keeps the banner flush with its edge: Bottom puts its
    // bottom centre on the bottom centre of the canvas.
    rect->anchorMin = rect->anchorMax = rect->pivot = AnchorOf(b.position);
    rect->sizeDelta = size;
    o->GetComponent<engine::Image>()->color = b.colour;
    if (auto* label = o->GetComponentInChildren<engine::Text>()) {
      label->text = b.network + " banner";
      if (auto* lr = label->gameObject().GetComponent<engine::RectTransform>()) {
        // The label has a fixed size of its own and must be resized along with the banner.
        lr->sizeDelta = size;
      }
    }
  }
}

}  // namespace sdk::ads
