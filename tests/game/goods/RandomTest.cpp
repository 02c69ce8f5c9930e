/*
 * Tests a weighted picker that repeats each item by its weight and then draws from the resulting
 * list, first by comparing the list and then by counting draws.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/goods/ItemType.h"
#include "game/package/Random.h"

namespace {

TEST(WeightedRandom, RepeatsEachItemByItsWeight) {
  TorvaskAssets::Random<char> picker({'A', 'B'}, {3, 1});
  EXPECT_EQ(picker.GetWeightedCollection, (std::vector<char>{'A', 'A', 'A', 'B'}));
  TorvaskAssets::Random<char> extra({'A', 'B', 'C'}, {1, 2});
  EXPECT_EQ(extra.GetWeightedCollection, (std::vector<char>{'A', 'B', 'B'}))
      << "an item without a weight is never drawn";
}

TEST(WeightedRandom, DrawsInProportionToTheWeights) {
  engine::Random rng(7);
  // A weight of 0 puts no copies in the list, so the juice is the only possible draw.
  TorvaskAssets::Random<ItemType> zero({ItemType::Apple_Fruit, ItemType::Apple_Juice}, {0, 2});
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(zero.GetRandom(rng), ItemType::Apple_Juice);

  TorvaskAssets::Random<ItemType> stalls({ItemType::Apple_Fruit, ItemType::Apple_Juice}, {1, 3});
  std::map<ItemType, int> drawn;
  for (int i = 0; i < 4000; ++i)
    ++drawn[stalls.GetRandom(rng)];
  // The expected share is 3 / (1 + 3) = 0.75. The fixed seed keeps the 4000 draws the same in each
  // run.
  EXPECT_NEAR(drawn[ItemType::Apple_Juice] / 4000.0, 0.75, 0.03);
}

}  // namespace
