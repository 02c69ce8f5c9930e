/*
 * Tests the registry that pools items, sells them and looks up the data of each kind. Items go
 * round a cycle: Provide takes one from the pool or copies the template, Process gives it a kind
 * and a model, and Forsake or a finished Kill returns it. The pool tests check that an item is
 * never in two hands at once and that steady use creates no new objects. The last tests build the
 * registry from scene text instead of the fixture and check how a bad record is reported.
 */
#include <gtest/gtest.h>

#include "GoodsWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace {

class ItemPool : public GoodsWorld {};

TEST_F(ItemPool, ProvideHandsOutTheFirstReturnedItemOrAFreshCopy) {
  Item* a = manager->Provide();
  Item* b = manager->Provide();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "an empty pool makes a fresh copy";
  EXPECT_EQ(a->transform().parent(), &manager->transform());

  // Returning an item resets it: inactive, static, without a model, and at the local origin of its
  // parent.
  manager->Forsake(a);
  manager->Forsake(b);
  EXPECT_EQ(manager->PoolCapacity(), 2);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_TRUE(a->gameObject().isStatic());
  EXPECT_FALSE(a->itemObj);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f));

  // The pool works first in, first out: a was returned before b, so it comes out first.
  EXPECT_EQ(manager->Provide(), a);
  EXPECT_EQ(manager->Provide(), b);
  EXPECT_TRUE(a->gameObject().activeInHierarchy());
  EXPECT_FALSE(a->gameObject().isStatic());
  EXPECT_EQ(manager->PoolCapacity(), 0);
}

TEST_F(ItemPool, AnItemReturnedTwiceIsPooledOnce) {
  Item* a = manager->Provide();
  manager->Forsake(a);
  engine::LogCapture log;
  // The second return is refused with a warning. A second entry would let two later calls to
  // Provide hand the same item to two users.
  manager->Forsake(a);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already in the pool"));
  EXPECT_EQ(manager->PoolCapacity(), 1);
  EXPECT_EQ(manager->Provide(), a);
  EXPECT_NE(manager->Provide(), a);
}

TEST_F(ItemPool, AnItemFetchedOutOfThePoolIsNotHandedOutAgain) {
  Item* a = manager->Provide();
  manager->Forsake(a);
  // A zero duration lands the item at once, without Provide having been called. Fetch itself must
  // take the item off the pool's list, or the next Provide would give it away while it sits in the
  // slot.
  a->Fetch(&world.CreateObject("Slot").transform(), 0, engine::Curve::Linear(),
           TransitionType::AToB);
  EXPECT_NE(manager->Provide(), a) << "it is in use again";
}

struct SaleCase {
  ItemType sold;
  // Number of cash items paid, each worth one unit of cash.
  int cash;
};

class Sale : public GoodsWorld, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(Sale, YieldsAsManyLiveCashItemsAsTheKindIsWorth) {
  Item* good = manager->Provide();
  good->Process(GetParam().sold);
  // Kept to show later that selling neither removes nor replaces the model of the good.
  engine::SceneObject* model = good->itemObj.get();

  // Selling only creates the payment. The good stays with the caller, who still has to send it off
  // or return it.
  std::vector<engine::Ref<Item>> pay = manager->SellItem(good);
  ASSERT_EQ(static_cast<int>(pay.size()), GetParam().cash);
  for (const auto& c : pay) {
    ASSERT_TRUE(c);
    EXPECT_NE(c.get(), good);
    EXPECT_EQ(c->type(), ItemType::Cash);
    EXPECT_TRUE(c->itemObj);
    EXPECT_TRUE(c->gameObject().activeInHierarchy());
    EXPECT_EQ(c->transform().parent(), &manager->transform());
  }
  EXPECT_EQ(good->type(), GetParam().sold) << "the good itself is not touched";
  EXPECT_EQ(good->itemObj.get(), model);
}

INSTANTIATE_TEST_SUITE_P(
    ItemManager, Sale,
    ::testing::Values(SaleCase{ItemType::Apple_Jam, 15}, SaleCase{ItemType::Apple_Juice, 10},
                      SaleCase{ItemType::Apple_Fruit, 8}, SaleCase{ItemType::Cash, 1}),
    [](const auto& info) { return std::string(ItemTypeName(info.param.sold)); });

TEST_F(ItemPool, ProcessMakesTheKindsModelUnderGfxAtItsPivot) {
  Item* item = manager->Provide();
  // The model is a copy placed under gfx, and gfx is raised by the pivot: 0.6 / 2 = 0.3 for
  // Apple_Jam.
  item->Process(ItemType::Apple_Jam);
  ASSERT_TRUE(item->itemObj);
  EXPECT_EQ(item->itemObj->transform().parent(), item->gfx.get());
  EXPECT_EQ(item->itemObj->name(), "Apple_Jam Model");
  EXPECT_FLOAT_EQ(item->gfx->localPosition().y, KindPivot(ItemType::Apple_Jam));

  item->Process(ItemType::Apple_Fruit);
  EXPECT_EQ(item->type(), ItemType::Apple_Fruit);
  // Checked without a step in between, so the old model must leave gfx at once and not at the end
  // of the frame.
  EXPECT_EQ(item->gfx->ChildCount(), 1) << "the old model is gone";
  EXPECT_EQ(item->itemObj->name(), "Apple_Fruit Model");
}

