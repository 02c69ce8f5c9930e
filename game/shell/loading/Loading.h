#pragma once
// The loading scene's front: shows the loading panel and, until the player has agreed once, the
// privacy-policy panel with its agree and decline buttons, then loads the game scene. Declining
// only skips the question for this launch; nothing is stored, so it comes back next time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Loading : public engine::Component {
 public:
  static constexpr const char* PRIVACY_POLICY_KEY = "PrivacyPolicy";
  static constexpr const char* AGREE = "Agree";
  static constexpr const char* CROSS = "Cross";
  // Declining waits this much less than the full loading delay.
  static constexpr float DECLINE_DELAY_DIVISOR = 1.3f;

  // ---- scene fields ----
  engine::Ref<engine::SceneObject> Loading_Panel;
  engine::Ref<engine::SceneObject> PrivacyPolicy_Panel;
  float LoadingDelayTime = 0;
  int SceneToLoad = 1;

  // The privacy panel's buttons: "Agree" or "Cross"; any other text does nothing.
  void loadingFuntions(std::string paramf);

  engine::Routine LoadingAgree();
  engine::Routine LoadingCross();
  engine::Routine NotAgreeScene();

  void Start() override;

 private:
  bool Agreed() const;
  void LoadScene();
  static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
};
