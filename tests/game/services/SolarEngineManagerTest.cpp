// Attribution of paid impressions: each source's record with the values the networks report,
// the initialisation's settings in release and development builds, and what is not reported.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "game/services/SolarEngineManager.h"
#include "sdk/solarengine/SolarEngine.h"
#include "tests/game/services/ServicesWorld.h"
#include "tests/support/CaseName.h"

namespace {

// An AdMob ad as the AdMob stand-in's ads describe themselves.
class FakeAdmobAd : public sdk::admob::AdmobAd {
 public:
  // The ad takes ownership of both values. A test passes std::nullopt for an ad that carries no
  // response information.
  FakeAdmobAd(std::string unit, std::optional<sdk::admob::ResponseInfo> info)
      : unit_(std::move(unit)), info_(std::move(info)) {}
  std::string GetAdUnitID() const override { return unit_; }
  // Returns a pointer into the ad's own optional, valid as long as the ad lives, or null when the
  // ad has no response information. The null case is the one expected to leave no record.
  const sdk::admob::ResponseInfo* GetResponseInfo() const override {
    return info_ ? &*info_ : nullptr;
  }

 private:
  std::string unit_;
  std::optional<sdk::admob::ResponseInfo> info_;
};

// It has static storage, so the capture-less lambdas of the table below can use it at the time
// they run. The adapter's name, "AdMob Network", is what the records must carry as their platform.
const FakeAdmobAd kServedAd("ca-app-pub-3940256099942544/1033173712",
                            sdk::admob::ResponseInfo("r-1",
                                                     sdk::admob::AdapterResponseInfo{
                                                         "AdMob Network", "5450213213286189855"}));

// One row of the table: a way to report an impression and the record expected from it.
struct Source {
  const char* name;
  // The call is deferred: it runs inside the test body, after the services and the SDK exist, and
  // not while the parameter list is being built.
  std::function<void()> report;
  const char* platform;
  const char* mediation;
  const char* adId;
  // Revenue per thousand impressions, so 1000 times the `revenue` field: 0.0025 gives 2.5.
  double ecpm;
  double revenue;
  // True for the network sources and false for the bare amount, which comes without an ad object.
  bool rendered;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Source& s, std::ostream* out) {
  *out << s.name;
}

// The amount is in millionths of a currency unit: 2500 becomes a revenue of 0.0025. The currency
// is EUR on purpose for the check below, since the record must say USD whatever the ad value says.
sdk::admob::AdValue Micros(std::int64_t micros) {
  return sdk::admob::AdValue{micros, "EUR", sdk::admob::PrecisionType::Precise};
}

// The record's ad id is expected to be `instanceId`, "0", and not the instance name or the ad
// unit. An empty `revenue` stands for a network that did not report one.
sdk::ironsource::ImpressionData IronSource(std::optional<double> revenue) {
  sdk::ironsource::ImpressionData d;
  d.adNetwork = "ironSource";
  d.instanceId = "0";
  d.instanceName = "Bidding";
  d.adUnit = "rewarded_video";
  d.revenue = revenue;
  return d;
}

// `NetworkPlacement` and `AdUnitIdentifier` differ so that the test can tell them apart: the
// record must carry the placement as its ad id.
sdk::applovin::AdInfo Max(double revenue) {
  sdk::applovin::AdInfo a;
  a.NetworkName = "AppLovin";
  a.NetworkPlacement = "inter_regular";
  a.AdUnitIdentifier = "max-unit";
  a.AdFormat = "INTER";
  a.Revenue = revenue;
  return a;
}

class AttributionRecord : public services::testing::ServicesWorld,
                          public ::testing::WithParamInterface<Source> {};

TEST_P(AttributionRecord, CarriesTheSourcesValuesAndTheCustomProperty) {
  Install();
  // The result is not used. The call is here so that the SDK exists before the report, because the
  // tracking functions are static and take no world.
  sdk::solarengine::SolarEngine::Of(world_);
  GetParam().report();
  const auto records = Journal("attribution").Entries("impression");
  // Asserted rather than expected, since the next line indexes the first record and must not run
  // on an empty list.
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  EXPECT_EQ(r["ad_platform"], GetParam().platform);
  EXPECT_EQ(r["mediation_platform"], GetParam().mediation);
  EXPECT_EQ(r["ad_appid"], "");
  EXPECT_EQ(r["ad_id"], GetParam().adId);
  EXPECT_EQ(r["ad_type"], 0);
  // Compared within a few units in the last place, as the value comes out of floating-point
  // scaling from micros or from revenue.
  EXPECT_DOUBLE_EQ(r["ad_ecpm"].get<double>(), GetParam().ecpm);
  EXPECT_EQ(r["currency_type"], "USD") << "the network's own currency is not read";
  EXPECT_EQ(r["is_rendered"], GetParam().rendered);
  // The custom property holds the plain revenue of the single impression, while `ad_ecpm` holds
  // the same amount times 1000.
  EXPECT_DOUBLE_EQ(r["customProperties"]["custom_ad_impression"].get<double>(), GetParam().revenue);
  // Guards against a further custom property slipping into the record unnoticed.
  EXPECT_EQ(r["customProperties"].size(), 1u);
  EXPECT_EQ(r["checkId"], "");
}

// The AdMob rows go from micros to revenue to eCPM: 1'200'000 micros is 1.2, which gives 1200. Two
// rows fix the lower edge: zero micros and a missing IronSource revenue still produce a record,
// with amount 0. The bare amount has neither mediation platform nor ad id, so both are expected to
// be empty.
INSTANTIATE_TEST_SUITE_P(
    Sources, AttributionRecord,
    ::testing::Values(
        Source{
            "admob interstitial",
            [] { SolarEngineManager::trackAdmobAdInterstitialImpression(Micros(2500), kServedAd); },
            "AdMob Network", "admob", "ca-app-pub-3940256099942544/1033173712", 2.5, 0.0025, true},
        Source{"admob rewarded",
               [] {
                 SolarEngineManager::trackAdmobAdRewardedImpression(Micros(1'200'000), kServedAd);
               },
               "AdMob Network", "admob", "ca-app-pub-3940256099942544/1033173712", 1200, 1.2, true},
        Source{
            "admob rewarded interstitial",
            [] { SolarEngineManager::trackAdmobAdRewardedInterImpression(Micros(10), kServedAd); },
            "AdMob Network", "admob", "ca-app-pub-3940256099942544/1033173712", 0.01, 0.00001,
            true},
        Source{"admob app open",
               [] { SolarEngineManager::trackAdmobAdAppOpenImpression(Micros(0), kServedAd); },
               "AdMob Network", "admob", "ca-app-pub-3940256099942544/1033173712", 0, 0, true},
        Source{"admob banner",
               [] { SolarEngineManager::trackAdmobAdBannerImpression(Micros(400), kServedAd); },
               "AdMob Network", "admob", "ca-app-pub-3940256099942544/1033173712", 0.4, 0.0004,
               true},
        Source{"ironsource",
               [] { SolarEngineManager::trackIronsourceImpression(IronSource(0.004)); },
               "ironSource", "ironSource", "0", 4.0, 0.004, true},
        Source{"ironsource without revenue",
               [] { SolarEngineManager::trackIronsourceImpression(IronSource(std::nullopt)); },
               "ironSource", "ironSource", "0", 0, 0, true},
        Source{"max", [] { SolarEngineManager::trackMaxImpression(Max(0.0125)); }, "AppLovin",
               "Max", "inter_regular", 12.5, 0.0125, true},
        Source{"bare amount", [] { SolarEngineManager::trackAdImpression("Unity", 0.5); }, "Unity",
               "", "", 500, 0.5, false}),
    engine::testing::NameField());

class SolarEngineManagerTest : public services::testing::ServicesWorld {};

// Two kinds of missing information are told apart. Without a response the impression is dropped,
// while a response without an adapter is still recorded, with an empty platform.
TEST_F(SolarEngineManagerTest, AnAdmobAdWithoutResponseInformationReportsNothing) {
  Install();
  sdk::solarengine::SolarEngine::Of(world_);
  SolarEngineManager::trackAdmobAdInterstitialImpression(Micros(2500),
                                                         FakeAdmobAd("unit", std::nullopt));
  // An adapter that did not say which network served it: the source is empty, not invented.
  SolarEngineManager::trackAdmobAdBannerImpression(
      Micros(2500), FakeAdmobAd("unit", sdk::admob::ResponseInfo("r", std::nullopt)));
  const auto records = Journal("attribution").Entries("impression");
  // Two reports were made and one record is left. Its empty platform shows that it came from the
  // second call.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["ad_platform"], "");
}

// Covers a negative amount, a value that is not a number, and negative micros, through three
// different entry points. Zero is accepted in the table above, so the limit lies just below it.
TEST_F(SolarEngineManagerTest, RevenueThatIsNoAmountIsRefusedWithAWarning) {
  Install();
  sdk::solarengine::SolarEngine::Of(world_);
  SolarEngineManager::trackMaxImpression(Max(-1));
  SolarEngineManager::trackIronsourceImpression(IronSource(std::nan("")));
  SolarEngineManager::trackAdmobAdRewardedImpression(Micros(-5), kServedAd);
  EXPECT_EQ(Journal("attribution").Count("impression"), 0u);
  // One warning for each refused call, so a refusal is not silent and repeated refusals are not
  // merged into one line.
  EXPECT_EQ(log_.Count("not reported: the revenue is not an amount"), 3u);
}

// Two threads report at the same time through the static functions, and a lost record would show
// as a total below 400.
TEST_F(SolarEngineManagerTest, ImpressionsFromTheNetworksThreadsAreAllRecorded) {
  Install();
  // The SDK is set up on the test's thread before the others start, so the threads do nothing but
  // report.
  sdk::solarengine::SolarEngine::Of(world_);
  std::thread ironSource([] {
    for (int i = 0; i < 200; ++i)
      SolarEngineManager::trackIronsourceImpression(IronSource(0.001));
  });
  std::thread max([] {
    for (int i = 0; i < 200; ++i)
      SolarEngineManager::trackMaxImpression(Max(0.002));
  });
  // Both threads must have ended before the journal is counted. A std::thread destroyed while
  // still joinable would also terminate the program.
  ironSource.join();
  max.join();
  EXPECT_EQ(Journal("attribution").Count("impression"), 400u);
}

// `Install` is left out on purpose, so the report meets a world without services. It has to end in
// a warning instead of a crash.
TEST_F(SolarEngineManagerTest, WithoutAnSdkNothingIsReportedAndTheWarningSaysSo) {
  SolarEngineManager::trackMaxImpression(Max(0.1));
  EXPECT_TRUE(log_.Contains("not reported: there is no attribution SDK"));
}

// Stands for a scene change in which a second manager appears while the SDK of the first one is
// running.
TEST_F(SolarEngineManagerTest, ALaterScenesManagerLeavesTheStartedSdkAlone) {
  Install(R"({"solarEngine": {"initSeconds": 0}})");
  Make<SolarEngineManager>("Attribution");
  // Gives the first manager a frame to start the SDK before the second one is created. With
  // `initSeconds` 0 the initialisation does not wait.
  world_.Step();
  Make<SolarEngineManager>("Attribution (2)");
  world_.StepFrames(2);
  // The second manager must not even try: a second attempt would show as another "init" entry or
  // as a "refused" line in the log.
  EXPECT_EQ(Journal("attribution").Count("init"), 1u);
  EXPECT_FALSE(log_.Contains("refused"));
}

TEST_F(SolarEngineManagerTest, AFailedAttributionIsLoggedWithItsCode) {
  Install(R"({"solarEngine": {"initSeconds": 0, "attribution": {"errorCode": 5,
                                                                 "afterSeconds": 0}}})");
  Make<SolarEngineManager>("Attribution");
  world_.StepFrames(4);
  EXPECT_TRUE(log_.Contains("SolarEngine attribution failed with code 5"));
}

