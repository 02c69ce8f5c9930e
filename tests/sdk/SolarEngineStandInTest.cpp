// The attribution stand-in: initialisation after its delay with its code, the attribution
// answer, refusals, impressions held until initialised, and the process-wide reporter.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "sdk/solarengine/SolarEngine.h"
#include "tests/sdk/StandInWorld.h"

namespace {

using sdk::solarengine::ImpressionRecord;
using sdk::solarengine::SolarEngine;

class SolarEngineStandIn : public sdk::testing::StandInWorld {
 protected:
  sdk::solarengine::InitConfig Callbacks() {
    sdk::solarengine::InitConfig config;
    config.onInitCompleted = [this](int code) { initCodes_.push_back(code); };
    config.onAttribution = [this](int error, const sdk::Record& data) {
      attribution_.push_back({error, data});
    };
    return config;
  }
  std::vector<int> initCodes_;
  std::vector<std::pair<int, sdk::Record>> attribution_;
};

TEST_F(SolarEngineStandIn, InitialisationCompletesAfterItsDelayThenAttributionAnswers) {
  Install(R"({"solarEngine": {"initSeconds": 0.5, "attribution": {"afterSeconds": 1,
                                                                   "channel": "ads"}}})");
  auto& se = SolarEngine::Of(world_);
  se.PreInitialise("key-0123456789abcdef");
  se.Initialise("key-0123456789abcdef", Callbacks(), {});
  // A frame is 1/60 s, so initSeconds 0.5 is 30 frames: nothing may arrive after 29, and the next
  // step delivers the code.
  world_.StepFrames(29);
  EXPECT_TRUE(initCodes_.empty());
  world_.Step();
  EXPECT_EQ(initCodes_, std::vector<int>{0});
  EXPECT_TRUE(se.initialised());
  // The attribution delay counts from completion, not from the Initialise call: afterSeconds 1 is
  // 60 further frames, so 59 must still be silent.
  world_.StepFrames(59);
  EXPECT_TRUE(attribution_.empty());
  world_.Step();
  ASSERT_EQ(attribution_.size(), 1u);
  EXPECT_EQ(attribution_[0].first, 0);
  EXPECT_EQ(attribution_[0].second["channel"], "ads");
  const auto init = Journal("attribution").Entries("init");
  ASSERT_EQ(init.size(), 1u);
  // The journal keeps only the first four characters and the length: "key-" plus 16 more makes 20.
  EXPECT_EQ(init[0]["appKey"], "key-...(20 characters)") << "the key is a secret";
}

TEST_F(SolarEngineStandIn, AFailedInitialisationSendsNothingAndGivesNoAttribution) {
  Install(R"({"solarEngine": {"initCode": 3, "initSeconds": 0}})");
  auto& se = SolarEngine::Of(world_);
  se.PreInitialise("key-0123456789abcdef");
  se.Initialise("key-0123456789abcdef", Callbacks(), {});
  se.reporter().ReportAppImpression(ImpressionRecord{});
  world_.StepSeconds(5);
  EXPECT_EQ(initCodes_, std::vector<int>{3});
  EXPECT_FALSE(se.initialised());
  EXPECT_TRUE(attribution_.empty());
  // A non-zero code never releases the queue, so the impression reported before completion is
  // still held after five seconds.
  EXPECT_EQ(se.reporter().held(), 1u);
}

TEST_F(SolarEngineStandIn, AnEmptyKeyOrASecondInitialisationIsRefused) {
  Install(R"({"solarEngine": {"initSeconds": 0}})");
  auto& se = SolarEngine::Of(world_);
  engine::LogCapture log;
  se.PreInitialise("");
  se.Initialise("", Callbacks(), {});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the app key is empty"));
  // The refused empty key leaves no state behind: this call is accepted as the first
  // initialisation, yet warns because the empty pre-initialise did not count.
  se.Initialise("key-0123456789abcdef", Callbacks(), {});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "initialise without pre-initialise"));
  se.Initialise("key-0123456789abcdef", Callbacks(), {});
  EXPECT_TRUE(log.Contains("the SDK is initialised already"));
  world_.StepSeconds(1);
  // Three Initialise calls give one code, since the empty key and the repeat must not call back at
  // all.
  EXPECT_EQ(initCodes_.size(), 1u);
}

TEST_F(SolarEngineStandIn, ImpressionsBeforeInitialisationAreHeldAndSentWhenItCompletes) {
  Install(R"({"solarEngine": {"initSeconds": 0.2}})");
  auto& se = SolarEngine::Of(world_);
  se.PreInitialise("key-0123456789abcdef");
  // No callbacks are set here, so completion also has to work with empty handlers.
  se.Initialise("key-0123456789abcdef", {}, {});
  ImpressionRecord r;
  r.ad_platform = "early";
  se.reporter().ReportAppImpression(r);
  world_.StepSeconds(0.3);
  r.ad_platform = "late";
  se.reporter().ReportAppImpression(r);
  const auto all = Journal("attribution").Entries();
  std::vector<std::string> ops;
  for (const auto& e : all)
    ops.push_back(e["op"]);
  // The held impression is journalled when it is reported, before initCompleted, and the send
  // entry follows completion. The late one is journalled after that with held false.
  EXPECT_EQ(ops, (std::vector<std::string>{"preInit", "init", "impression", "initCompleted", "send",
                                           "impression"}));
  const auto impressions = Journal("attribution").Entries("impression");
  EXPECT_TRUE(impressions[0]["held"].get<bool>());
  EXPECT_FALSE(impressions[1]["held"].get<bool>());
  EXPECT_EQ(Journal("attribution").Entries("send")[0]["heldImpressions"], 1);
}

TEST_F(SolarEngineStandIn, TheProcessReporterTakesImpressionsFromAnyThreadWhileTheWorldLives) {
  Install();
  // Called for its effect: the engine must exist in this world before the process-wide reporter is
  // asked for.
  SolarEngine::Of(world_);
  auto reporter = SolarEngine::Reporter();
  ASSERT_NE(reporter, nullptr);
  std::vector<std::thread> networks;
  for (int t = 0; t < 4; ++t) {
    networks.emplace_back([reporter] {
      for (int i = 0; i < 250; ++i)
        reporter->ReportAppImpression(ImpressionRecord{});
    });
  }
  // Every thread must finish before the journal is read. Four threads of 250 reports give 1000, so
  // a lost update would show as a smaller count.
  for (auto& n : networks)
    n.join();
  EXPECT_EQ(Journal("attribution").Count("impression"), 1000u);
}

TEST(SolarEngineStandInLifetime, NoReporterOutlivesItsWorld) {
  {
    // The inner scope ends the world's life inside the test, so the check after it sees the state
    // once the world is gone.
    engine::World world;
    world.Emplace<sdk::Services>(world, sdk::ServicesSetup{});
    SolarEngine::Of(world);
    EXPECT_NE(SolarEngine::Reporter(), nullptr);
  }
  EXPECT_EQ(SolarEngine::Reporter(), nullptr);
}

}  // namespace
