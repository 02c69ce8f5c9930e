/*
 * Maps item kinds to names and back through one table, which also settles which numbers count as
 * kinds. The scene codec builds on it: Read accepts a kind's number or its name, and Write prefers
 * the name.
 */
#include "game/goods/ItemType.h"

#include <array>
#include <utility>

#include "engine/core/FieldCodecNumbers.h"

namespace {

constexpr std::array<std::pair<ItemType, std::string_view>, 4> kKinds{{
    {ItemType::Cash, "Cash"},
    {ItemType::Apple_Fruit, "Apple_Fruit"},
    {ItemType::Apple_Juice, "Apple_Juice"},
    {ItemType::Apple_Jam, "Apple_Jam"},
}};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
  for (const auto& [kind, name] : kKinds) {
    if (kind == type) return name;
  }
  return {};
}

std::optional<ItemType> ItemTypeFromName(std::string_view name) {
  for (const auto& [kind, kindName] : kKinds) {
    if (kindName == name) return kind;
  }
  return std::nullopt;
}

// The enum has a fixed underlying type, so casting an arbitrary int is well defined; 9, for
// example, finds no name and is refused.
bool IsItemType(int value) {
  return !ItemTypeName(static_cast<ItemType>(value)).empty();
}

namespace engine {

bool FieldCodec<ItemType>::Read(const Json& j, ItemType& v, FieldReadContext& ctx) {
  const char* expected = "an item kind (Cash, Apple_Fruit, Apple_Juice, Apple_Jam or 1, 8, 10, 15)";
  int number = 0;  // a number that does not fit an int is no kind (it must not wrap)
  if (j.is_number_integer() && engine::detail::IntegerFits(j, number) && IsItemType(number)) {
    v = static_cast<ItemType>(number);
    return true;
  }
  if (j.is_string()) {
    if (auto kind = ItemTypeFromName(j.get<std::string>())) {
      v = *kind;
      return true;
    }
  }
  // Both failed forms end here with v unchanged, so the caller keeps the value it had.
  ctx.Error(expected);
  return false;
}

Json FieldCodec<ItemType>::Write(ItemType v) {
  std::string_view name = ItemTypeName(v);
  // A value without a name is written as its bare number, which Read would refuse.
  if (name.empty()) return static_cast<int>(v);
  return std::string(name);
}

}  // namespace engine