// The development flag is both the input given to the device and the value expected for the debug
// settings.
struct Build {
  const char* name;
  bool development;
};

class SolarEngineInit : public services::testing::ServicesWorld,
                        public ::testing::WithParamInterface<Build> {};

// Runs the same start in both builds, so that anything but the two debug settings must come out
// equal.
TEST_P(SolarEngineInit, StartsTheSdkOnceWithTheKeyAndDebugOnlyInDevelopment) {
  Install(R"({"solarEngine": {"appKey": "0123456789abcdef0123", "initSeconds": 0}})",
          GetParam().development);
  auto& manager = Make<SolarEngineManager>("Attribution");
  // Read before the first frame: the key from the configuration is already available once the
  // component has been added.
  EXPECT_EQ(manager.appKey(), "0123456789abcdef0123");
  world_.StepFrames(3);
  EXPECT_TRUE(log_.Contains("SolarEngine initialisation requested"));
  EXPECT_TRUE(log_.Contains("SolarEngine initialisation completed with code 0"));
  // Checked after both the request and the completion were logged, so neither of those lines can
  // have carried the whole key.
  EXPECT_FALSE(log_.Contains("0123456789abcdef0123")) << "the key is never logged in full";
  const auto init = Journal("attribution").Entries("init");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0]["config"]["debugMode"], GetParam().development);
  EXPECT_EQ(init[0]["config"]["logEnabled"], GetParam().development);
  // These flags are expected to be off in both builds. The name is added to the message because a
  // failure inside the loop would not say which flag it was.
  for (const char* off : {"gdprArea", "adPersonalizationEnabled", "adUserDataEnabled", "report2G",
                          "coppaEnabled", "kidsApp"}) {
    EXPECT_EQ(init[0]["config"][off], false) << off;
  }
  EXPECT_EQ(init[0]["config"]["trackingAuthorizationWaitSeconds"], 0);
  EXPECT_EQ(init[0]["remoteConfig"]["enabled"], true);
  EXPECT_EQ(init[0]["remoteConfig"]["mergeType"], 0);
  // The preparation step is counted apart from "init", and it too must happen once.
  EXPECT_EQ(Journal("attribution").Count("preInit"), 1u);
  world_.StepSeconds(2);
  EXPECT_TRUE(log_.Contains("SolarEngine attribution: {\"channel\":\"organic\"}"));
}

INSTANTIATE_TEST_SUITE_P(Builds, SolarEngineInit,
                         ::testing::Values(Build{"release", false}, Build{"development", true}),
                         engine::testing::NameField());

}  // namespace