TEST_F(ItemPool, SteadyTransfersCreateNoObjects) {
  engine::Transform* slot = &world.CreateObject("Pocket").transform();
  // One sale from start to end: a juice is provided and sold for 10 cash items, which fly to the
  // slot and are credited, while the juice is discarded without pay. The 0.1 second step outlasts
  // the 0.05 second flights, so everything is back in the pool before the next cycle.
  auto cycle = [&] {
    Item* good = manager->Provide();
    good->Process(ItemType::Apple_Juice);
    for (const auto& cash : manager->SellItem(good)) {
      cash->Fetch(slot, 0.05f, engine::Curve::Linear(), TransitionType::Jump);
      cash->Kill(true);
    }
    good->Fetch(slot, 0.05f, engine::Curve::Linear(), TransitionType::AToB);
    good->Kill(false);
    world.StepSeconds(0.1);
  };
  // The first cycle fills the pool with 1 good and 10 cash items and makes their models; the
  // object count is taken after it, so that later growth means something was not reused.
  cycle();
  const std::size_t objects = world.ObjectCount();
  for (int i = 0; i < 20; ++i)
    cycle();
  EXPECT_EQ(world.ObjectCount(), objects) << "items and models are reused";
  // One warm-up and 20 further cycles, each crediting 10 for the juice: 210 in total.
  EXPECT_EQ(finance->Cash(), 21 * 10);
}

TEST_F(ItemPool, LookupsReadTheKindsRecord) {
  EXPECT_FLOAT_EQ(manager->GetHeight(ItemType::Apple_Juice), KindHeight(ItemType::Apple_Juice));
  EXPECT_FLOAT_EQ(manager->GetPivot(ItemType::Apple_Fruit), KindPivot(ItemType::Apple_Fruit));
  EXPECT_EQ(manager->GetSprite(ItemType::Cash), "CashIcon");
  EXPECT_EQ(manager->GetObject(ItemType::Apple_Jam)->name(), "Apple_Jam Model");
}

TEST_F(ItemPool, AKindWithoutExactlyOneRecordFailsItsLookup) {
  // The fixture adds the records in the order Cash, Apple_Fruit, Apple_Juice, Apple_Jam, so index
  // 1 is the fruit. Afterwards the fruit has no record and Cash has two, and both lookups must
  // fail with an error that gives the count.
  manager->itemData.erase(manager->itemData.begin() + 1);  // Apple_Fruit
  manager->itemData.push_back(manager->itemData.front());  // a second Cash
  engine::LogCapture log;
  EXPECT_EQ(manager->FindData(ItemType::Apple_Fruit), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0 itemData records for Apple_Fruit"));
  EXPECT_EQ(manager->GetObject(ItemType::Cash), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 itemData records for Cash"));

  Item* item = manager->Provide();
  item->Process(ItemType::Apple_Fruit);
  EXPECT_FALSE(item->itemObj) << "no fallback model";
}

// Uses a bare world without the registry of GoodsWorld, so the instance found by these tests can
// only come from the scene text.
class ItemScene : public ::testing::Test {
 protected:
  engine::World world;
};

// The first record names its kind and the second gives it as a number, 15, which is Apple_Jam. The
// second also leaves out template, sprite and bounds, so a partial record has to load.
constexpr const char* kRegistryScene = R"({
  "templates": {
    "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
             "children": [{"id": "gfx", "name": "gfx"}]},
    "Apple": {"name": "Apple"}
  },
  "objects": [
    {"id": "items", "name": "ItemManager", "components": [
      {"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
        {"itemType": "Apple_Fruit", "template": "$Apple", "sprite": "AppleIcon",
         "pivot": 0.2, "topBound": 0.45, "bottomBound": -0.05},
        {"itemType": 15, "pivot": 0.3}
      ]}]}
  ]
})";

TEST_F(ItemScene, TheRegistryAndItsRecordsComeFromSceneData) {
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, kRegistryScene, "goods.json", error))
      << error.ToString();
  ASSERT_NE(ItemManager::instance, nullptr);
  const ItemData* apple = ItemManager::instance->FindData(ItemType::Apple_Fruit);
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->sprite, "AppleIcon");
  // The height comes from the bounds: 0.45 - (-0.05) = 0.5.
  EXPECT_FLOAT_EQ(apple->Height(), 0.5f);
  EXPECT_FLOAT_EQ(ItemManager::instance->GetPivot(ItemType::Apple_Jam), 0.3f);

  Item* item = ItemManager::instance->Provide();
  ASSERT_NE(item, nullptr);
  item->Process(ItemType::Apple_Fruit);
  ASSERT_TRUE(item->itemObj);
  // The gfx reference of the template must be redirected to the child of the copy; otherwise all
  // copies would put their models under the template.
  EXPECT_EQ(item->itemObj->transform().parent(), item->gfx.get()) << "gfx points into the copy";
}

TEST_F(ItemScene, AnUnknownKindIsALoadErrorThatSaysWhere) {
  std::string text = kRegistryScene;
  // Replaces the first "15" in the text, which is the kind of the second record. A change to the
  // scene text must not put another "15" before it.
  text.replace(text.find("15"), 2, "\"Apple_Pie\"");
  engine::SceneError error;
  EXPECT_FALSE(engine::SceneLoader::LoadText(world, text, "goods.json", error));
  // The message has to give the path with the zero-based index of the record, and also name the
  // valid kinds, of which Apple_Jam is one.
  EXPECT_NE(error.ToString().find("itemData[1].itemType"), std::string::npos) << error.ToString();
  EXPECT_NE(error.ToString().find("Apple_Jam"), std::string::npos) << error.ToString();
  EXPECT_EQ(ItemManager::instance, nullptr);
}

}  // namespace
