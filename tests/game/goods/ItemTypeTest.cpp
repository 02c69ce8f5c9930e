// Item kinds as scene values: by name or by number, and nothing else; a number too large for an
// int names no kind (4294967297 would wrap to 1, Cash).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"
#include "game/goods/ItemType.h"

namespace {

// Stands in for the loader: it keeps the last error text for the test and ignores paths, since a
// single value is read with no surrounding object.
struct RecordingContext : engine::FieldReadContext {
  std::string error;
  engine::SceneObject* ResolveObject(std::string_view) override { return nullptr; }
  void Error(std::string_view expected) override { error = expected; }
  void PushPath(std::string_view) override {}
  void PopPath() override {}
};

struct KindCase {
  const char* name;
  const char* json;
  std::optional<ItemType> kind;  // none: refused
};

// The refused numbers are chosen so that a careless conversion would accept them: 8.5 cut to an
// integer is 8, Apple_Fruit, and 18446744073709551617 is 2^64 + 1, too large even for 64 bits.
const KindCase kKinds[] = {
    {"ByName", R"("Apple_Juice")", ItemType::Apple_Juice},
    {"ByNumber", "8", ItemType::Apple_Fruit},
    {"UnknownNumber", "9", std::nullopt},
    {"WrapsToCash", "4294967297", std::nullopt},
    {"FarTooLarge", "18446744073709551617", std::nullopt},
    {"UnknownName", R"("Pear")", std::nullopt},
    {"Fraction", "8.5", std::nullopt},
};

class ItemKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ItemKinds, ReadByNameOrNumberOnly) {
  const KindCase& c = GetParam();
  RecordingContext ctx;
  // No row expects Apple_Jam, so finding it afterwards proves that a refused value wrote nothing,
  // and finding another kind proves that an accepted one did.
  ItemType kind = ItemType::Apple_Jam;
  const bool read = engine::FieldCodec<ItemType>::Read(engine::Json::parse(c.json), kind, ctx);
  EXPECT_EQ(read, c.kind.has_value());
  if (c.kind) {
    EXPECT_EQ(kind, *c.kind);
  } else {
    EXPECT_NE(ctx.error.find("an item kind"), std::string::npos) << ctx.error;
    EXPECT_EQ(kind, ItemType::Apple_Jam) << "left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ItemKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
