// Paths of the automation protocol name copies apart: "Name[k]" picks the k-th sibling of that
// name, and every path printed names exactly one object and resolves back to it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/automation/Automation.h"
#include "app/automation/ObjectPaths.h"

using engine::SceneObject;

namespace {

// Two roots called Shop, each with three boxes (copies of one template would look like this),
// every box with a lid, and names that would break a path if printed raw.
class ObjectPaths : public ::testing::Test {
 protected:
  // Fills boxes shop by shop, so box k of shop s is boxes[s * 3 + k]. The counter is created after
  // the three boxes, which makes it child 3 of its shop; other tests rely on both orders.
  void SetUp() override {
    for (int shop = 0; shop < 2; ++shop) {
      SceneObject& s = world.CreateObject("Shop");
      shops.push_back(&s);
      for (int i = 0; i < 3; ++i) {
        SceneObject& box = world.CreateObject("Box", &s.transform());
        box.SetTag("Crate");
        world.CreateObject("Lid", &box.transform());
        boxes.push_back(&box);
      }
      world.CreateObject("Counter", &s.transform());
    }
    SceneObject& odd = world.CreateObject("Odd");
    // The two empty names are siblings that share a name, so they can be told apart by index
    // alone, as in "Odd/[1]".
    for (const char* name : {"Big Crate", "a/b", "Box[1]", "50%", "#7", "", "", "tab\there"})
      world.CreateObject(name, &odd.transform());
  }
  SceneObject* Resolve(const std::string& ref) {
    // Cleared first, so a message shown by a failed check belongs to this call and not to an
    // earlier one.
    error.clear();
    return app::ResolveRef(world, ref, error);
  }
  // Visits a parent before its children, root by root. The lambda sits in a std::function because
  // it calls itself through the captured name.
  void ForEachObject(const std::function<void(SceneObject&)>& fn) {
    std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
      fn(o);
      for (engine::Transform* child : o.transform().children())
        walk(child->gameObject());
    };
    for (SceneObject* root : world.Roots())
      walk(*root);
  }

  engine::World world;
  // Plain pointers into the world: an entry must not be followed once its object has been
  // destroyed.
  std::vector<SceneObject*> shops, boxes;
  std::string error;
};

TEST_F(ObjectPaths, EveryPrintedPathResolvesBackToItsObject) {
  int checked = 0;
  ForEachObject([&](SceneObject& o) {
    const std::string path = app::UniquePath(world, o);
    EXPECT_EQ(Resolve(path), &o) << "'" << o.name() << "' printed as '" << path << "': " << error;
    ++checked;
  });
  // Each shop counts itself, three boxes with a lid each and a counter, 8 in all; two shops, Odd
  // and its 8 children make 25. Without this check a walk that visited too little would still
  // pass.
  EXPECT_EQ(checked, 2 * (1 + 3 * 2 + 1) + 1 + 8);
}

