/*
 * Turns the script lines `ads`, `ad` and `consent` into calls on the ads SDK and gives its answers
 * back as JSON. A handler that refuses fills err and returns an empty Json; one that succeeds
 * returns the SDK's report or an object with "ok". The registered lambdas hold the world by
 * reference, so it has to outlive the automation that runs them.
 */
#include "app/runner/AdCommands.h"

#include "app/runner/NetworkAds.h"
#include "sdk/ads/AdAutomation.h"

namespace app {
namespace {

// Crosses from the SDK's JSON type to the engine's by way of text. The replace handler swaps
// invalid UTF-8 for a replacement character; the default one would throw.
engine::Json ToJson(const sdk::Record& record) {
  return engine::Json::parse(record.dump(-1, ' ', false, sdk::Record::error_handler_t::replace));
}

engine::Json Ad(engine::World& world, const Automation::Call& c, std::string& err) {
  const std::string what = c.args.empty() ? "" : c.args[0];
  if (what == "close" && c.args.size() == 1) {
    std::string why;
    if (!sdk::ads::CloseAd(world, why)) return err = "ad close: " + why, engine::Json();
    return {{"ok", "ad close"}};
  }
  if (what == "fail") {
    std::string text = "automation: the ad failed";
    if (c.args.size() > 1) {
      // Cut from the raw line, not joined from args, so spacing inside the text survives: "fail
      // no   fill" gives "no   fill".
      text = c.rest.substr(c.rest.find("fail") + 4);
      text.erase(0, text.find_first_not_of(' '));
    }
    return {{"ok", "ad fail"}, {"failed", sdk::ads::FailAd(world, text)}};
  }
  if (what == "show" && c.args.size() == 3) return ShowNetworkAd(world, c.args[1], c.args[2], err);
  return err = "ad takes 'close', 'fail [TEXT]' or 'show NETWORK FORMAT'", engine::Json();
}

engine::Json Consent(engine::World& world, const Automation::Call& c, std::string& err) {
  if (c.args.size() != 1 || (c.args[0] != "accept" && c.args[0] != "decline")) {
    return err = "consent takes accept or decline", engine::Json();
  }
  std::string why;
  if (!sdk::ads::AnswerConsent(world, c.args[0] == "accept", why)) {
    return err = "consent: " + why, engine::Json();
  }
  return {{"ok", "consent"}, {"answer", c.args[0]}};
}

}  // namespace

void AddAdCommands(Automation& automation, engine::World& world) {
  automation.Register("ads", "ads", [&world](const Automation::Call& c, std::string& err) {
    if (!c.args.empty()) return err = "ads takes nothing", engine::Json();
    return ToJson(sdk::ads::AdsReport(world));
  });
  automation.Register(
      "ad", "ad close | ad fail [TEXT] | ad show applovin|ironsource interstitial|rewarded",
      [&world](const Automation::Call& c, std::string& err) { return Ad(world, c, err); });
  automation.Register(
      "consent", "consent accept|decline",
      [&world](const Automation::Call& c, std::string& err) { return Consent(world, c, err); });
}

}  // namespace app
