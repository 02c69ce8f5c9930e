/*
 * Two chains meet at `_gdprConcluded`: `Start` launches a routine that waits for the flag, while
 * `Init` stores the caller's callback and starts the consent request whose callbacks set it. Until
 * one of the consent calls has run to its end, the SDK stays uninitialised. When the SDK then
 * reports, the stored callback runs first and the scene's events follow from a later update. The
 * SDK callbacks hold a `Ref` to the component and give up if it has gone.
 */
#include "game/ads/admob/AdMobInitialization.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "sdk/admob/Consent.h"
#include "sdk/admob/MobileAds.h"

namespace TorvaskAssets::AdMob {

using sdk::admob::ConsentInformation;
using sdk::admob::ConsentStatus;
using sdk::admob::FormError;

void AdMobInitialization::Start() {
  StartRoutine(Initialize(), "AdMobInitialization.Initialize");
}

// The callback is stored before the consent request starts, so it is in place however soon the
// answers come. A second call replaces it.
void AdMobInitialization::Init(engine::Action callback) {
  _initializationCallback = std::move(callback);
  CheckGDPRConsent();
}

engine::Routine AdMobInitialization::Initialize() {
  // The flag is never cleared, so the order of `Start` and the consent result does not matter.
  co_await engine::WaitUntil([this] { return _gdprConcluded; });
  engine::Log::Info("Initializing Admob...");
  engine::Ref<AdMobInitialization> self(this);
  auto& ads = sdk::admob::MobileAds::Of(world());
  ads.Initialize([self](const sdk::admob::InitializationStatus& status) {
    AdMobInitialization* init = self.get();
    if (!init) return;
    init->sdkReported_ = true;
    engine::Log::Info("AdMob Initialized Successfully!");
    for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
      if (adapter.InitializationState == sdk::admob::AdapterState::NotReady) {
        engine::Log::Warning("Adapter : " + name + " Failed to Initialize");
      } else {
        engine::Log::Info("Adapter : " + name + " Initialized Successfully");
      }
    }
    if (init->_initializationCallback) init->_initializationCallback();
    // The events are started through the SDK's update executor, not inside its callback. The
    // component may be destroyed in between, hence the second check.
    sdk::admob::MobileAds::Of(init->world()).ExecuteInUpdate([self] {
      if (AdMobInitialization* i = self.get()) {
        i->StartRoutine(i->RaiseInitializedEvents(), "AdMobInitialization.Events");
      }
    });
  });
  // The count begins after consent, so time spent reading the form is not included. Passing it
  // only logs; a later report is still handled in full.
  co_await engine::WaitForSecondsRealtime(kInitializationWarningSeconds);
  if (!sdkReported_) {
    engine::Log::Warning("AdMob: the SDK has not reported its initialisation after " +
                         std::to_string(static_cast<int>(kInitializationWarningSeconds)) +
                         " s; AdMob requests wait in the adapter's queue");
  }
}

engine::Routine AdMobInitialization::RaiseInitializedEvents() {
  // Delays add up, as each wait starts after the previous event: delays of 1 and 2 raise events at
  // 1 s and 3 s.
  for (std::size_t i = 0; i < _onInitializedEvents.size(); ++i) {
    co_await engine::WaitForSeconds(_onInitializedEvents[i].Delay);
    // The list may have shrunk during the wait.
    if (i < _onInitializedEvents.size()) _onInitializedEvents[i].Action.Invoke();
  }
}

void AdMobInitialization::CheckGDPRConsent() {
  engine::Log::Info("Updating GDPR Consent Information...");
  engine::Ref<AdMobInitialization> self(this);
  auto& consent = ConsentInformation::Of(world());
  sdk::admob::ConsentRequestParameters parameters;
  parameters.TagForUnderAgeOfConsent = false;
  consent.Update(parameters, [self](std::optional<FormError> error) {
    AdMobInitialization* init = self.get();
    if (!init) return;
    if (error) {
      engine::Log::Warning(error->Message);
      init->Conclude();
      return;
    }
    auto& info = ConsentInformation::Of(init->world());
    const ConsentStatus status = info.GetConsentStatus();
    engine::Log::Info(std::string("GDPR Consent Status : ") + sdk::admob::NameOf(status));
    // Only `Required` leads to a form; any other status concludes at once.
    if (status != ConsentStatus::Required) {
      init->Conclude();
      return;
    }
    engine::Log::Info("Checking Consent Form Availability...");
    if (!info.IsConsentFormAvailable()) {
      engine::Log::Warning("Consent Form Not Available");
      init->Conclude();
      return;
    }
    engine::Log::Info("Consent Form Available! Loading Consent Form...");
    info.LoadForm([self](const std::shared_ptr<sdk::admob::ConsentForm>& form,
                         std::optional<FormError> loadError) {
      AdMobInitialization* init = self.get();
      if (!init) return;
      if (loadError || !form) {
        engine::Log::Warning(loadError ? loadError->Message : "No consent form.");
        init->Conclude();
        return;
      }
      engine::Log::Info("Consent Form Loaded Successfully! Showing Consent Form...");
      auto& ads = sdk::admob::MobileAds::Of(init->world());
      engine::World* world = &init->world();
      // The action captures the world, not the component, so once queued it does not depend on the
      // component's life.
      ads.ExecuteInUpdate([world] { world->time().SetTimeScale(0); });
      form->Show([self](std::optional<FormError> dismissError) {
        AdMobInitialization* init = self.get();
        if (!init) return;
        engine::World* world = &init->world();
        sdk::admob::MobileAds::Of(*world).ExecuteInUpdate(
            [world] { world->time().SetTimeScale(1); });
        if (dismissError) {
          engine::Log::Warning(dismissError->Message);
        } else {
          engine::Log::Info("Consent Gathered Successfully!");
        }
        // A dismissal error concludes too, otherwise `Initialize` would wait forever.
        init->Conclude();
      });
    });
  });
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::AdMobInitialization;

ORCHARD_REFLECT(AdMobInitialization) {
  // Only the event list is registered as a field; the consent flag and callback are run-time
  // state.
  r.Field("_onInitializedEvents", &AdMobInitialization::_onInitializedEvents);
  r.Method("CheckGDPRConsent", &AdMobInitialization::CheckGDPRConsent);
}
