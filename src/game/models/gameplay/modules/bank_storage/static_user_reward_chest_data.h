#pragma once

// The reward chests section of the static data (key "ru"): the chest types the server rolls from,
// with a lookup by id built by Cache(); and the server's rolls of an opened chest.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct RewardChestItemInfo final {
  BankItemTypeId TypeId{};
  std::optional<RewardChestTypeId> ChestTypeId;  // set for an entry that is a chest
  int32_t Count = 0;

  JSON_RECORD(RewardChestItemInfo, JF(TypeId, "i"), JF(ChestTypeId, "e"), JF(Count, "c"));
};

// What the server rolls RollsCount times from.
struct RewardChestPackageInfo final {
  int32_t RollsCount = 0;
  std::optional<std::vector<std::shared_ptr<RewardChestItemInfo>>> Items;

  JSON_RECORD(RewardChestPackageInfo, JF(RollsCount, "r"), JF(Items, "c"));
};

struct RewardChestType final {
  RewardChestTypeId Id{};
  std::optional<std::vector<std::shared_ptr<RewardChestPackageInfo>>> Packages;
  bool IsStatic = false;  // the content is fixed: screens show the packages' contents
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;

  // A new closed chest of the type, with Id 0: the bank storage numbers it when it is added.
  std::shared_ptr<RewardChest> AsNewChest() const;

  JSON_RECORD(RewardChestType, JF(Id, "i"), JF(Packages, "r"), JF(IsStatic, "s"), JF(Name, "n"),
              JF(Description, "d"));
};

// One roll of an opened chest.
struct RewardChestRollInfo final {
  BankItemTypeId Item{};
  int32_t Count = 0;

  JSON_RECORD(RewardChestRollInfo, JF(Item, "i"), JF(Count, "c"));
};

// The server's rolls of one opened chest, in the server's order.
struct OpenedRewardChest final {
  std::optional<std::vector<std::shared_ptr<RewardChestRollInfo>>> Rolls;

  // The rolls grouped by good in first-occurrence order, each group's counts summed in 64 bits.
  std::vector<std::pair<BankItemTypeId, int64_t>> SummedRolls() const;
  // One stored good per rolled good, in first-occurrence order, with the summed count; entry ids
  // 0, no coefficient. A sum outside an int refuses the whole chest (ThrowPrizeCountOutOfRange).
  std::vector<BankItem> AsBankItems() const;
  // The summed rolls as a prize with Items only (empty without rolls); refused as AsBankItems.
  Prize AsPrize() const;

  JSON_RECORD(OpenedRewardChest, JF(Rolls, "r"));
};

struct StaticUserRewardChestData final {
  std::optional<std::vector<std::shared_ptr<RewardChestType>>> Types;

  // Builds the lookup by id; two rows of one id fail with ArgumentException, leaving the lookup
  // empty.
  void Cache();
  // The row of the id, or null; valid once Cache() ran.
  std::shared_ptr<const RewardChestType> Find(RewardChestTypeId id) const;
  // As Find, or LogicException (code 0) "Couldn't find {0} reward chest in static data." with the
  // id's name.
  std::shared_ptr<const RewardChestType> Get(RewardChestTypeId id) const;

  JSON_RECORD_DECL(StaticUserRewardChestData, JF(Types, "i"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const RewardChestType>> _types;  // by id
};

struct RewardChestTypeIdExtensions final {
  RewardChestTypeIdExtensions() = delete;

  // StaticUserRewardChestData::Get on the current static data: LogicException (code 0) "Couldn't
  // find {0} reward chest in static data." when the row, or the whole section, is missing.
  static std::shared_ptr<const RewardChestType> AsType(RewardChestTypeId id,
                                                       const IStaticDataService& staticData);
};

}  // namespace game
