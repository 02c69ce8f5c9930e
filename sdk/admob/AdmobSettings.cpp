/*
 * Fills the ad settings from their configuration section and registers that reader under "admob".
 * Reading starts from the struct's default values and goes through initialisation, consent and the
 * shared ad behaviour in turn.
 */
#include "sdk/admob/AdmobSettings.h"

#include "sdk/core/ConfigSections.h"

namespace sdk::admob {

AdmobSettings ReadAdmobSettings(ConfigReader& reader) {
  constexpr double kMaxDelay = 3600;
  AdmobSettings s;
  ConfigReader init = reader.Object("initialize");
  init.Bool("completes", s.initCompletes);
  init.Number("seconds", 0, kMaxDelay, s.initSeconds);
  if (init.ok()) {
    bool given = false;
    // Entries gather in a separate list so that they replace the default adapter instead of
    // joining it. The flag is set inside the callback, so the default stays when no entry is read.
    std::vector<AdapterSetting> adapters;
    init.Objects("adapters", 32, [&](ConfigReader& a) {
      given = true;
      AdapterSetting adapter;
      a.Text("name", 128, adapter.name);
      a.Bool("ready", adapter.ready);
      if (adapter.name.empty()) a.Fail("name", "an adapter needs a name");
      adapters.push_back(std::move(adapter));
    });
    if (given) s.adapters = std::move(adapters);
  }
  init.Finish();

  ConfigReader consent = reader.Object("consent");
  ConsentSettings& c = s.consent;
  // The order of the names matters: the index is later cast to ConsentStatus, so "Required" must
  // stay at 2.
  consent.Choice("status", {"Unknown", "NotRequired", "Required", "Obtained"}, c.status);
  consent.Bool("formAvailable", c.formAvailable);
  consent.Number("updateSeconds", 0, kMaxDelay, c.updateSeconds);
  consent.Text("updateError", 200, c.updateError);
  consent.Number("loadFormSeconds", 0, kMaxDelay, c.loadFormSeconds);
  consent.Text("loadFormError", 200, c.loadFormError);
  consent.Text("dismissError", 200, c.dismissError);
  // The consent form tests these indexes directly: 0 accepts, 1 declines, 2 leaves the form
  // waiting.
  consent.Choice("answer", {"accept", "decline", "none"}, c.answer);
  consent.Number("answerAfterSeconds", 0, kMaxDelay, c.answerAfterSeconds);
  consent.Text("text", 1000, c.text);
  consent.Finish();

  s.ads = sdk::ads::ReadAdBehaviourTable(reader);
  return s;
}

ORCHARD_SERVICE_SECTION("admob", ReadAdmobSettings);

}  // namespace sdk::admob