struct PathCase {
  const char* name;
  int shop, box;  // -1: no box (the shop itself)
  const char* path;
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface and
// the cases run on the same tree.
class PrintedPaths : public ObjectPaths, public ::testing::WithParamInterface<PathCase> {};

// Indices appear exactly where a name is shared, and count only siblings of that name.
TEST_P(PrintedPaths, NameSharedSegmentsOnly) {
  const PathCase& c = GetParam();
  // Shop 1 with box 2 gives boxes[5], the last one created.
  SceneObject* o = c.box < 0 ? shops[c.shop] : boxes[c.shop * 3 + c.box];
  EXPECT_EQ(app::UniquePath(world, *o), c.path);
  EXPECT_EQ(Resolve(c.path), o) << error;
}

const PathCase kPrinted[] = {
    {"FirstShop", 0, -1, "Shop[0]"},
    {"SecondShop", 1, -1, "Shop[1]"},
    {"FirstBoxOfFirstShop", 0, 0, "Shop[0]/Box[0]"},
    {"LastBoxOfSecondShop", 1, 2, "Shop[1]/Box[2]"},
};

INSTANTIATE_TEST_SUITE_P(Objects, PrintedPaths, ::testing::ValuesIn(kPrinted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectPaths, UniqueNamesAndEscapedNamesPrintAsExpected) {
  SceneObject* lid = Resolve("Shop[1]/Box[1]/Lid");
  ASSERT_NE(lid, nullptr) << error;
  EXPECT_EQ(app::UniquePath(world, *lid), "Shop[1]/Box[1]/Lid");
  // Index 4 is 1 * 3 + 1: the second box of the second shop.
  EXPECT_EQ(&lid->transform().parent()->gameObject(), boxes[4]);
  // Escapes are decoded after the path is split. Left raw, the slash in "a/b" would start a new
  // segment, the brackets in "Box[1]" would read as an index, and the percent sign would open an
  // escape.
  EXPECT_EQ(Resolve("Odd/Big%20Crate")->name(), "Big Crate");
  EXPECT_EQ(Resolve("Odd/a%2Fb")->name(), "a/b");
  EXPECT_EQ(Resolve("Odd/Box%5B1%5D")->name(), "Box[1]");
  EXPECT_EQ(Resolve("Odd/50%25")->name(), "50%");
  EXPECT_EQ(Resolve("Odd/%237")->name(), "#7");
  EXPECT_EQ(app::UniquePath(world, *Resolve("Odd/[1]")), "Odd/[1]");
  EXPECT_TRUE(Resolve("Odd/[1]")->name().empty());
}

// A segment without an index takes the first match at its level, so "Shop/Box" equals
// "Shop[0]/Box[0]" even though the printed form would carry both indices.
TEST_F(ObjectPaths, APlainNameMeansTheFirstOfThatName) {
  EXPECT_EQ(Resolve("Shop/Box"), boxes[0]);
  EXPECT_EQ(Resolve("Shop/Counter"), &shops[0]->transform().Child(3)->gameObject());
}

// Indices are counted among the siblings present now. With the middle box gone, the former Box[2]
// becomes Box[1], and the last remaining Shop loses its index. A path kept from before a
// destruction may therefore name another object or none.
TEST_F(ObjectPaths, DestroyedSiblingsStopCounting) {
  world.Destroy(boxes[1]);
  world.Step();
  EXPECT_EQ(app::UniquePath(world, *boxes[2]), "Shop[0]/Box[1]");
  EXPECT_EQ(Resolve("Shop[0]/Box[1]"), boxes[2]);
  world.Destroy(shops[1]);
  world.Step();
  EXPECT_EQ(app::UniquePath(world, *shops[0]), "Shop");
}

struct BadPath {
  const char* name;
  const char* ref;
  const char* fragment;
};

class BadPaths : public ObjectPaths, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadPaths, SayWhatDidNotMatchAndWhere) {
  const BadPath& c = GetParam();
  EXPECT_EQ(Resolve(c.ref), nullptr);
  EXPECT_NE(error.find(c.fragment), std::string::npos) << c.ref << " -> " << error;
}

// Three boxes make 2 the last valid index, so Box[3] is the first to fail. 4294967296 is 2^32,
// which would turn into 0 if cut to 32 bits and quietly pick the first box. "50%" ends before its
// two digits, and G is no hex digit.
const BadPath kBadPaths[] = {
    {"IndexPastTheLast", "Shop[0]/Box[3]", "only 3 named 'Box' under 'Shop[0]'"},
    {"RootIndexPastTheLast", "Shop[2]", "only 2 named 'Shop' among the scene roots"},
    {"NoSuchName", "Shop[1]/Crate", "nothing named 'Crate' under 'Shop[1]'"},
    {"NoSuchId", "#ghost", "no object '#ghost'"},
    {"IndexNotANumber", "Shop[0]/Box[one]", "'one' is not a whole number"},
    {"IndexNegative", "Shop[0]/Box[-1]", "'-1' is out of range (0 to 2147483647)"},
    {"IndexBeyondInt", "Shop[0]/Box[4294967296]", "'4294967296' is out of range"},
    {"IndexEmpty", "Shop[]", "'' is not a whole number"},
    {"EmptySegment", "Shop[0]//Box", "empty name"},
    {"TrailingSlash", "Shop[0]/", "empty name"},
    {"UnmatchedClose", "Shop]", "unmatched ']'"},
    {"RawBracketInName", "Box[1]x", "a bracket in a name is written %5B or %5D"},
    {"BadEscape", "Odd/50%", "bad escape"},
    {"BadEscapeDigits", "Odd/%G1", "bad escape"},
};

INSTANTIATE_TEST_SUITE_P(Refs, BadPaths, ::testing::ValuesIn(kBadPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// What `find` and `inspect` print goes through the same naming.
TEST_F(ObjectPaths, FindAndInspectPrintUniquePaths) {
  std::ostringstream out;
  app::Automation automation(world, out);
  // "Crate" is the tag of the boxes, not a name: the same word used as a path segment matches
  // nothing.
  ASSERT_TRUE(automation.Execute("find Crate", 1));
  engine::Json found = engine::Json::parse(out.str());
  ASSERT_EQ(found["objects"].size(), boxes.size());
  // Compares by position, so `find` has to list the boxes in the order they were created.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::string path = found["objects"][i];
    EXPECT_EQ(Resolve(path), boxes[i]) << path << ": " << error;
  }
  // Emptied so that the next parse sees the output of one command.
  out.str("");
  ASSERT_TRUE(automation.Execute("inspect Shop[1]/Box[2]", 2));
  EXPECT_EQ(engine::Json::parse(out.str())["path"], "Shop[1]/Box[2]");
}

}  // namespace
