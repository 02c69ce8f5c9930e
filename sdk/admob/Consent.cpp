/*
 * Plays the consent flow with configured answers: update the information, load a form, show it,
 * record the choice. An update without an error must have finished before a form counts as
 * available. ConsentInformation holds the status and does the showing through the world's shared
 * prompt, while a ConsentForm is a one-time handle that calls back into it.
 */
#include "sdk/admob/Consent.h"

#include "sdk/ads/ConsentPrompt.h"

namespace sdk::admob {

const char* NameOf(ConsentStatus status) {
  // The status indexes the name array directly, so it must lie between 0 and 3.
  return kConsentStatusNames[static_cast<int>(status)];
}

ConsentInformation::ConsentInformation(engine::World& world)
    : services_(Services::Of(world)),
      settings_(services_.config().Read("admob", &ReadAdmobSettings).consent),
      journal_(services_.SharedJournal("consent")),
      show_(std::make_shared<std::function<void(FormErrorCallback)>>(
          [this](FormErrorCallback done) { ShowForm(std::move(done)); })) {}

ConsentInformation::~ConsentInformation() = default;

void ConsentInformation::Update(ConsentRequestParameters parameters, FormErrorCallback onUpdated) {
  journal_->Record(
      {{"op", "update"}, {"tagForUnderAgeOfConsent", parameters.TagForUnderAgeOfConsent}});
  // The delayed call captures this, so it tests the token before touching a member; once the
  // object is gone, the callback is dropped without an answer.
  std::weak_ptr<bool> alive = alive_;
  services_.After(settings_.updateSeconds, [this, alive, done = std::move(onUpdated)] {
    if (alive.expired()) return;
    std::optional<FormError> error;
    // An error changes neither updated_ nor status_, so a form made available by an earlier update
    // remains available.
    if (!settings_.updateError.empty()) {
      error = FormError{1, settings_.updateError};
    } else {
      updated_ = true;
      // Consent given in this run stays given.
      if (status_ != ConsentStatus::Obtained) {
        status_ = static_cast<ConsentStatus>(settings_.status);
      }
    }
    journal_->Record(
        {{"op", "updated"}, {"status", NameOf(status_)}, {"error", error ? error->Message : ""}});
    if (done) done(error);
  });
}

void ConsentInformation::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  journal_->Record({{"op", "loadForm"}});
  std::weak_ptr<bool> alive = alive_;
  services_.After(settings_.loadFormSeconds, [this, alive, done = std::move(done)] {
    if (alive.expired()) return;
    std::optional<FormError> error;
    // The configured error takes precedence over availability. Both are checked when the delay
    // ends, not at the call, so an update that finishes in the meantime counts.
    if (!settings_.loadFormError.empty()) {
      error = FormError{2, settings_.loadFormError};
    } else if (!IsConsentFormAvailable()) {
      error = FormError{3, "No consent form is available."};
    }
    journal_->Record({{"op", "formLoaded"}, {"error", error ? error->Message : ""}});
    if (done) done(error ? nullptr : std::make_shared<ConsentForm>(show_), error);
  });
}

void ConsentInformation::ShowForm(FormErrorCallback onDismissed) {
  // Counted before the prompt is asked, so a refused show is included.
  ++formsShown_;
  journal_->Record({{"op", "showForm"}});
  sdk::ads::ConsentRequest request;
  request.network = "AdMob";
  request.text = settings_.text;
  // Answer 0 sets autoAnswer to true and 1 sets it to false; 2 leaves it unset, so the form waits.
  if (settings_.answer != 2) request.autoAnswer = settings_.answer == 0;
  request.answerAfterSeconds = settings_.answerAfterSeconds;
  std::weak_ptr<bool> alive = alive_;
  // The callback is copied here, not moved, because the refusal path below still needs it.
  auto answered = [this, alive, done = onDismissed](bool accepted) {
    if (alive.expired()) return;
    std::optional<FormError> error;
    // With an error the status stays as it was; without one, declining leads to Obtained just as
    // accepting does.
    if (!settings_.dismissError.empty()) error = FormError{4, settings_.dismissError};
    // Either answer is an answer: the form gathered the player's choice.
    if (!error) status_ = ConsentStatus::Obtained;
    journal_->Record(
        {{"op", "dismissed"}, {"accepted", accepted}, {"error", error ? error->Message : ""}});
    if (done) done(error);
  };
  if (!sdk::ads::ConsentPrompt::Of(services_.world()).Show(std::move(request), answered)) {
    journal_->Record({{"op", "dismissed"}, {"error", "another form is on screen"}});
    std::weak_ptr<bool> later = alive_;
    // The refusal is reported through the service queue, not from inside Show, unlike the errors
    // ConsentForm::Show reports itself.
    services_.After(0, [later, done = std::move(onDismissed)] {
      if (!later.expired() && done) done(FormError{5, "Another consent form is on screen."});
    });
  }
}

void ConsentForm::Show(FormErrorCallback onDismissed) {
  auto show = show_.lock();
  if (shown_ || !show) {
    if (onDismissed) {
      onDismissed(
          FormError{6, shown_ ? "The form was shown already." : "The consent SDK is gone."});
    }
    return;
  }
  // Marked before the prompt is tried, so a form refused because another is on screen is used up
  // too, and a new one must be loaded.
  shown_ = true;
  (*show)(std::move(onDismissed));
}

}  // namespace sdk::admob
