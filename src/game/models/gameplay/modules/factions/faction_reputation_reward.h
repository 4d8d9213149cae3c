#pragma once

// One reputation step of a faction's static row: the reputation at which it is reached, the title
// and stars held from it on, and its rewards (the first one is shown).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

// A reward of a step: a bank good or a reward chest.
struct FactionReputationRewardItem {
  int32_t Points = 0;
  int32_t Count = 0;
  std::optional<game::BankItemTypeId> BankItemTypeId;
  std::optional<game::RewardChestTypeId> RewardChestTypeId;

  JSON_RECORD(FactionReputationRewardItem, JF(Points, "p"), JF(Count, "c"), JF(BankItemTypeId, "b"),
              JF(RewardChestTypeId, "r"));
};

struct FactionReputationReward {
  using RewardItem = FactionReputationRewardItem;

  int32_t Points = 0;
  FactionTitle Title{};
  int32_t Stars = 0;  // the step that opens a title has 1
  std::optional<std::vector<std::shared_ptr<RewardItem>>> Items;

  JSON_RECORD(FactionReputationReward, JF(Points, "p"), JF(Title, "f"), JF(Stars, "s"),
              JF(Items, "i"));
};

}  // namespace game
