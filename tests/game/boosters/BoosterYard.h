/*
 * Sets up a world in which a booster can be spawned, stood on, watched and claimed through a few
 * helpers. The constructor wires the scene and steps once; a test then calls Begin on the manager,
 * steps the world and takes the booster from Placed. StandOn opens its popup and WatchButton finds
 * the button to click. Track gives each entry listeners that append to the shared events list,
 * which Count reads. Those listeners hold the yard's address, so a yard must stay where it was
 * built for as long as its boosters can raise events.
 */
#pragma once
// A small yard for booster tests: a player tagged "Player", a joystick object, a UI handler, an
// ads manager over fake networks, and a manager whose template and entries are built in code.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/boosters/BoosterManager.h"
#include "game/shell/UIHandler.h"
#include "tests/game/ads/mediation/FakeAdapters.h"

namespace boostertest {

// StandOn steps twice this long, so changing it also changes how much of a booster's lifetime each
// stand uses up.
constexpr float kStandDelay = 0.5f;
// Well above the 1 s that StandOn takes, which leaves time to open a popup and click before the
// lifetime is over.
constexpr float kLifetime = 5.0f;
constexpr float kGap = 2.0f;

class BoosterYard {
 public:
  BoosterYard() : networks(adfakes::Networks::Install(world)) {
    world.CreateObject("UI").AddComponent<UIHandler>();
    engine::SceneObject& ads = world.CreateObject("Ads");
    // Inactive while RVD_Type is filled in, so the network order is already set when the manager
    // is switched on.
    ads.SetActive(false);
    ads.AddComponent<Drevanto::AdsManager>().RVD_Type = {Drevanto::AD_TYPE::ADMOB,
                                                         Drevanto::AD_TYPE::APPLOVIN};
    ads.SetActive(true);

    playerObject = &world.CreateObject("Player");
    playerObject->SetTag("Player");
    playerObject->transform().SetPosition(kHome);
    playerObject->AddComponent<engine::SphereCollider>().radius = 0.3f;
    joystick = &world.CreateObject("Joystick");

    engine::SceneObject& boosterTemplate = world.CreateObject("BoosterTemplate");
    // Stays inactive for good: it is the pattern handed to the manager, not a booster standing in
    // the yard.
    boosterTemplate.SetActive(false);
    auto& trigger = boosterTemplate.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {1, 1, 1};
    auto& booster = boosterTemplate.AddComponent<Booster>();
    booster.delay = kStandDelay;
    engine::SceneObject& ring = world.CreateObject("Ring", &boosterTemplate.transform());
    ring.SetActive(false);
    booster.circle = &ring.AddComponent<engine::Image>();

    engine::SceneObject& managerObject = world.CreateObject("Boosters");
    manager = &managerObject.AddComponent<BoosterManager>();
    manager->player = &playerObject->transform();
    manager->boosterTemplate = &boosterTemplate;
    manager->inputSystem = joystick;
    // Far wider than the playerRadius of 4, so by default the bounds never limit a spot. Tests
    // that are about bounds narrow them.
    manager->minBounds = {-50, -50};
    manager->maxBounds = {50, 50};
    manager->playerRadius = 4.0f;
    manager->detectorRadius = 0.8f;
    // Only this track has an entry and the other is empty, so the recorded events all begin with
    // "Cash." unless a test adds more.
    manager->briefcase = Track({"Cash"});
    manager->otherBoosters = Track({});
    // Gives the components a first frame before a test calls Begin.
    world.Step();
  }

  // A visual with a popup (backdrop trigger) holding the watch button.
  engine::SceneObject& Visual(const std::string& name) {
    engine::SceneObject& visual = world.CreateObject(name);
    visual.SetActive(false);
    engine::SceneObject& popup = world.CreateObject("Popup", &visual.transform());
    popup.AddComponent<engine::PointerTrigger>();
    // Has to be created before Close, because WatchButton takes the first Button it finds below
    // the visual.
    world.CreateObject("Watch", &popup.transform()).AddComponent<engine::Button>();
    world.CreateObject("Close", &popup.transform()).AddComponent<engine::Button>();
    return visual;
  }

  // A track whose entries record every event they raise as "<name>.<event>".
  BoosterItem Track(const std::vector<std::string>& names) {
    BoosterItem item;
    item.lifetime = kLifetime;
    item.delay = kGap;
    for (const std::string& name : names) {
      ItemAndEffect entry;
      entry.Item = &Visual(name);
      // Two lambdas: the outer one takes the event's name and returns the listener. The entry's
      // name is copied into the listener, which outlives this loop. The event is kept as a bare
      // pointer, which works because string literals are passed.
      const auto record = [this, name](const char* event) {
        return [this, name, event] { events.push_back(name + "." + event); };
      };
      entry.Effect.AddListener(record("Effect"));
      entry.AdClicked.AddListener(record("AdClicked"));
      entry.AdWatched.AddListener(record("AdWatched"));
      entry.AdFailed.AddListener(record("AdFailed"));
      entry.AdReceived.AddListener(record("AdReceived"));
      entry.Spawned.AddListener(record("Spawned"));
      entry.Popped.AddListener(record("Popped"));
      entry.Claimed.AddListener(record("Claimed"));
      item.itemsAndEffects.push_back(std::move(entry));
    }
    return item;
  }

  // Null while nothing is placed on that track. The index is not checked, so it has to be one of
  // the manager's tracks.
  Booster* Placed(int track = 0) const { return manager->tracks()[track].placed.get(); }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : events)
      n += e == event ? 1 : 0;
    return n;
  }
  // Walks the player onto the booster and stands there until its popup opens.
  void StandOn(const Booster& booster) {
    playerObject->transform().SetPosition(booster.transform().position());
    // Twice the delay, 1 s against 0.5 s, so the popup is open even if the stand is noticed a few
    // frames late.
    world.StepSeconds(kStandDelay * 2);
  }
  void StepOff() {
    playerObject->transform().SetPosition(kHome);
    world.Step();
  }
  engine::Button* WatchButton(const Booster& booster) const {
    return booster.boosterObj->GetComponentInChildren<engine::Button>(true);
  }
  // Without a handler this gives -99, which no test expects, so a missing UI fails the comparison
  // with 0 instead of passing it.
  int OpenUI() const { return UIHandler::Instance ? UIHandler::Instance->_extraUICount : -99; }

  static constexpr glm::vec3 kHome{0, 0, 0};
  // Must stay above networks. Members are built in the order they are declared, and
  // Networks::Install needs a finished world.
  engine::World world;
  adfakes::Networks networks;
  engine::SceneObject* playerObject = nullptr;
  engine::SceneObject* joystick = nullptr;
  BoosterManager* manager = nullptr;
  std::vector<std::string> events;
};

}  // namespace boostertest
