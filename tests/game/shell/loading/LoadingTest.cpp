// The loading front: asked until agreed once, the privacy panel shows after the loading delay and
// stays; agreeing is stored at the press and loads after the full delay, declining stores nothing
// and loads after delay / 1.3.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/shell/loading/Loading.h"
#include "tests/game/shell/loading/LoadingWorld.h"

namespace {

using loadingtest::kFrame;

// Sets up the Loading component on an inactive object, activates it once its panels, delay and
// scene index are filled in, and runs one frame before handing it to the test. Tests then play the
// buttons by passing words to loadingFuntions and advance time in fixed frames. Outcomes are read
// from the panels, the store and the active scene; timings are pinned by checking shortly before a
// delay ends and again two frames later.
class LoadingFront : public loadingtest::LoadingWorld {
 protected:
  Loading& StartLoading(float delay = 2.6f) {
    engine::SceneObject& object = world.CreateObject("Loading");
    object.SetActive(false);
    auto& loading = object.AddComponent<Loading>();
    loading.Loading_Panel = loadingPanel;
    loading.PrivacyPolicy_Panel = privacyPanel;
    loading.LoadingDelayTime = delay;
    loading.SceneToLoad = 1;
    object.SetActive(true);
    Step();
    return loading;
  }
};

TEST_F(LoadingFront, AnAgreedPlayerNeverSeesThePrivacyPanel) {
  prefs->SetString(Loading::PRIVACY_POLICY_KEY, "Agree");
  StartLoading();
  EXPECT_TRUE(loadingPanel->activeSelf());
  EXPECT_FALSE(privacyPanel->activeSelf());
  // StepSeconds rounds to whole frames: 2.475 s / 0.0625 gives 39.6, so 40 frames. With the frame
  // inside StartLoading that is 41 frames or 2.5625 s, still under 2.6; two more pass it.
  StepSeconds(2.6 - 2 * kFrame);
  EXPECT_FALSE(privacyPanel->activeSelf());
  EXPECT_FALSE(GameLoaded());
  Step(2);
  EXPECT_TRUE(GameLoaded());
}

struct AnswerCase {
  const char* name;
  const char* stored;  // null: no key
  // Only a non-empty text other than the exact word is worth a warning; a missing or empty answer
  // is the normal state of a new player.
  bool warns;
  friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

// Uses WithParamInterface and not TestWithParam because LoadingFront already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class NotAgreed : public LoadingFront, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(NotAgreed, ThePrivacyPanelShowsAfterTheDelayAndStays) {
  const AnswerCase& k = GetParam();
  // A null case leaves the key out altogether, which is a different state from storing an empty
  // text.
  if (k.stored) prefs->SetString(Loading::PRIVACY_POLICY_KEY, k.stored);
  engine::LogCapture log;
  StartLoading();
  EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "is not 'Agree'"), k.warns);
  StepSeconds(2.6 - 2 * kFrame);
  EXPECT_FALSE(privacyPanel->activeSelf());
  Step(2);
  EXPECT_TRUE(privacyPanel->activeSelf());
  EXPECT_TRUE(loadingPanel->activeSelf()) << "the loading panel stays beneath it";
  StepSeconds(30);
  EXPECT_TRUE(privacyPanel->activeSelf());
  EXPECT_FALSE(GameLoaded());
}

// The stored word is compared exactly, so a different case or a trailing space is not agreement.
// "Cross" warns as well, because declining does not store it.
INSTANTIATE_TEST_SUITE_P(Loading, NotAgreed,
                         ::testing::Values(AnswerCase{"NothingStored", nullptr, false},
                                           AnswerCase{"EmptyStored", "", false},
                                           AnswerCase{"LowerCaseAgree", "agree", true},
                                           AnswerCase{"AgreeWithASpace", "Agree ", true},
                                           AnswerCase{"TheDeclineWord", "Cross", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingFront, AnAnswerStoredAsANumberCountsAsNotAgreed) {
  // A number under a key that is read as text must neither pass for "Agree" nor stop the panel
  // from showing.
  prefs->SetInt(Loading::PRIVACY_POLICY_KEY, 1);
  StartLoading();
  StepSeconds(2.6 + kFrame);
  EXPECT_TRUE(privacyPanel->activeSelf());
}

TEST_F(LoadingFront, DecliningLoadsAfterTheShorterDelayAndStoresNothing) {
  Loading& loading = StartLoading();
  StepSeconds(2.6 + kFrame);
  ASSERT_TRUE(privacyPanel->activeSelf());
  loading.loadingFuntions("Cross");
  EXPECT_FALSE(privacyPanel->activeSelf());
  EXPECT_TRUE(loadingPanel->activeSelf());
  // The shorter delay is 2.6 / 1.3 = 2.0 s, or 32 frames. This runs 30 of them, and the two below
  // complete it.
  StepSeconds(2.0 - 2 * kFrame);
  EXPECT_FALSE(GameLoaded());
  Step(2);
  EXPECT_TRUE(GameLoaded());
  // With no key stored, the next start counts as not agreed and asks again.
  EXPECT_FALSE(prefs->HasKey(Loading::PRIVACY_POLICY_KEY));
}

TEST_F(LoadingFront, AgreeingIsStoredAtThePressAndLoadsAfterTheFullDelay) {
  Loading& loading = StartLoading();
  StepSeconds(2.6 + kFrame);
  loading.loadingFuntions("Agree");
  // Read with no frame in between, so the answer is in the store before the loading delay begins
  // to run.
  EXPECT_EQ(prefs->GetString(Loading::PRIVACY_POLICY_KEY), "Agree");
  EXPECT_TRUE(privacyPanel->activeSelf()) << "the press itself leaves the panel up";
  // Counted from the press: 40 frames make 2.5 s, and two more reach 2.625 s, just past the full
  // delay.
  StepSeconds(2.6 - 2 * kFrame);
  EXPECT_FALSE(GameLoaded());
  Step(2);
  EXPECT_TRUE(GameLoaded());
}

TEST_F(LoadingFront, AnyOtherButtonWordDoesNothing) {
  Loading& loading = StartLoading();
  StepSeconds(2.6 + kFrame);
  for (const char* word : {"agree", "cross", "", "Decline"})
    loading.loadingFuntions(word);
  // Longer than both the agree and the decline delay, so a load wrongly started by one of these
  // words would have finished.
  StepSeconds(10);
  EXPECT_TRUE(privacyPanel->activeSelf());
  EXPECT_FALSE(GameLoaded());
  EXPECT_FALSE(prefs->HasKey(Loading::PRIVACY_POLICY_KEY));
}

TEST_F(LoadingFront, ASceneIndexOutsideTheBuildListIsAnErrorNotALoad) {
  prefs->SetString(Loading::PRIVACY_POLICY_KEY, "Agree");
  engine::LogCapture log;
  Loading& loading = StartLoading(0.5f);
  // Changed after the start but before the 0.5 s delay runs out: the index is read when the load
  // is due, not when the component starts. The build list holds only indices 0 and 1.
  loading.SceneToLoad = 7;
  StepSeconds(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no scene with build index 7"));
  // Still -1, so no scene became active, not even a fallback to one in the list.
  EXPECT_EQ(scenes->activeSceneIndex(), -1);
}

}  // namespace
