#pragma once
// What the tutorial reads from and does to the town. The scene component fills these from its
// configured objects; tests fill them from a small fake town.
#include <optional>

#include "game/tutorial/PriceType.h"
#include "game/tutorial/TutorialTarget.h"

namespace tutorial {

class TutorialPorts {
 public:
  virtual ~TutorialPorts() = default;

  // The stored level ("Tutorial").
  virtual int LoadLevel() = 0;
  virtual void StoreLevel(int level) = 0;

  // Facility groups. A group has been activated once its facility (first child) is shown.
  virtual void ShowGroup(const Target& group) = 0;
  virtual bool HasBeenActivated(const Target& group) = 0;
  virtual void PlayBleep(const Target& group) = 0;
  virtual void SetFacilityScaleOne(const Target& group) = 0;
  // The price still to pay at the group's purchase point of that type; nullopt when missing.
  virtual std::optional<int> PriceRequired(const Target& group, PriceType type) = 0;

  // Town reads.
  virtual int Cash() = 0;
  virtual bool CustomerAvailable() = 0;
  virtual bool FirstCustomerOut() = 0;
  virtual float PlayerFillPercentage() = 0;
  virtual bool SuperWorkerIntroduced() = 0;
  virtual int Workers() = 0;
  virtual int WorkerPrice() = 0;
  virtual bool WorkerPanelOpen() = 0;
  virtual int SpeedLevel() = 0;
  virtual int CapacityLevel() = 0;
  virtual int SpeedPrice() = 0;
  virtual int CapacityPrice() = 0;
  virtual bool UIActive() = 0;

  // Town writes.
  virtual void AllowCustomers() = 0;
  virtual void BeginInterstitialAds() = 0;
  virtual void BeginBoosters() = 0;
  virtual void RaiseHRAvailable() = 0;
  virtual void ShowPodium() = 0;
  virtual void Cashier() = 0;  // show the cashier group and awaken the counter's cashier
  virtual void Input(bool active) = 0;
  virtual void UIStopper(bool active) = 0;
  // Starts moving the camera to the target over the given seconds; the tutorial waits that long.
  virtual void ShiftCamera(const Target& target, float seconds) = 0;
  virtual void SetArrowTarget(std::optional<Target> target) = 0;
  virtual void DestroySelf() = 0;
};

}  // namespace tutorial
