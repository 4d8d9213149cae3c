#pragma once

// The trader part of a scene object type's row: the packs it sells for tokens and the mock
// items it shows.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct ProductPackType final {
  int32_t TypeId = 0;  // the item type sold
  int32_t Count = 0;
  int32_t Size = 0;
  int32_t Tokens = 0;  // the price in tokens
  std::optional<base::TimeSpan> Duration;

  JSON_RECORD(ProductPackType, JF(TypeId, "i"), JF(Count, "c"), JF(Size, "s"), JF(Tokens, "p"),
              JF(Duration, "x"));
};

struct ProductMockType final {
  int32_t TypeId = 0;  // the item type shown
  int32_t Count = 0;

  JSON_RECORD(ProductMockType, JF(TypeId, "x"), JF(Count, "c"));
};

struct TraderTypeInfo final {
  int32_t MaxPacks = 0;
  int32_t MaxMocks = 0;
  std::vector<ProductPackType> Packs;
  std::vector<ProductMockType> Mocks;

  JSON_RECORD_DECL(TraderTypeInfo, JF(MaxPacks, "s"), JF(MaxMocks, "o"), JF(Packs, "p"),
                   JF(Mocks, "m"));
};

}  // namespace game
