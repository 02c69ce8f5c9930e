// Counting text: the value per progress (halves to the even neighbour), the first and last
// frames of a count, a count of no duration, the start times of consecutive labels, and the
// cash label that counts to each new balance.
#include "game/shell/presentation/TextPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/shell/presentation/CountingLabel.h"

namespace TorvaskAssets::TextPlayer {
namespace {

// The progress p is passed on unchecked, and some cases put it outside 0 to 1 to pin the clamping
// at both ends.
struct ValueCase {
  const char* name;
  int initial;
  int final;
  float p;
  int shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture has the same name as the function under test, so the test body must write
// TextPlayer::CountValue; the bare name there would mean this class.
class CountValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CountValue, RoundsToTheNearestWithHalvesToEven) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(TextPlayer::CountValue(c.initial, c.final, c.p), c.shown);
}

// Halfway from 0 to 7 is 3.5, which goes to the even 4, while 2.5 goes down to 2; counting down,
// 10 to 0 at 0.25 is 7.5, shown as 8. In the last case the distance between the two ends does not
// fit in a 32-bit int, so a plain int subtraction would overflow.
INSTANTIATE_TEST_SUITE_P(
    Progress, CountValue,
    ::testing::Values(ValueCase{"TwoAndAHalfIsTwo", 0, 5, 0.5f, 2},
                      ValueCase{"ThreeAndAHalfIsFour", 0, 7, 0.5f, 4},
                      ValueCase{"MinusHalfIsZero", 0, -1, 0.5f, 0},
                      ValueCase{"BelowAHalfRoundsDown", 0, 10, 0.24f, 2},
                      ValueCase{"ProgressAboveOneIsHeldAtTheEnd", 0, 10, 1.7f, 10},
                      ValueCase{"ProgressBelowZeroIsHeldAtTheStart", 4, 10, -2.0f, 4},
                      ValueCase{"CountingDown", 10, 0, 0.25f, 8},
                      ValueCase{"TheWholeIntRange", -2147483647 - 1, 2147483647, 1.0f, 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

struct LabelWorld {
  // The tests keep the returned reference, or its address, while the world steps, so the
  // LabelWorld has to outlive every use of it.
  engine::Text& Label(const std::string& name) {
    return world.CreateObject(name).AddComponent<engine::Text>();
  }
  engine::World world{1};
};

TEST(TextPlayerTest, ShowsTheStartOnTheFirstFrameAfterTheDelayAndEndsExactly) {
  LabelWorld game;
  engine::Text& label = game.Label("Cash");
  TextCounter::DisplayTextSolo(&label, "$", 0, 3, "!", 0.5f, 1.0f);
  std::vector<std::string> shown;
  // The frames have to outlast the half-second delay and the one-second count together, or the
  // last text would not be the final one.
  for (int frame = 0; frame < 120; ++frame) {
    game.world.Step();
    // Only changes are recorded, so shown holds the sequence of different texts rather than one
    // entry per frame.
    if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
  }
  // The checks below index the first two entries, so a shorter list has to end the test here.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], "");  // waiting out the delay
  EXPECT_EQ(shown[1], "$0!");
  EXPECT_EQ(shown.back(), "$3!");
  EXPECT_EQ(label.gameObject().GetComponent<TextPlayer>(), nullptr) << "removed itself";
}

// With delay and duration both 0, a single step has to bring the final 9, without the start value
// 5 staying on show.
TEST(TextPlayerTest, ACountOfNoDurationShowsTheFinalTextAtOnce) {
  LabelWorld game;
  engine::Text& label = game.Label("Cash");
  TextCounter::DisplayTextSolo(&label, "", 5, 9, "", 0, 0);
  game.world.Step();
  EXPECT_EQ(label.text, "9");
}

// There is nothing to expect here: the test passes when both calls return, one given a null label
// and the other a default TextData.
TEST(TextPlayerTest, AMissingLabelDoesNothing) {
  TextCounter::DisplayTextSolo(nullptr, "", 0, 1, "", 0, 1);
  TextCounter::DisplayTextsConcurrently({TextData{}}, 0, 1);
}

// A step exact in binary, so that the delays add up without rounding.
constexpr double kStep = 1.0 / 16.0;

// The time at which each label first shows a value.
std::vector<double> StartTimes(LabelWorld& game, const std::vector<engine::Text*>& labels,
                               double until) {
  // A start of -1 marks a label that has not shown anything yet; one that never does keeps it.
  std::vector<double> starts(labels.size(), -1);
  while (game.world.time().time() < until) {
    game.world.Step(kStep);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Read after the step, so the time is that of the frame in which the text first appeared.
      // This relies on the labels being empty to begin with.
      if (starts[i] < 0 && !labels[i]->text.empty()) starts[i] = game.world.time().time();
    }
  }
  return starts;
}

TEST(TextPlayerTest, ConsecutiveLabelsStartOneDurationApartSkippingMissingOnes) {
  LabelWorld game;
  std::vector<engine::Text*> labels{&game.Label("A"), &game.Label("B"), &game.Label("C")};
  // The null entry must not take up a slot: B follows A by one duration, not two.
  std::vector<TextData> data{{labels[0], "", 0, 10, ""},
                             {nullptr, "", 0, 10, ""},
                             {labels[1], "", 0, 10, ""},
                             {labels[2], "", 0, 10, ""}};
  // With a delay of 0.5 and a duration of 1.0, the labels start at about 0.5, 1.5 and 2.5, and the
  // last one ends near 3.5, inside the 4 seconds that StartTimes runs.
  TextCounter::DisplayTextsConsecutively(data, 0.5f, 1.0f);
  const std::vector<double> starts = StartTimes(game, labels, 4);
  ASSERT_EQ(starts.size(), 3u);
  // The players start on the frame after the call, then wait out their delays.
  EXPECT_GE(starts[0], 0.5 - 1e-6);
  EXPECT_LE(starts[0], 0.5 + kStep);
  // Taking the difference cancels the start lag that the players share, so no frame of slack is
  // needed here.
  EXPECT_DOUBLE_EQ(starts[1] - starts[0], 1.0);
  EXPECT_DOUBLE_EQ(starts[2] - starts[0], 2.0);
  EXPECT_EQ(labels[2]->text, "10");
}

TEST(TextPlayerTest, ConcurrentLabelsStartTogether) {
  LabelWorld game;
  std::vector<engine::Text*> labels{&game.Label("A"), &game.Label("B")};
  TextCounter::DisplayTextsConcurrently({{labels[0], "", 0, 4, ""}, {labels[1], "", 0, 4, ""}},
                                        0.5f, 1.0f);
  const std::vector<double> starts = StartTimes(game, labels, 2);
  // This also rules out two labels that never started, whose equal -1 marks would pass the next
  // check.
  EXPECT_GE(starts[0], 0.5 - 1e-6);
  EXPECT_EQ(starts[0], starts[1]);
}

TEST(CountingLabelTest, CountsUpFromTheShownValueToEachNewBalance) {
  LabelWorld game;
  engine::Text& label = game.Label("Cash");
  auto& counter = label.gameObject().AddComponent<CountingLabel>();
  counter.duration = 1.0f;
  counter.CountTo("30");
  EXPECT_EQ(label.text, "30") << "the first value is shown at once";
  counter.CountTo("90");
  // Half of the one-second duration, so the value has to lie strictly between 30 and 90.
  game.world.StepSeconds(0.5);
  const int halfway = std::stoi(label.text);
  EXPECT_GT(halfway, 30);
  EXPECT_LT(halfway, 90);
  counter.CountTo("100");  // a new balance while counting: counting on from the shown value
  game.world.Step();
  // Equality is allowed because a single frame may be too short to move the whole number; a
  // restart from 30 would fail.
  EXPECT_GE(std::stoi(label.text), halfway);
  // Longer than the full duration, since the count to 100 began anew with the last CountTo.
  game.world.StepSeconds(1.1);
  EXPECT_EQ(label.text, "100");
  EXPECT_EQ(label.gameObject().GetComponent<TextPlayer>(), nullptr);
}

// The label goes from "MAX" straight to 12, then counts from 12 to 14. target() already gives 14
// while the text is still on its way there.
TEST(CountingLabelTest, ShowsTextThatIsNoNumberAsItIs) {
  LabelWorld game;
  engine::Text& label = game.Label("Cash");
  auto& counter = label.gameObject().AddComponent<CountingLabel>();
  counter.CountTo("MAX");
  EXPECT_EQ(label.text, "MAX");
  counter.CountTo("12");
  EXPECT_EQ(label.text, "12") << "nothing readable to count from: jumps";
  counter.CountToNumber(14);
  game.world.Step();
  EXPECT_NE(label.text, "14") << "counts from a number on show";
  EXPECT_EQ(counter.target(), 14);
}

}  // namespace
}  // namespace TorvaskAssets::TextPlayer
