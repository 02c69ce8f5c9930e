/*
 * Stands in for the game behind TutorialPorts, so that the tutorial can run without a scene. Tests
 * write the plain fields to set the state of the town, the queries return those fields, and the
 * commands count their calls or store their last argument. Because the state is held in ordinary
 * members, a test can copy the whole town to play a relaunch from the same save.
 */
#pragma once
// A town of plain fields behind the tutorial's ports, with a record of what was done to it.
#include <map>
#include <vector>

#include "game/tutorial/TutorialPorts.h"

namespace tutorial::testing {

struct FakeTown : TutorialPorts {
  int storedLevel = 0;
  int cash = 0;
  int price = 50;  // every purchase point's remaining price
  // A target that was never set reads as not bought, because operator[] adds a false entry for it.
  std::map<Target, bool> bought;
  // Counts rather than flags, so that a test can tell one call from a repeated one.
  std::map<Target, int> shown, bleeps, scaledOne;
  bool customersAllowed = false;
  int allowCalls = 0;
  bool customerWaiting = false, firstCustomerOut = false;
  float fill = 0.0f;
  bool superWorker = false;
  int workers = 0, workerPrice = 30;
  bool workerPanelOpen = false;
  int speedLevel = 0, capacityLevel = 0, speedPrice = 40, capacityPrice = 20;
  bool uiActive = false;
  int interstitialBegins = 0, boosterBegins = 0, hrRaised = 0, podiumShown = 0, cashierCalls = 0;
  bool input = true;
  // Kept in call order, so tests can check which glimpse came first.
  std::vector<Target> cameraMoves;
  // Holds the last target set; empty means that no arrow is shown.
  std::optional<Target> arrow;
  bool destroyed = false;

  int LoadLevel() override { return storedLevel; }
  // Writes the field that LoadLevel reads, so a second manager on this town, or on a copy, resumes
  // at the saved level.
  void StoreLevel(int level) override { storedLevel = level; }
  void ShowGroup(const Target& g) override { ++shown[g]; }
  bool HasBeenActivated(const Target& g) override { return bought[g]; }
  void PlayBleep(const Target& g) override { ++bleeps[g]; }
  void SetFacilityScaleOne(const Target& g) override { ++scaledOne[g]; }
  // The same price for every target and price type, so this never reports a missing price.
  std::optional<int> PriceRequired(const Target&, PriceType) override { return price; }
  int Cash() override { return cash; }
  bool CustomerAvailable() override { return customerWaiting; }
  bool FirstCustomerOut() override { return firstCustomerOut; }
  float PlayerFillPercentage() override { return fill; }
  bool SuperWorkerIntroduced() override { return superWorker; }
  int Workers() override { return workers; }
  int WorkerPrice() override { return workerPrice; }
  bool WorkerPanelOpen() override { return workerPanelOpen; }
  int SpeedLevel() override { return speedLevel; }
  int CapacityLevel() override { return capacityLevel; }
  int SpeedPrice() override { return speedPrice; }
  int CapacityPrice() override { return capacityPrice; }
  bool UIActive() override { return uiActive; }
  void AllowCustomers() override {
    customersAllowed = true;
    ++allowCalls;
  }
  void BeginInterstitialAds() override { ++interstitialBegins; }
  void BeginBoosters() override { ++boosterBegins; }
  void RaiseHRAvailable() override { ++hrRaised; }
  void ShowPodium() override { ++podiumShown; }
  void Cashier() override { ++cashierCalls; }
  void Input(bool active) override { input = active; }
  // Not recorded; input is followed through Input alone.
  void UIStopper(bool) override {}
  void ShiftCamera(const Target& t, float) override { cameraMoves.push_back(t); }
  void SetArrowTarget(std::optional<Target> t) override { arrow = t; }
  void DestroySelf() override { destroyed = true; }
};

}  // namespace tutorial::testing
