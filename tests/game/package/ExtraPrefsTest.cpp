// The extended preferences' key scheme and edge cases, as a table. Each case is checked on the
// live store and again after the store is reopened from its file.
#include "game/package/ExtraPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/TempFolder.h"

namespace TorvaskAssets {
namespace {

using engine::Prefs;
using engine::PrefsSettings;

// One row of the table. The name serves both as the printed parameter and as the test's suffix, so
// it must be unique and made of letters, digits or underscores, as GoogleTest requires of
// parameter names.
struct EdgeCase {
  const char* name;
  // Runs once, on the live store. It receives the plain store as well, so a case can plant or
  // remove raw keys that the extended setters would not write by themselves.
  std::function<void(ExtraPrefs&, Prefs&)> act;
  // Runs twice, on the live store and on the reopened one. Both parameters are const, which keeps
  // a check from altering what the second run will read.
  std::function<void(const ExtraPrefs&, const Prefs&)> check;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing case would be shown as the raw bytes of its std::function members.
std::ostream& operator<<(std::ostream& out, const EdgeCase& c) {
  return out << c.name;
}

class ExtraPrefsEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The folder is declared first, so it outlives both stores. The inner block destroys the live
// store before the second is built on the same path, and since nothing here asks for a save, a
// passing second check means the setters or the store's own teardown wrote the file.
TEST_P(ExtraPrefsEdgeTest, HoldsLiveAndAfterReopen) {
  engine::testing::TempFolder folder;
  {
    Prefs prefs(PrefsSettings{folder.path()});
    ExtraPrefs extra(prefs);
    GetParam().act(extra, prefs);
    {
      // Both runs go through the same check lambda, so a failure's line alone would not tell them
      // apart; the trace does.
      SCOPED_TRACE("live");
      GetParam().check(extra, prefs);
    }
  }
  Prefs reopened(PrefsSettings{folder.path()});
  SCOPED_TRACE("after reopen");
  // The temporary wrapper lives until the end of this full expression, which covers the whole
  // check.
  GetParam().check(ExtraPrefs(reopened), reopened);
}

// The components are sums of powers of two, so float holds them exactly and the checks can compare
// with plain equality. Single components are also checked by raw key, for example kA.z as 3.25 and
// kB.y as 7.
const glm::vec3 kA(1.5f, -2.0f, 3.25f);
const glm::vec3 kB(0.0f, 7.0f, -0.5f);
const glm::vec3 kC(9.0f, 9.0f, 9.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraPrefsEdgeTest,
    ::testing::Values(
        EdgeCase{"boolTrueIsIntOneUnderTheKeyItself",
                 [](ExtraPrefs& x, Prefs&) { x.SetBool("Character_Bob", true); },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   // Looks at the raw entry under the bare key: a bool takes no suffix, unlike the
                   // vector, quaternion and colour kinds.
                   EXPECT_EQ(p.Find("Character_Bob"), engine::PrefsValue(1));
                   EXPECT_TRUE(x.GetBool("Character_Bob"));
                 }},
        EdgeCase{"absentBoolReadsItsDefault", [](ExtraPrefs&, Prefs&) {},
                 [](const ExtraPrefs& x, const Prefs&) {
                   // Asked with and without a default, since a missing key with no default must
                   // read false.
                   EXPECT_TRUE(x.GetBool("absent", true));
                   EXPECT_FALSE(x.GetBool("absent"));
                 }},
        EdgeCase{"anyNonZeroIntReadsTrue",
                 [](ExtraPrefs&, Prefs& p) {
                   // Written through the plain store because SetBool has no way to produce 7 or
                   // -1.
                   p.SetInt("seven", 7);
                   p.SetInt("minus", -1);
                   p.SetInt("zero", 0);
                 },
                 [](const ExtraPrefs& x, const Prefs&) {
                   EXPECT_TRUE(x.GetBool("seven"));
                   EXPECT_TRUE(x.GetBool("minus"));
                   // The default is true here on purpose: a false result can then come from the
                   // stored 0 alone, not from the fallback.
                   EXPECT_FALSE(x.GetBool("zero", true));
                 }},
        EdgeCase{"boolStoredAsAnotherTypeReadsTheDefault",
                 [](ExtraPrefs&, Prefs& p) { p.SetString("flag", "True"); },
                 [](const ExtraPrefs& x, const Prefs&) {
                   // Asking with both defaults shows that the text is not parsed: "True" with a
                   // default of false still reads false.
                   EXPECT_TRUE(x.GetBool("flag", true));
                   EXPECT_FALSE(x.GetBool("flag", false));
                 }},
        EdgeCase{"vector3IsFoundByHasKeyThoughTheKeyItselfIsNotStored",
                 [](ExtraPrefs& x, Prefs&) { x.SetVector3("spawn", kA); },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   // A vector lives under its component keys, such as spawn_z, so the plain lookup
                   // of the bare key misses while the extended HasKey finds it.
                   EXPECT_FALSE(p.HasKey("spawn"));
                   EXPECT_TRUE(x.HasKey("spawn"));
                   EXPECT_EQ(x.GetVector3("spawn"), kA);
                   EXPECT_EQ(p.GetFloat("spawn_z"), 3.25f);
                 }},
        EdgeCase{"vectorDefaultFillsOnlyAbsentComponents",
                 [](ExtraPrefs&, Prefs& p) { p.SetFloat("v_y", 4.0f); },
                 [](const ExtraPrefs& x, const Prefs&) {
                   // Each component falls back by itself. With v_y = 4 and a default of (8, 9), x
                   // comes from the default and y from the store, giving (8, 4); with no default
                   // the gaps read 0.
                   EXPECT_EQ(x.GetVector2("v", glm::vec2(8, 9)), glm::vec2(8, 4));
                   EXPECT_EQ(x.GetVector3("v"), glm::vec3(0, 4, 0));
                 }},
        EdgeCase{"quaternionWithOnlyYStoredReadsTheWholeDefault",
                 [](ExtraPrefs&, Prefs& p) { p.SetFloat("rot_y", 0.5f); },
                 [](const ExtraPrefs& x, const Prefs&) {
                   // glm::quat takes w first, so this is the identity rotation.
                   glm::quat fallback(1, 0, 0, 0);
                   // Unlike vectors, a quaternion is taken whole. x decides whether it is present,
                   // so with rot_x missing the stored y of 0.5 is ignored and the default is
                   // returned untouched.
                   EXPECT_EQ(x.GetQuaternion("rot", fallback), fallback);
                   // With no default there is nothing to fall back to, so the stored y shows
                   // through and the other three components read 0.
                   EXPECT_EQ(x.GetQuaternion("rot"), glm::quat(0, 0, 0.5f, 0));
                 }},
        EdgeCase{"quaternionWithXStoredReadsZeroForAbsentComponents",
                 [](ExtraPrefs&, Prefs& p) { p.SetFloat("rot_x", 0.25f); },
                 [](const ExtraPrefs& x, const Prefs&) {
                   // Once x is stored the default is out of play: w, y and z read 0 instead of the
                   // default's 1, 3 and 4.
                   EXPECT_EQ(x.GetQuaternion("rot", glm::quat(1, 2, 3, 4)),
                             glm::quat(0, 0.25f, 0, 0));
                 }},
        EdgeCase{"quaternionComponentsInWxyzOrder",
                 [](ExtraPrefs& x, Prefs&) { x.SetQuaternion("q", 0.1f, 0.2f, 0.3f, 0.4f); },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   // The four arguments are taken as w, x, y, z, so the first one, 0.1, must land
                   // under q_w. A swapped order would still round-trip if the getter swapped too,
                   // hence the look at raw keys.
                   EXPECT_EQ(p.GetFloat("q_w"), 0.1f);
                   EXPECT_EQ(p.GetFloat("q_x"), 0.2f);
                   EXPECT_EQ(x.GetQuaternion("q"), glm::quat(0.1f, 0.2f, 0.3f, 0.4f));
                 }},
        EdgeCase{"threeComponentColourWritesNoAlpha",
                 [](ExtraPrefs& x, Prefs&) { x.SetColor("tint", 0.2f, 0.4f, 0.6f); },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_FALSE(p.HasKey("tint_a"));
                   // The missing alpha reads 0 rather than the 1 of the default, so a stored
                   // colour is not topped up from the default as a vector is.
                   EXPECT_EQ(x.GetColor("tint", Color(1)), Color(0.2f, 0.4f, 0.6f, 0.0f));
                   EXPECT_EQ(x.GetColor("absent", Color(1)), Color(1));
                 }},
        EdgeCase{"intArrayOfThreeReadsBackAsThree",
                 [](ExtraPrefs& x, Prefs&) {
                   x.SetIntArray("ids", {4, 5, 6});
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_EQ(x.GetIntArray("ids"), (std::vector<int>{4, 5, 6}));
                   // Elements are stored under the key, an underscore and a zero-based index, so
                   // the third value sits at ids_2.
                   EXPECT_EQ(p.GetInt("ids_2"), 6);
                   EXPECT_TRUE(x.HasKey("ids"));
                 }},
        EdgeCase{"emptyArrayLeavesTheStoredElementsAsTheyWere",
                 [](ExtraPrefs& x, Prefs&) {
                   x.SetIntArray("ids", {4, 5, 6});
                   // Writing an empty array changes nothing, so it cannot be used to clear one;
                   // DeleteKey does that.
                   x.SetIntArray("ids", {});
                 },
                 [](const ExtraPrefs& x, const Prefs&) {
                   EXPECT_EQ(x.GetIntArray("ids"), (std::vector<int>{4, 5, 6}));
                 }},
        EdgeCase{"shorterArrayOverALongerOneReadsBackExactly",
                 [](ExtraPrefs& x, Prefs&) {
                   // A read walks the indexes until one is missing, so a shorter write has to
                   // remove the old element just past its end. If names_1 stayed, the result would
                   // be z, b, c, d instead of z.
                   x.SetStringArray("names", {"a", "b", "c", "d"});
                   x.SetStringArray("names", {"z"});
                   x.SetVector3Array("path", {kA, kB, kC});
                   x.SetVector3Array("path", {kC});
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_EQ(x.GetStringArray("names"), (std::vector<std::string>{"z"}));
                   EXPECT_FALSE(p.HasKey("names_1"));
                   EXPECT_EQ(x.GetVector3Array("path"), (std::vector<glm::vec3>{kC}));
                   EXPECT_FALSE(p.HasKey("path_1_y"));
                 }},
        EdgeCase{"vector3ArrayOfTwoReadsBackAsTheSameTwo",
                 [](ExtraPrefs& x, Prefs&) {
                   x.SetVector3Array("path", {kA, kB});
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_EQ(x.GetVector3Array("path"), (std::vector<glm::vec3>{kA, kB}));
                   // In an array of vectors the index comes before the component: path_1_y is the
                   // y of the second element, kB.
                   EXPECT_EQ(p.GetFloat("path_1_y"), 7.0f);
                   EXPECT_TRUE(x.HasKey("path"));
                 }},
        EdgeCase{"arrayWithElementOneDeletedReadsAsElementZeroAlone",
                 [](ExtraPrefs& x, Prefs& p) {
                   x.SetFloatArray("f", {1.0f, 2.0f, 3.0f});
                   // Leaves f_0 and f_2 with a gap between them. Reading ends at the gap, so the 3
                   // under f_2 stays in the store but is out of the array's reach.
                   p.DeleteKey("f_1");
                 },
                 [](const ExtraPrefs& x, const Prefs&) {
                   EXPECT_EQ(x.GetFloatArray("f"), (std::vector<float>{1.0f}));
                 }},
        EdgeCase{
            "arrayDefaultStandsInOnlyWhenElementZeroIsAbsent",
            [](ExtraPrefs& x, Prefs&) {
              x.SetBoolArray("b", {true, false});
            },
            [](const ExtraPrefs& x, const Prefs&) {
              // The default differs in length from the stored array, so the two cannot be mistaken
              // for each other.
              EXPECT_EQ(x.GetBoolArray("b", {false}), (std::vector<bool>{true, false}));
              EXPECT_EQ(x.GetBoolArray("none", {false, true}), (std::vector<bool>{false, true}));
              EXPECT_TRUE(x.GetColorArray("none").empty());
              EXPECT_EQ(x.GetColorArray("none", {Color(1)}), (std::vector<Color>{Color(1)}));
            }},
        EdgeCase{"colourAndQuaternionArraysUseTheirOwnPresenceKeys",
                 [](ExtraPrefs& x, Prefs&) {
                   x.SetColorArray("c", {Color(0.1f, 0.2f, 0.3f, 0.4f), Color(1)});
                   x.SetQuaternionArray("q", {glm::quat(1, 0, 0, 0)});
                   x.SetVector2Array("v", {glm::vec2(1, 2), glm::vec2(3, 4)});
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   // A colour element has no x component, so its presence has to be found by
                   // another key, its r.
                   EXPECT_TRUE(p.HasKey("c_1_r"));
                   EXPECT_EQ(x.GetColorArray("c").size(), 2u);
                   EXPECT_EQ(x.GetQuaternionArray("q"),
                             (std::vector<glm::quat>{glm::quat(1, 0, 0, 0)}));
                   EXPECT_EQ(x.GetVector2Array("v"),
                             (std::vector<glm::vec2>{glm::vec2(1, 2), glm::vec2(3, 4)}));
                   EXPECT_TRUE(x.HasKey("c"));
                   EXPECT_TRUE(x.HasKey("q"));
                 }},
        EdgeCase{"deleteKeyRemovesEveryStoredKeyOfTheScheme",
                 [](ExtraPrefs& x, Prefs& p) {
                   // Writes every one of these kinds under the same key. They can share it because
                   // their suffixes differ: none, a component, an index, or an index with a
                   // component.
                   x.SetBool("k", true);
                   x.SetQuaternion("k", glm::quat(1, 2, 3, 4));
                   x.SetColor("k", Color(1, 2, 3, 4));
                   x.SetIntArray("k", {1, 2, 3});
                   x.SetVector3Array("k", {kA, kB});
                   x.SetColorArray("k", {Color(1), Color(2)});
                   p.SetInt("kept", 1);
                   p.SetInt("k_9", 9);  // beyond the unbroken run: not part of the array
                   x.DeleteKey("k");
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_FALSE(x.HasKey("k"));
                   // A sample of the suffixes written above, covering each kind. The key is
                   // streamed into the message because the loop would otherwise hide which one
                   // survived.
                   for (const char* key :
                        {"k", "k_x", "k_y", "k_z", "k_w", "k_r", "k_g", "k_b", "k_a", "k_0", "k_2",
                         "k_0_x", "k_1_z", "k_1_r", "k_1_a"}) {
                     EXPECT_FALSE(p.HasKey(key)) << key;
                   }
                   EXPECT_TRUE(p.HasKey("kept"));
                   // k_9 survives because the run ended after k_2. It also does not make the
                   // extended HasKey report k, since element zero is gone.
                   EXPECT_TRUE(p.HasKey("k_9"));
                 }},
        EdgeCase{"deleteAllClearsTheWholeStore",
                 [](ExtraPrefs& x, Prefs& p) {
                   // Stored through the plain store, outside the scheme, to show that DeleteAll
                   // reaches further than DeleteKey, which left the unrelated "kept" alone.
                   p.SetString("PrivacyPolicy", "Agree");
                   x.SetVector2("v", glm::vec2(1, 2));
                   x.DeleteAll();
                 },
                 [](const ExtraPrefs& x, const Prefs& p) {
                   EXPECT_FALSE(p.HasKey("PrivacyPolicy"));
                   EXPECT_FALSE(x.HasKey("v"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TorvaskAssets
