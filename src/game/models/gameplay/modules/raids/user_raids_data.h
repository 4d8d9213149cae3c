#pragma once

// The player's raid part of the player's data (UserRaidsData, key "ra" of UserGameData) and its
// records: the raid on the player, the player's own raid, the unread battle report and the
// suggested targets. It is one of the player's normalizables: chests open, attacks come back,
// cooldowns run out, the own raid ends by time and stolen items expire.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

// The raid on the player, while one exists.
struct IncomeRaid final {
  int32_t Id = 0;
  int64_t AttackerId = 0;
  // Damage figures by key; set once the raid is over.
  std::optional<base::Dictionary<int32_t, double>> Damage;
  std::optional<double> StolenItemsPrice;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(IncomeRaid, JF(Id, "i"), JF(AttackerId, "a"), JF(Damage, "d"),
                   JF(StolenItemsPrice, "p"));
};

// The player's own running raid.
struct OutcomeRaid final {
  int32_t Id = 0;
  int64_t DefenderId = 0;  // the raided user
  std::optional<base::Dictionary<int32_t, double>> Damage;
  int32_t StolenItemsPrice = 0;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(OutcomeRaid, JF(Id, "i"), JF(DefenderId, "a"), JF(Damage, "d"),
                   JF(StolenItemsPrice, "p"));
};

// The report of the last raid on the player, until the player reads it.
struct RaidBattleReport final {
  struct StolenItem final {
    InventoryItemTypeId TypeId{};
    int32_t Count = 0;

    int32_t CalcHash() const;

    JSON_RECORD(StolenItem, JF(TypeId, "i"), JF(Count, "c"));
  };
  struct DestroyedObject final {
    SceneObjectTypeId TypeId{};
    int32_t Count = 0;

    int32_t CalcHash() const;

    JSON_RECORD(DestroyedObject, JF(TypeId, "i"), JF(Count, "c"));
  };
  struct DamagedSpawner final {
    SceneObjectTypeId TypeId{};
    bool Destroyed = false;

    int32_t CalcHash() const;

    JSON_RECORD(DamagedSpawner, JF(TypeId, "i"), JF(Destroyed, "d"));
  };

  // A user id like every other: 64-bit, the same JSON number on the wire.
  int64_t AttackerId = 0;
  std::optional<std::vector<StolenItem>> StolenItems;
  std::optional<std::vector<DestroyedObject>> DestroyedObjects;
  std::optional<std::vector<DamagedSpawner>> DamagedSpawners;

  int32_t CalcHash() const;

  JSON_RECORD_DECL(RaidBattleReport, JF(AttackerId, "i"), JF(StolenItems, "s"),
                   JF(DestroyedObjects, "d"), JF(DamagedSpawners, "w"));
};

// The raid targets the server suggests, in three difficulty groups.
struct RaidTargets final {
  enum class Category : int32_t { Skull1 = 0, Skull2 = 1, Skull3 = 2 };

  struct Item final {
    RaidTargets::Category Category = RaidTargets::Category::Skull1;
    std::optional<std::vector<int64_t>> UserIds;

    JSON_RECORD(Item, JF(Category, "c"), JF(UserIds, "i"));
  };

  std::optional<std::vector<Item>> Items;
  base::DateTime WillBeRefreshedAt;  // when the server offers new targets

  JSON_RECORD_DECL(RaidTargets, JF(Items, "i"), JF(WillBeRefreshedAt, "r"));
};

std::string ToString(RaidTargets::Category category);

struct UserRaidsData final : public INormalizable<IGameplayModel> {
  int32_t NextRaidId = 1;   // id of the next outgoing raid
  int32_t NextOrderId = 1;  // id of the next chest-opening order
  std::shared_ptr<RaidStolenItems> StolenItems;
  std::shared_ptr<RaidTargets> Targets;
  std::optional<std::vector<std::shared_ptr<RaidChestOpenOrder>>> Orders;
  // Per target user: until when the player may not raid that user again.
  std::optional<base::Dictionary<int64_t, base::DateTime>> CooldownsByUserId;
  bool Enabled = false;  // the player's PvP is on
  int32_t AttacksLeft = 0;
  std::shared_ptr<IncomeRaid> Income;    // the raid on the player
  std::shared_ptr<OutcomeRaid> Outcome;  // while the player's own raid runs
  std::shared_ptr<RaidBattleReport> Report;
  std::optional<int64_t> LastAttackerId;
  std::optional<base::DateTime> RaidWillBeFinishedAt;
  std::optional<base::DateTime> CanBeAttackedAt;  // the player's protection
  std::optional<base::DateTime> CanBeDisabledAt;  // PvP may not be switched off before
  std::optional<base::DateTime> AttacksLeftWillBeRestoredAt;

  // Takes the server copy's members (records by reference) but the targets, which change only
  // with the whole part; the stolen items merge in place.
  void Update(SpUserWrapper& user, UserRaidsData& other);
  // Every member but the targets.
  int32_t CalcHash() const;

  // The earliest raid event due at or before `time` (among equal times the one found later):
  // chest orders, the attack restore, the cooldowns in map order, the own raid's end while the
  // hero lives, then the first stolen item to expire. Null when none is due.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserRaidsData, JF(NextRaidId, "a"), JF(NextOrderId, "n"), JF(StolenItems, "l"),
                   JF(Targets, "u"), JF(Orders, "p"), JF(CooldownsByUserId, "c"), JF(Enabled, "f"),
                   JF(AttacksLeft, "r"), JF(Income, "i"), JF(Outcome, "o"), JF(Report, "b"),
                   JF(LastAttackerId, "k"), JF(RaidWillBeFinishedAt, "d"), JF(CanBeAttackedAt, "t"),
                   JF(CanBeDisabledAt, "v"), JF(AttacksLeftWillBeRestoredAt, "e"));
};

}  // namespace game
