#pragma once

// A fixed reward of a static row: goods or reward chests with their counts.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct Reward final {
  // One entry: one of the two ids is set.
  struct Item final {
    int32_t Count = 0;
    std::optional<game::BankItemTypeId> BankItemTypeId;
    std::optional<game::RewardChestTypeId> RewardChestTypeId;

    JSON_RECORD(Item, JF(Count, "c"), JF(BankItemTypeId, "b"), JF(RewardChestTypeId, "r"));
  };

  std::optional<std::vector<std::shared_ptr<Item>>> Items;

  JSON_RECORD(Reward, JF(Items, "i"));
};

}  // namespace game
