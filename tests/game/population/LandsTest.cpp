// Lands shown and path pieces opened from the conquered flags, conquering by key, and town keys.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/population/Lands.h"
#include "game/population/Town.h"

namespace {

// Three lands in a row, A | B | C, with path pieces p0 | p1 | p2 | p3 on their borders: a
// land's right piece is its right neighbour's left piece. Only A is conquered from the start;
// the other roots start hidden, as locked lands do in the game scene.
constexpr const char* kRow = R"({"objects": [
  {"id": "lands", "components": [{"type": "Lands",
    "towns": [
      {"land": "#a", "pathwayLeft": "#p0", "pathwayRight": "#p1", "key": "town1", "conquered": true},
      {"land": "#b", "pathwayLeft": "#p1", "pathwayRight": "#p2", "key": "town2"},
      {"land": "#c", "pathwayLeft": "#p2", "pathwayRight": "#p3", "key": "town3"}],
    "landEntrances": ["#gate"]}]},
  {"id": "gate"},
  {"id": "a", "components": [{"type": "Town", "lands": "#lands"}]},
  {"id": "b", "active": false, "components": [{"type": "Town", "lands": "#lands"}]},
  {"id": "c", "active": false, "components": [{"type": "Town", "lands": "#lands"}]},
  {"id": "p0"}, {"id": "p1"}, {"id": "p2"}, {"id": "p3"}
]})";

// Loading is left to the tests instead of SetUp, because the stored flags have to be chosen before
// the scene is built.
class LandsFixture : public ::testing::Test {
 protected:
  void Load(const std::map<std::string, int>& stored = {}) {
    // The store is created and filled before the scene is loaded, so the lands find the flags when
    // they start. It is kept in memory, so no test inherits the flags of another.
    auto& prefs = world_.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    for (const auto& [key, value] : stored)
      prefs.SetInt(key, value);
    engine::SceneError error;
    ASSERT_TRUE(engine::SceneLoader::LoadText(world_, kRow, "row.json", error)) << error.ToString();
    world_.Step();
  }
  bool Shown(const char* id) { return world_.Find(std::string("#") + id)->activeSelf(); }
  // Which of a, b, c, p0..p3 are shown, as a string like "a--|0123".
  std::string Picture() {
    // At the start A is shown and B and C are hidden, which gives "a--", and the four pieces add
    // "|0123". A hidden land or piece leaves a dash, so each one keeps its place in the string.
    std::string s;
    for (const char* land : {"a", "b", "c"})
      s += Shown(land) ? land : "-";
    s += "|";
    // Adding 1 to the pointer skips the letter p, so "p2" contributes "2".
    for (const char* piece : {"p0", "p1", "p2", "p3"})
      s += Shown(piece) ? piece + 1 : "-";
    return s;
  }
  Lands& lands() { return *world_.Find("#lands")->GetComponent<Lands>(); }
  Town& town(const char* id) { return *world_.Find(std::string("#") + id)->GetComponent<Town>(); }
  engine::Prefs& prefs() { return *world_.Get<engine::Prefs>(); }

  engine::World world_;
};

// One set of stored flags and the picture it should lead to, written in the form that Picture
// returns.
struct RowCase {
  const char* name;
  std::map<std::string, int> stored;
  const char* picture;
};

// GoogleTest finds this overload through the argument's type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

class LandsRowTest : public LandsFixture, public ::testing::WithParamInterface<RowCase> {};

// A piece disappears when the lands on both of its sides are conquered. With A and B conquered, p1
// between them goes, while p2 stays because C is still locked, hence "ab-|0-23".
TEST_P(LandsRowTest, ShowsConqueredLandsAndOpensPathsBetweenConqueredNeighbours) {
  Load(GetParam().stored);
  EXPECT_EQ(Picture(), GetParam().picture);
}

// With town3 alone stored, A and C are conquered but do not touch, so all four pieces stay. The
// last case stores 2 and -1 to pin down that a flag counts when it equals 1, not when it is merely
// nonzero or positive.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandsRowTest,
    ::testing::Values(
        RowCase{"onlyTheFirstLandKeepsBothBorders", {}, "a--|0123"},
        RowCase{"storedNeighbourOpensTheSharedPiece", {{"town2", 1}}, "ab-|0-23"},
        RowCase{"allConqueredKeepOnlyTheOuterBorders", {{"town2", 1}, {"town3", 1}}, "abc|0--3"},
        RowCase{"gapLandKeepsPiecesTowardTheLockedLand", {{"town3", 1}}, "a-c|0123"},
        RowCase{"storedValuesOtherThanOneDoNotConquer", {{"town2", 2}, {"town3", -1}}, "a--|0123"}),
    [](const auto& info) { return std::string(info.param.name); });

