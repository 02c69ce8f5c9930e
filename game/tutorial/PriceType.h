#pragma once
// Which purchase point of a facility group a tutorial goal watches.
#include <cstdint>

enum class PriceType : std::int32_t { Comissionaire = 0, CashierHirer = 1 };
