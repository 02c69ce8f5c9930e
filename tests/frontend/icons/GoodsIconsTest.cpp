// The goods list the icon tool works from: read from the game scene's item registry, and bad
// entries refused with where they are, before any of them becomes a file name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontend/icons/GoodsIcons.h"
#include "tests/frontend/GlTestWindow.h"

namespace frontend {
namespace {

// Feeds scene documents to ListGoods and checks what comes back: the goods in registry order, or a
// failure whose text names the place of the fault. Scene wraps the item data so that the
// ItemManager is the second component of the first child of the first object, and the paths
// expected in the error cases follow from that nesting. One test reads the committed game scene
// instead, so it also depends on that asset.
engine::Json Scene(const char* itemData) {
  return engine::Json::parse(std::string(R"({"objects": [{"name": "Root", "children": [
      {"name": "Items", "components": [{"type": "Transform"},
       {"type": "ItemManager", "itemData": )") +
                             itemData + "}]}]}]}");
}

TEST(GoodsIconsTest, TheGameSceneListsEveryGoodWithItsSpriteAndModel) {
  std::ifstream file(tests::SourcePath("assets/scenes/game.json"));
  // Stops before parsing, so an unreadable scene is reported as such and not as a JSON error about
  // empty text.
  ASSERT_TRUE(file) << "the game scene";
  std::stringstream text;
  text << file.rdbuf();
  std::vector<GoodLook> goods;
  std::string error;
  ASSERT_TRUE(ListGoods(engine::Json::parse(text.str()), goods, error)) << error;
  std::vector<std::string> seen;
  for (const GoodLook& g : goods)
    seen.push_back(g.itemType + " " + g.sprite + " " + g.modelTemplate);
  // The whole list is compared in order, so adding, removing or reordering a good in the scene
  // means changing this list too. The model names are expected without the "$" of a template
  // reference.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Cash Cash CashModel", "Apple_Fruit Apple AppleModel",
                                      "Apple_Juice Juice JuiceModel", "Apple_Jam Jam JamModel"}));
}

TEST(GoodsIconsTest, FindsTheRegistryAmongChildren) {
  std::vector<GoodLook> goods;
  std::string error;
  // A slash inside the sprite name is allowed and kept, while "$M" must come back as "M".
  ASSERT_TRUE(ListGoods(Scene(R"([{"itemType": "Cash", "sprite": "ui/Cash", "template": "$M"}])"),
                        goods, error))
      << error;
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].sprite, "ui/Cash");
  EXPECT_EQ(goods[0].modelTemplate, "M");
}

struct BadCase {
  const char* name;
  const char* itemData;  // null: no registry at all
  const char* error;     // a part of the message
};

class GoodsListErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(GoodsListErrors, SayWhatAndWhere) {
  // A null itemData cannot go through Scene, which appends it to a string, so that case gets a
  // document with one empty object.
  engine::Json scene = GetParam().itemData ? Scene(GetParam().itemData)
                                           : engine::Json::parse(R"({"objects": [{}]})");
  std::vector<GoodLook> goods;
  std::string error;
  EXPECT_FALSE(ListGoods(scene, goods, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// NoGoods spells out the full path: object 0, child 0, then component 1 because a Transform
// precedes the registry. SecondEntryBroken puts a valid entry before the bare 7, so the index
// reported must be 1 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, GoodsListErrors,
    ::testing::Values(
        BadCase{"NoRegistry", nullptr, "no ItemManager"},
        BadCase{"NoGoods", "[]", "objects[0].children[0].components[1].itemData"},
        BadCase{"NoKind", R"([{"sprite": "Apple", "template": "$A"}])", "itemData[0].itemType"},
        BadCase{"SpriteLeavingTheFolder",
                R"([{"itemType": "Cash", "sprite": "../../etc/x", "template": "$A"}])",
                "itemData[0].sprite: '../../etc/x'"},
        BadCase{"AbsoluteSprite", R"([{"itemType": "Cash", "sprite": "/tmp/x", "template": "$A"}])",
                "not a plain relative name"},
        BadCase{"NoSprite", R"([{"itemType": "Cash", "template": "$A"}])", "itemData[0].sprite"},
        BadCase{"TemplateNotAReference",
                R"([{"itemType": "Cash", "sprite": "Cash", "template": "A"}])",
                "itemData[0].template"},
        BadCase{"SecondEntryBroken",
                R"([{"itemType": "Cash", "sprite": "Cash", "template": "$A"}, 7])",
                "itemData[1]: expected an object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace frontend