// Conquering during play must end in the same picture as starting with the flag already stored, so
// the expected string is the one from the storedNeighbour case above.
TEST_F(LandsFixture, ConquerTownStoresTheFlagShowsTheLandAndOpensThePath) {
  Load();
  lands().ConquerTown("town2");
  EXPECT_EQ(prefs().GetInt("town2"), 1);
  EXPECT_EQ(Picture(), "ab-|0-23");
  // An assertion, because the next line reads index 1. The new land is appended after A, which was
  // conquered from the start.
  ASSERT_EQ(lands().conqueredLands.size(), 2u);
  EXPECT_EQ(lands().conqueredLands[1].key, "town2");
  // The land's town wakes with it and gets its key.
  EXPECT_EQ(town("b").townKey, "town2");
}

TEST_F(LandsFixture, ConquerTownWithAnUnknownKeyChangesNothing) {
  Load();
  lands().ConquerTown("town9");
  // HasKey and not GetInt, so that even a 0 written under the unknown key would fail the test.
  EXPECT_FALSE(prefs().HasKey("town9"));
  EXPECT_EQ(Picture(), "a--|0123");
  EXPECT_EQ(lands().conqueredLands.size(), 1u);
}

TEST_F(LandsFixture, ConquerTownIsCallableByNameFromSceneEvents) {
  Load();
  // The lookup goes through the type's method table by plain text, so renaming or unregistering
  // ConquerTown would break scenes that call it. The assertion guards the call made through the
  // pointer.
  const auto* method = lands().type()->FindMethod("ConquerTown");
  ASSERT_NE(method, nullptr);
  EXPECT_TRUE(method->call(lands(), engine::Arg(std::string("town3"))));
  EXPECT_EQ(Picture(), "a-c|0123");
}

TEST_F(LandsFixture, TownsTakeTheKeyOfTheirOwnLand) {
  // C's root is inactive in the scene, so its flag is stored first. The land is then shown at the
  // start and its town can pick up its key.
  Load({{"town3", 1}});
  EXPECT_EQ(town("a").townKey, "town1");
  EXPECT_EQ(town("c").townKey, "town3");
  ASSERT_EQ(town("a").LandEntrances().size(), 1u);
  // Compares addresses: the town hands out the gate's own transform, the one listed in Lands, and
  // not a copy of its position.
  EXPECT_EQ(town("a").LandEntrances()[0].get(), &world_.Find("#gate")->transform());
}

// Each case brings a whole scene, because what differs is how the town and the lands refer to each
// other.
struct BadTownCase {
  const char* name;
  const char* scene;
};

void PrintTo(const BadTownCase& c, std::ostream* os) {
  *os << c.name;
}

class BadTownTest : public ::testing::TestWithParam<BadTownCase> {};

TEST_P(BadTownTest, GetsAnEmptyKeyAndAnErrorNamingTheTown) {
  // The capture has to exist before the load, as the error is reported while the scene is being
  // loaded and no step follows. The echo is switched off for that time because the error is
  // expected.
  engine::LogCapture log;
  engine::Log::SetEcho(false);
  engine::World world;
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, GetParam().scene, "bad.json", error))
      << error.ToString();
  engine::Log::SetEcho(true);
  EXPECT_EQ(world.Find("#t")->GetComponent<Town>()->townKey, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Town1")) << GetParam().name;
}

// A town needs to be the land of exactly one entry. The cases cover no matching entry, two
// matching entries, and a town that refers to no Lands at all. Each names its town "Town1", the
// text that the test looks for in the log.
INSTANTIATE_TEST_SUITE_P(Cases, BadTownTest,
                         ::testing::Values(BadTownCase{"notTheLandOfAnyLand", R"({"objects": [
          {"id": "l", "components": [{"type": "Lands", "towns": [{"land": "#x", "key": "k"}]}]},
          {"id": "x"}, {"id": "t", "name": "Town1", "components": [{"type": "Town", "lands": "#l"}]}]})"},
                                           BadTownCase{"theLandOfTwoLands", R"({"objects": [
          {"id": "l", "components": [{"type": "Lands", "towns": [
            {"land": "#t", "key": "k1"}, {"land": "#t", "key": "k2"}]}]},
          {"id": "t", "name": "Town1", "components": [{"type": "Town", "lands": "#l"}]}]})"},
                                           BadTownCase{"withoutLands", R"({"objects": [
          {"id": "t", "name": "Town1", "components": [{"type": "Town"}]}]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
