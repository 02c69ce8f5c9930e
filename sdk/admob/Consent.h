#pragma once
// The stand-in of the consent SDK (the user-messaging platform): consent-information updates
// with their request parameters, the consent status, whether a form is available, and the form,
// loaded and then shown on the ad screen's consent prompt until the player dismisses it. Answers
// come after the configured delays ("admob.consent" in services.json) on the main thread; errors
// are form errors with a message. Journal: "consent".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/admob/AdmobSettings.h"
#include "sdk/core/Services.h"

namespace sdk::admob {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* NameOf(ConsentStatus status);

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

using FormErrorCallback = std::function<void(std::optional<FormError>)>;

class ConsentForm;

class ConsentInformation : public engine::WorldSystem {
 public:
  explicit ConsentInformation(engine::World& world);
  ~ConsentInformation() override;
  static ConsentInformation& Of(engine::World& world) {
    return world.GetOrEmplace<ConsentInformation>();
  }

  void Update(ConsentRequestParameters parameters, FormErrorCallback onUpdated);
  ConsentStatus GetConsentStatus() const { return status_; }
  bool IsConsentFormAvailable() const { return updated_ && settings_.formAvailable; }

  // ConsentForm.Load: the form, or the error.
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);

  const ConsentSettings& settings() const { return settings_; }
  int formsShown() const { return formsShown_; }

 private:
  void ShowForm(FormErrorCallback onDismissed);

  Services& services_;
  ConsentSettings settings_;
  std::shared_ptr<Journal> journal_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool updated_ = false;
  int formsShown_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // What a loaded form calls to be shown; forms hold it weakly, so one that outlives the SDK
  // reports an error instead of reaching it.
  std::shared_ptr<std::function<void(FormErrorCallback)>> show_;
};

// A loaded consent form; Show puts it on screen once.
class ConsentForm {
 public:
  explicit ConsentForm(std::weak_ptr<std::function<void(FormErrorCallback)>> show)
      : show_(std::move(show)) {}
  // A second show, or a show after the SDK went, reports an error at once.
  void Show(FormErrorCallback onDismissed);

 private:
  std::weak_ptr<std::function<void(FormErrorCallback)>> show_;
  bool shown_ = false;
};

}  // namespace sdk::admob
