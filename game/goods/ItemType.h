#pragma once
// The kinds of goods (whose values are also their prices in cash units) and the flight shapes
// of items. Scene fields take either the number or the member name.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/FieldCodec.h"

enum class ItemType : std::int32_t {
  Cash = 1,
  Apple_Fruit = 8,
  Apple_Juice = 10,
  Apple_Jam = 15,
};

enum class TransitionType : std::int32_t {
  FromAbove = 0,
  Pop = 1,
  AToB = 2,
  Jump = 3,
};

// The member name ("Apple_Fruit"), or empty for a value that names no kind.
std::string_view ItemTypeName(ItemType type);
std::optional<ItemType> ItemTypeFromName(std::string_view name);
bool IsItemType(int value);

template <>
struct engine::EnumNames<TransitionType> {
  static constexpr const char* kNames[] = {"FromAbove", "Pop", "AToB", "Jump"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

// Kinds are not consecutive, so they get their own codec; a value that names no kind is an error.
template <>
struct engine::FieldCodec<ItemType> : engine::PlainCopy<ItemType> {
  static bool Read(const Json& j, ItemType& v, FieldReadContext& ctx);
  static Json Write(ItemType v);
};
