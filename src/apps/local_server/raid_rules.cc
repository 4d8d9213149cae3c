/*
 * Applies the rules of raiding to a player's state: attacking a neighbour's camp, switching PvP on
 * and off, buying back stolen items and opening won chests over time. Requests enter through
 * ApplyRaidCommand, or through RaidUser for the attack, which also needs neighbours, camps and
 * alliances; a broken rule throws a RuleFault before the state is changed. Passing time is settled
 * separately by AdvanceRaids, CompleteChestOrders and FinishRaid, each acting on what is due at
 * the time it is given. Commands test stored counts and cooldowns as they stand, so these steps
 * have to run first for a command to see current values. Chest orders refer to items by container,
 * storage and slot ids rather than by pointer.
 */
#include "apps/local_server/raid_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// The code of raid faults that have none of their own; a missing object and a player who is inside
// a scene have separate codes.
constexpr int32_t kRaidRuleCode = 0;
constexpr int32_t kNewPlayerAttacks = 3;
constexpr int32_t kLostLogs = 3;
// The product is computed as int before it widens. One day, 86,400,000, fits, but 25 days written
// the same way would overflow.
constexpr int64_t kRaidDayMs = 24 * 60 * 60 * 1000;

struct StaticRaidsText {
  std::optional<RaidRows> Raids;
  JSON_RECORD(StaticRaidsText, JF(Raids, "ra"));
};

struct TableInput {
  int32_t TableId = 0;
  JSON_RECORD(TableInput, JF(TableId, "i"));
};

struct OrderInput {
  int32_t OrderId = 0;
  JSON_RECORD(OrderInput, JF(OrderId, "i"));
};

struct RedeemInput {
  int32_t Id = 0;
  int32_t Count = 0;
  JSON_RECORD(RedeemInput, JF(Id, "i"), JF(Count, "c"));
};

// The static rows give durations in ticks while the state keeps times in ms, so durations read
// from the rows pass through here. A rest below one ms is dropped.
int64_t MillisecondsOf(int64_t ticks) { return ticks / base::TicksPerMillisecond; }

// The bank good that stores items of the inventory type.
const BankGoodRow* BankGoodOf(int32_t itemTypeId) {
  // Null when no bank good stores the type; Redeem then refuses, because the item would have
  // nowhere to go.
  for (const BankGoodRow& good : Rows().Bank.Items) {
    if (good.InventoryData && good.InventoryData->ItemTypeId == itemTypeId) return &good;
  }
  return nullptr;
}

// One item's price: the recycling value at the entry's durability, rounded half away from zero.
double UnitPrice(const StolenItemEntry& entry) {
  // A recycling value of 15 at durability 0.5 is 7.5 and rounds to 8; an entry without a
  // coefficient costs the full 15. A type without a recycling value costs 0, and a negative result
  // is raised to 0.
  const ItemTypeRow* type = Rows().Inventory.Item(entry.TypeId);
  const double value = type && type->Recycling ? type->Recycling->SoftCurrency : 0;
  return std::max(0.0, std::round(value * entry.DurabilityCoefficient.value_or(1)));
}

constexpr int32_t kRaidObjectNotFound = 171;
constexpr int32_t kCampTableType = 50030;
constexpr int32_t kRaidedFloorType = 200002;
constexpr int32_t kCampSceneType = 700;
constexpr int64_t kRaidMinuteMs = 60 * 1000;

// The first slot of `slotType` in a storage of `storageTypeId`; none when it has none.
std::optional<int32_t> FirstSlotOf(int32_t storageTypeId, int32_t slotType) {
  const StorageTypeRow* type = Rows().Inventory.Storage(storageTypeId);
  if (!type) return std::nullopt;
  for (const SlotRangeRow& range : type->Slots) {
    // Ranges are half open, so one with equal Start and End holds no slot and is skipped.
    if (range.Type == slotType && range.Start < range.End) return range.Start;
  }
  return std::nullopt;
}

// The reference leads into the order list and lasts only until the list changes. BoostChestOpen
// edits the order through it; StopChestOpen copies the order because it removes it.
ChestOpenOrderRecord& RequiredOrder(RaidsSection& raids, int32_t id) {
  if (raids.Orders) {
    for (ChestOpenOrderRecord& order : *raids.Orders) {
      if (order.Id == id) return order;
    }
  }
  throw RuleFault(kRaidRuleCode, "Couldn't find order with [ " + std::to_string(id) + " ] id.");
}

void RemoveOrder(RaidsSection& raids, int32_t id) {
  if (!raids.Orders) return;
  std::erase_if(*raids.Orders, [id](const ChestOpenOrderRecord& order) { return order.Id == id; });
}

ItemStorage* StorageAt(PlayerState& state, int32_t containerId, int32_t storageId) {
  ItemContainer* container = FindContainer(state, containerId);
  return container ? container->Find(storageId) : nullptr;
}

// Starts a timed order for the chest lying in the open slot of a table in the current scene. The
// chest stays in that slot while the order runs; CompleteChestOrders takes it out later.
void StartChestOpen(PlayerState& state, int64_t accountId, const RawJson& input, int64_t now) {
  const int32_t tableId = ReadRuleInput<TableInput>(input).TableId;
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kRaidRuleCode, "Current scene was not found.");
  const SceneObject* table = scene->Find(tableId);
  if (!table) {
    throw RuleFault(kRaidObjectNotFound,
                    "Object with '" + std::to_string(tableId) + "' was not found.");
  }
  const ObjectTypeRow* row = Rows().Object(table->TypeId);
  if (!row || !row->ThiefsTable || !table->Storage) {
    throw RuleFault(kRaidRuleCode, "Couldn't start opening: expected [ " + std::to_string(tableId) +
                                       " ] to be [ ThiefsTable ], but got [ " +
                                       ObjectTypeName(table->TypeId) + " ].");
  }
  ItemStorage* storage = scene->Inventory.Find(table->Storage->StorageId);
  // A missing storage or slot leads to a null chest, so one test covers all three cases, and past
  // it both `storage` and `slot` are known to be set.
  const std::optional<int32_t> slot =
      storage ? FirstSlotOf(storage->TypeId, slot_types::kPvpChestOpen) : std::nullopt;
  const Item* chest = slot ? storage->At(*slot) : nullptr;
  if (!chest) {
    throw RuleFault(kRaidRuleCode,
                    "Couldn't start opening: didn't find chest in PvpChestOpen in [ " +
                        std::to_string(tableId) + " ] table.");
  }
  // A chest whose expiry equals `now` counts as expired already. One without a PvpChest part has
  // no expiry to check.
  if (chest->PvpChest && chest->PvpChest->WillExpireAt <= now) {
    throw RuleFault(kRaidRuleCode, "Couldn't start opening: chest was expired at [ " +
                                       std::to_string(chest->PvpChest->WillExpireAt) +
                                       " ] while now is [ " + std::to_string(now) + " ].");
  }
  RaidsSection& raids = state.Raids;
  // One order at a time for the whole player, not one for each table.
  if (raids.Orders && !raids.Orders->empty()) {
    throw RuleFault(kRaidRuleCode, "Couldn't start opening: Another chest is already opening.");
  }
  const ItemTypeRow* chestType = Rows().Inventory.Item(chest->TypeId);
  // A speed bonus of 0.5 gives a divisor of 1.5, so a 60 minute chest takes 40 minutes, 2,400,000
  // ms. A bonus of -1 or lower would divide by zero or turn time negative, so the divisor falls
  // back to 1; the negated test catches NaN as well.
  double divisor = row->ThiefsTable->SpeedBonusCoef + 1;
  if (!(divisor > 0)) divisor = 1;
  // A chest type without opening data takes 0 minutes, so its order is due at `now`.
  const double minutes =
      (chestType && chestType->PvpChest ? chestType->PvpChest->OpenTimeMinutes : 0) / divisor;
  ChestOpenOrderRecord order;
  order.Id = raids.NextOrderId++;
  order.TableId = tableId;
  order.StartedAt = now;
  order.WillBeCompletedAt = now + static_cast<int64_t>(std::round(minutes * kRaidMinuteMs));
  // Both routes name the table's own storage: the chest leaves the open slot and its goods go to
  // the regular slots beside it.
  order.OpeningChestRoute = SlotRouteRecord{scene->Inventory.Id, storage->Id, *slot};
  order.TargetStorageRoute = StorageRouteRecord{scene->Inventory.Id, storage->Id};
  if (!raids.Orders) raids.Orders.emplace();
  raids.Orders->push_back(order);
}

void StopChestOpen(PlayerState& state, const RawJson& input) {
  // A copy, because the route and the id are still read while the order is being removed from the
  // list.
  const ChestOpenOrderRecord order =
      RequiredOrder(state.Raids, ReadRuleInput<OrderInput>(input).OrderId);
  const SlotRouteRecord& route = order.OpeningChestRoute;
  // Stopping gives up the chest: the item taken from the slot is not put anywhere else. If the
  // container or storage is gone, only the order is removed.
  if (ItemStorage* storage = StorageAt(state, route.ContainerId, route.StorageId)) {
    storage->Take(route.Index);
  }
  RemoveOrder(state.Raids, order.Id);
}

std::string BoostChestOpen(PlayerState& state, const RawJson& input, int64_t now) {
  ChestOpenOrderRecord& order =
      RequiredOrder(state.Raids, ReadRuleInput<OrderInput>(input).OrderId);
  // An order due exactly now counts as completed, matching CompleteChestOrders, so there is
  // nothing left to pay for.
  if (order.WillBeCompletedAt <= now) {
    throw RuleFault(kRaidRuleCode, "Couldn't boost [ " + std::to_string(order.Id) +
                                       " ] order: it's already completed.");
  }
  const RaidRows* rows = RaidRowsOf();
  const double minutesLeft = static_cast<double>(order.WillBeCompletedAt - now) / kRaidMinuteMs;
  PriceRow price;
  // The total is rounded up, not the minutes: 150,000 ms left is 2.5 minutes, which costs 3
  // crystals at 1 a minute and 5 at 2 a minute.
  price.Crystals = std::ceil(minutesLeft * (rows ? rows->BoostCrystalsPerMinute : 0));
  // Charged before the order changes, so a fault thrown by the charge leaves the completion time
  // as it was.
  Charge(state.Account, price);
  // Only makes the order due; the chest is opened by the next CompleteChestOrders at this time or
  // later.
  order.WillBeCompletedAt = now;
  return R"({"p":)" + json::ToJsonStr(price) + "}";
}

// Puts the chest's goods into the first empty regular slots of `storage`, in list order.
void PutGoods(const PvpChestPart& chest, ItemStorage& storage) {
  const StorageTypeRow* type = Rows().Inventory.Storage(storage.TypeId);
  if (!type) return;
  // Counts through the goods across all the regular ranges, so filling goes on in the next range
  // where the last one ended. Goods still left when the slots run out are not placed.
  size_t next = 0;
  for (const SlotRangeRow& range : type->Slots) {
    if (range.Type != slot_types::kRegular) continue;
    for (int32_t index = range.Start; index < range.End && next < chest.Items.size(); ++index) {
      if (storage.At(index)) continue;
      const StolenGood& good = chest.Items[next++];
      const ItemTypeRow* goodType = Rows().Inventory.Item(good.TypeId);
      // An unknown type is passed over: its good is already counted as used and this slot stays
      // empty.
      if (!goodType) continue;
      Item item = goodType->New(good.Count);
      if (item.Equipment && item.Equipment->Durability && good.DurabilityCoef) {
        // Scales the durability the new item starts with: 80 at a coefficient of 0.25 becomes 20.
        item.Equipment->Durability =
            static_cast<int32_t>(std::round(*item.Equipment->Durability * *good.DurabilityCoef));
      }
      storage.Add(index, std::move(item));
    }
  }
}

struct RaidUserInput {
  int64_t TargetUserId = 0;
  JSON_RECORD(RaidUserInput, JF(TargetUserId, "i"));
};

constexpr int32_t kOutOfSceneCode = 154;

// The refresh time covers the whole limit, so one attack takes its share: 24 hours for 3 attacks
// is 480 minutes, 28,800,000 ms. Callers check that AttacksLimit is above 0 before calling, as it
// is the divisor.
int64_t RestoreIntervalMs(const RaidRows& rows) {
  const double minutes = static_cast<double>(MillisecondsOf(rows.AttacksLeftRefreshTime)) /
                         kRaidMinuteMs / rows.AttacksLimit;
  return static_cast<int64_t>(std::round(minutes * kRaidMinuteMs));
}

// Both players must be members of the same alliance; an invited player who has not joined does not
// count, so an open invitation does not prevent a raid.
bool AreAllianceMates(const std::vector<AllianceRecord>& alliances, int64_t one, int64_t other) {
  for (const AllianceRecord& alliance : alliances) {
    bool hasOne = false;
    bool hasOther = false;
    for (const AllianceMemberRecord& member : alliance.Data.MembershipData.Members) {
      if (member.Rank == alliance_ranks::kInvited) continue;
      hasOne |= member.UserId == one;
      hasOther |= member.UserId == other;
    }
    if (hasOne && hasOther) return true;
  }
  return false;
}

// The order of the checks decides which fault is reported when several apply. Passing them
// guarantees RaidUser a target, an OutScene to leave from, no running raid and no PvP scene that
// would be overwritten.
void EnsureCanRaid(const PlayerState& state, int64_t accountId, const Neighbour* target,
                   int64_t targetId, const std::vector<AllianceRecord>& alliances,
                   const RaidRows& rows, int64_t now) {
  if (!target) {
    throw RuleFault(kRaidRuleCode,
                    "Couldn't find user note for [ " + std::to_string(targetId) + " ] id.");
  }
  const RaidsSection& raids = state.Raids;
  if (raids.Outcome) {
    throw RuleFault(kRaidRuleCode, "Expected that has no outcome raid, but got: \"" +
                                       json::ToJsonStr(*raids.Outcome) + "\".");
  }
  // The mere presence of a cooldown refuses the raid; its end is not compared with `now`.
  // RestoreAttacks removes the ended ones and has to run first.
  if (raids.CooldownsByUserId) {
    if (auto cooldown = raids.CooldownsByUserId->find(targetId);
        cooldown != raids.CooldownsByUserId->end()) {
      throw RuleFault(kRaidRuleCode, "Expected that has no cooldown for [ " +
                                         std::to_string(targetId) + " ] user, but got: \"" +
                                         std::to_string(cooldown->second) + "\".");
    }
  }
  if (raids.AttacksLeft <= 0) {
    throw RuleFault(kRaidRuleCode, "Couldn't raid: user has no attacks left.");
  }
  if (state.Scenes.Pvp) {
    throw RuleFault(kRaidRuleCode, "Expected no PvP scene but got scene with [ " +
                                       std::to_string(state.Scenes.Pvp->Id) + " ] id.");
  }
  if (!state.Map.OutScene) throw RuleFault(kOutOfSceneCode, "The user must be out of scene.");
  if (AreAllianceMates(alliances, accountId, targetId)) {
    throw RuleFault(kRaidRuleCode, "Couldn't raid user: it's alliance mate.");
  }
  const NeighbourNote& note = target->Note;
  if (!note.IsPvpEnabled)
    throw RuleFault(kRaidRuleCode, "Couldn't raid user: PvP-mode is disabled.");
  if (!note.HasThiefsTable) {
    throw RuleFault(kRaidRuleCode, "Couldn't raid user: there is no ThiefsTable built.");
  }
  // A level equal to the protection level may be raided; only lower ones are protected.
  if (note.Level < rows.NoviceProtectionLevel) {
    throw RuleFault(kRaidRuleCode, "Couldn't raid user: his level is [ " +
                                       std::to_string(note.Level) + " ] while min. — [ " +
                                       std::to_string(rows.NoviceProtectionLevel) + " ].");
  }
  if (note.CanBeAttackedAt && *note.CanBeAttackedAt > now) {
    throw RuleFault(kRaidRuleCode, "Couldn't raid user: he can be attacked after [ " +
                                       std::to_string(*note.CanBeAttackedAt) + " ].");
  }
}

// Switching PvP on by command clears any earliest switch-off time, so it can be switched off again
// at once. RaidUser, in contrast, sets such a time.
void EnablePvp(RaidsSection& raids) {
  if (raids.Enabled) {
    throw RuleFault(kRaidRuleCode, "Expected that pvp is disabled, but it's enabled.");
  }
  raids.Enabled = true;
  raids.CanBeDisabledAt.reset();
}

void DisablePvp(RaidsSection& raids, int64_t now) {
  if (!raids.Enabled) {
    throw RuleFault(kRaidRuleCode, "Expected that pvp is enabled, but it's disabled.");
  }
  if (raids.CanBeDisabledAt && *raids.CanBeDisabledAt > now) {
    throw RuleFault(kRaidRuleCode, "Couldn't disable PvP before [ " +
                                       std::to_string(*raids.CanBeDisabledAt) + " ], now [ " +
                                       std::to_string(now) + " ].");
  }
  raids.Enabled = false;
}

void Redeem(PlayerState& state, const RawJson& input) {
  const RedeemInput asked = ReadRuleInput<RedeemInput>(input);
  std::vector<StolenItemEntry>* all = state.Raids.StolenItems && state.Raids.StolenItems->All
                                          ? &*state.Raids.StolenItems->All
                                          : nullptr;
  // Without a list the iterator is a default one that must not be compared; the test below looks
  // at `all` first for that reason.
  auto entry = all ? std::find_if(all->begin(), all->end(),
                                  [&](const StolenItemEntry& e) { return e.Id == asked.Id; })
                   : std::vector<StolenItemEntry>::iterator();
  if (!all || entry == all->end()) {
    throw RuleFault(kRaidRuleCode,
                    "Couldn't find stolen item with [ " + std::to_string(asked.Id) + " ] id.");
  }
  // Part of an entry may be bought back: 2 of 3 logs leaves 1, and asking for 0 or for 4 is
  // refused.
  if (asked.Count <= 0 || asked.Count > entry->Count) {
    throw RuleFault(kRaidRuleCode, "Couldn't redeem [ " + std::to_string(asked.Id) +
                                       " ] stolen item: asked [ " + std::to_string(asked.Count) +
                                       " ] but there are only [ " + std::to_string(entry->Count) +
                                       " ].");
  }
  const BankGoodRow* good = BankGoodOf(entry->TypeId);
  if (!good) {
    throw RuleFault(kRaidRuleCode, "Couldn't redeem [ " + std::to_string(asked.Id) +
                                       " ] stolen item: no bank good stores its type.");
  }
  PriceRow price;
  // The unit price is rounded before it is multiplied, so 3 items at 7.5 cost 3 times 8, 24. The
  // total is capped at 2,147,483,647, the largest int32_t.
  price.SoftCurrency = std::min(UnitPrice(*entry) * asked.Count,
                                static_cast<double>(std::numeric_limits<int32_t>::max()));
  // Comes after all the checks, so a refused request costs nothing. The entry is still read by the
  // bank step and reduced after it, and is erased last because that invalidates the iterator.
  Charge(state.Account, price);
  state.Bank.Add(good->Id, asked.Count, entry->DurabilityCoefficient);
  entry->Count -= asked.Count;
  if (entry->Count == 0) all->erase(entry);
}

}  // namespace

// Parsed once, on the first call. Null when the static data has no raid section: RaidUser then
// refuses, while the timed rules count the missing durations as 0.
const RaidRows* RaidRowsOf() {
  static const std::optional<RaidRows> rows = [] {
    std::optional<StaticRaidsText> text = json::FromJsonStr<StaticRaidsText>(StaticDataText());
    return text ? text->Raids : std::nullopt;
  }();
  return rows ? &*rows : nullptr;
}

// No restore time is set here, so the starting attacks stay as they are until the first raid
// starts the clock.
RaidsSection NewRaids(int64_t signInTime) {
  RaidsSection raids;
  raids.AttacksLeft = kNewPlayerAttacks;
  // Ash raided the camp before the first sign-in: four stones taken, a wooden floor destroyed.
  raids.Report = RawJson{R"({"i":9001,"s":[{"i":6,"c":4}],"d":[{"i":)" +
                         std::to_string(kRaidedFloorType) + R"(,"c":1}],"w":[]})"};
  raids.LastAttackerId = 9001;
  // Birch (level 2), Ash (3) and Cedar (4) of the world map, easiest first.
  raids.Targets =
      RawJson{R"({"i":[{"c":0,"i":[9002]},{"c":1,"i":[9001]},{"c":2,"i":[9003]}],"r":)" +
              std::to_string(signInTime + kRaidDayMs) + "}"};
  const RaidRows* rows = RaidRowsOf();
  StolenItemEntry logs;
  logs.Id = 1;
  logs.TypeId = item_types::kPineLog;
  logs.Count = kLostLogs;
  // Without static rows the entry expires at sign-in itself, and AdvanceRaids drops it at its
  // first run from then on.
  logs.WillBeExpiredAt = signInTime + (rows ? MillisecondsOf(rows->StolenItemsExpireTime) : 0);
  // The next id is 2 because the logs already hold id 1; RecordStolenItem continues from there.
  raids.StolenItems = StolenItemsRecord{2, std::vector<StolenItemEntry>{logs}};
  return raids;
}

void AdvanceRaids(RaidsSection& raids, int64_t time) {
  RestoreAttacks(raids, time);
  // Stolen items may be absent altogether or present without a list; in either case nothing can
  // expire.
  if (!raids.StolenItems || !raids.StolenItems->All) return;
  std::erase_if(*raids.StolenItems->All,
                [time](const StolenItemEntry& entry) { return entry.WillBeExpiredAt <= time; });
}

void CompleteChestOrders(PlayerState& state, int64_t time) {
  if (!state.Raids.Orders) return;
  // Walks a copy, because RemoveOrder erases from the list itself while the loop runs.
  const std::vector<ChestOpenOrderRecord> orders = *state.Raids.Orders;
  for (const ChestOpenOrderRecord& order : orders) {
    if (order.WillBeCompletedAt > time) continue;
    const SlotRouteRecord& from = order.OpeningChestRoute;
    ItemStorage* storage = StorageAt(state, from.ContainerId, from.StorageId);
    // Taken out before the goods are put in, and kept as a local item so its contents outlive the
    // slot.
    std::optional<Item> chest = storage ? storage->Take(from.Index) : std::nullopt;
    const StorageRouteRecord& to = order.TargetStorageRoute;
    ItemStorage* target = StorageAt(state, to.ContainerId, to.StorageId);
    if (chest && chest->PvpChest && target) PutGoods(*chest->PvpChest, *target);
    // Runs even when the chest or the storage has gone, since an order left behind would block
    // StartChestOpen from then on.
    RemoveOrder(state.Raids, order.Id);
  }
}

void RestoreAttacks(RaidsSection& raids, int64_t time) {
  if (raids.CooldownsByUserId) {
    // The ids are collected first because removing from the dictionary while walking it would
    // disturb the iteration.
    std::vector<int64_t> ended;
    for (const auto& [userId, until] : *raids.CooldownsByUserId) {
      if (until <= time) ended.push_back(userId);
    }
    for (int64_t userId : ended) raids.CooldownsByUserId->Remove(userId);
  }
  const RaidRows* rows = RaidRowsOf();
  if (!raids.AttacksLeftWillBeRestoredAt) return;
  // With no rows or no attack limit there is no interval to compute, so the clock is stopped
  // rather than divided by zero.
  if (!rows || rows->AttacksLimit <= 0) {
    raids.AttacksLeftWillBeRestoredAt.reset();
    return;
  }
  // At least 1 ms, because with an interval of 0 the due time would not move and the loop below
  // could run on without end.
  const int64_t interval = std::max<int64_t>(1, RestoreIntervalMs(*rows));
  // Catches up on all the intervals passed since the last call. With a limit of 3, none left, an
  // interval of 28,800,000 and 30,000,000 ms passed since the due time, it restores 2 attacks and
  // sets the next due time 27,600,000 ms ahead.
  while (raids.AttacksLeftWillBeRestoredAt && *raids.AttacksLeftWillBeRestoredAt <= time) {
    raids.AttacksLeft = std::min(raids.AttacksLeft + 1, rows->AttacksLimit);
    if (raids.AttacksLeft < rows->AttacksLimit) {
      *raids.AttacksLeftWillBeRestoredAt += interval;
    } else {
      // At the limit the clock stops; the next raid starts it afresh.
      raids.AttacksLeftWillBeRestoredAt.reset();
    }
  }
}

bool IsPvpScene(const PlayerState& state, int32_t sceneId) {
  return state.Scenes.Pvp && state.Scenes.Pvp->Id == sceneId;
}

// Closes the running raid: sets the cooldown on the defender, discards the camp copy and brings
// the raider home if need be.
void FinishRaid(PlayerState& state, int64_t accountId, int64_t time) {
  RaidsSection& raids = state.Raids;
  // Without an outcome there is no defender to set a cooldown for, so only the finish time is
  // cleared and a PvP scene, if there is one, stays.
  if (!raids.Outcome) {
    raids.RaidWillBeFinishedAt.reset();
    return;
  }
  const RaidRows* rows = RaidRowsOf();
  if (!raids.CooldownsByUserId) raids.CooldownsByUserId.emplace();
  // Must come before the outcome is reset, since the defender's id is read from it.
  raids.CooldownsByUserId->Set(raids.Outcome->DefenderId,
                               time + (rows ? MillisecondsOf(rows->PerUserTimeout) : 0));
  raids.Outcome.reset();
  raids.RaidWillBeFinishedAt.reset();
  if (!state.Scenes.Pvp) return;
  const int32_t pvpId = state.Scenes.Pvp->Id;
  MapSection& map = state.Map;
  // The player may be inside the camp, just outside it or still on the way. Each of these would
  // point to a scene that no longer exists once it is dropped, so this is worked out first.
  const bool there = (map.InScene && map.InScene->SceneId == pvpId) ||
                     (map.OutScene && map.OutScene->SceneId == pvpId) ||
                     (map.Moving && map.Moving->ToSceneId == pvpId);
  state.Scenes.Pvp.reset();
  map.ScenePositions.Remove(pvpId);
  if (there) {
    // Only a player tied to the camp is moved, to a place outside the home sector; one who has
    // already left keeps the current position or journey.
    map.Reset();
    map.OutScene =
        OutSceneState{PlayerState::OwnerOf(accountId), state.Scenes.Sector.Id, std::nullopt};
  }
}

void RecordStolenItem(RaidsSection& raids, const Item& item, int64_t now) {
  // PvP chests are not listed as stolen goods, so they cannot be bought back through Redeem.
  if (item.PvpChest || item.TypeId == item_types::kPvpChest) return;
  StolenItemEntry entry;
  entry.TypeId = item.TypeId;
  entry.Count = item.Count();
  const RaidRows* rows = RaidRowsOf();
  entry.WillBeExpiredAt = now + (rows ? MillisecondsOf(rows->StolenItemsExpireTime) : 0);
  const ItemTypeRow* type = Rows().Inventory.Item(item.TypeId);
  const int32_t most = type && type->Equipment ? type->Equipment->MaxDurability.value_or(0) : 0;
  if (item.Equipment && item.Equipment->Durability && most > 0) {
    // Durability is kept as a share of the maximum: 30 of 120 is stored as 0.25, which UnitPrice
    // later applies to the price. Without a known maximum above 0 no share is stored, and the item
    // counts as whole.
    entry.DurabilityCoefficient =
        static_cast<double>(*item.Equipment->Durability) / static_cast<double>(most);
  }
  if (!raids.StolenItems) raids.StolenItems.emplace();
  // Ids come from a running counter, not from the list's length, so an entry bought back or
  // expired does not free its id for another.
  entry.Id = raids.StolenItems->NextId++;
  if (!raids.StolenItems->All) raids.StolenItems->All.emplace();
  raids.StolenItems->All->push_back(entry);
}

void MarkRaidedNeighbours(std::vector<Neighbour>& neighbours,
                          const std::vector<int64_t>& defenderIds) {
  for (Neighbour& neighbour : neighbours) {
    const bool raided =
        std::find(defenderIds.begin(), defenderIds.end(), neighbour.Note.Id) != defenderIds.end();
    // The revision rises only on a real change, so calling this repeatedly with the same defenders
    // leaves the notes as they are.
    if (neighbour.Note.IsUnderRaid == raided) continue;
    neighbour.Note.IsUnderRaid = raided;
    ++neighbour.Note.Revision;
  }
}

// Starts a raid: spends an attack, copies the target's camp into the raider's own state and sends
// the raider on the way there. All the checks come before the first change, so a refused raid
// costs no attack.
CommandAnswer RaidUser(PlayerState& state, int64_t accountId, std::vector<Neighbour>& neighbours,
                       const base::Dictionary<int64_t, NeighbourCampRecord>& camps,
                       const std::vector<AllianceRecord>& alliances, const RawJson& input,
                       int64_t now) {
  const int64_t targetId = ReadRuleInput<RaidUserInput>(input).TargetUserId;
  const RaidRows* rows = RaidRowsOf();
  if (!rows) throw RuleFault(kRaidRuleCode, "The raids have no static rows.");
  Neighbour* target = nullptr;
  for (Neighbour& neighbour : neighbours) {
    if (neighbour.Note.Id == targetId) target = &neighbour;
  }
  EnsureCanRaid(state, accountId, target, targetId, alliances, *rows, now);
  // Checked apart from the rules above because both are needed to build the scene: the camp to
  // copy, and the sector position to put it on the map.
  const auto camp = camps.find(targetId);
  if (camp == camps.end() || !target->Note.SectorPosition) {
    throw RuleFault(kRaidRuleCode,
                    "Couldn't raid user: [ " + std::to_string(targetId) + " ] has no camp.");
  }

  RaidsSection& raids = state.Raids;
  --raids.AttacksLeft;
  // The clock starts only when it is not running, so a second raid does not put off the restore
  // the first one started.
  if (!raids.AttacksLeftWillBeRestoredAt && rows->AttacksLimit > 0) {
    raids.AttacksLeftWillBeRestoredAt = now + RestoreIntervalMs(*rows);
  }
  OutcomeRaidRecord outcome;
  outcome.Id = raids.NextRaidId++;
  outcome.DefenderId = targetId;
  raids.Outcome = outcome;
  // Attacking gives up the raider's own protection: any time before which the raider cannot be
  // attacked is dropped, and PvP is switched on and held on for DisableTimeout.
  raids.CanBeAttackedAt.reset();
  raids.Enabled = true;
  raids.CanBeDisabledAt = now + MillisecondsOf(rows->DisableTimeout);
  const int64_t arrival = now + MillisecondsOf(rows->TravelTime);
  // The robbery time counts from arrival, not from departure: with 2 minutes of travel and 10 of
  // robbery the raid finishes 12 minutes from `now`.
  raids.RaidWillBeFinishedAt = arrival + MillisecondsOf(rows->RobberyTime);

  // A copy, so what the raider does there leaves the stored camp unchanged for later raids. It
  // gets a new scene id and inventory id to keep it apart from the player's other scenes and
  // containers.
  Scene pvp = camp->second.Camp;
  pvp.Id = state.Scenes.NextSceneId++;
  pvp.Inventory.Id = state.Inventories.NextInventoryId++;
  const int32_t pvpId = pvp.Id;
  state.Scenes.Pvp = std::move(pvp);
  MapSection& map = state.Map;
  // Copied before the map is reset below, which would take the origin away. EnsureCanRaid has made
  // sure that it is set.
  const OutSceneState from = *map.OutScene;
  map.ScenePositions.Set(pvpId, ScenePosition{*target->Note.SectorPosition,
                                              static_cast<int32_t>(PositionKind::Normal)});
  MovingState journey;
  journey.FromSceneOwner = from.SceneOwner;
  journey.FromSceneId = from.SceneId;
  // The camp copy belongs to the raider's state, so the raider is the owner of the destination,
  // not the defender.
  journey.ToSceneOwner = PlayerState::OwnerOf(accountId);
  journey.ToSceneId = pvpId;
  journey.DepartureTime = now;
  journey.ArriveTime = arrival;
  // The raider enters the camp at its middle.
  const Scene& entered = *state.Scenes.Pvp;
  // Whole-number halves: a side of 24 gives 12 and one of 25 also gives 12. The sizes are read
  // from the stored scene because `pvp` has been moved from.
  const int32_t middleX = entered.SizeX / 2;
  const int32_t middleY = entered.SizeY / 2;
  journey.PlayerPlace =
      Place{Position{static_cast<double>(middleX), static_cast<double>(middleY)}, 0};
  // Clears the old place first, so that the journey is the only state the map holds.
  map.Reset();
  map.Moving = journey;

  // Shields the target from further raids for a while, on the shared neighbour note that
  // EnsureCanRaid reads.
  target->Note.CanBeAttackedAt = now + MillisecondsOf(rows->OfflineProtectionTime);
  ++target->Note.Revision;
  CommandAnswer answer{R"({"n":)" + std::to_string(now) + "}"};
  answer.fullNext = true;
  return answer;
}

// Builds a camp for each neighbour with a ThiefsTable, the same condition EnsureCanRaid sets for a
// target. The object and item types used here must exist in the static rows, as they are
// dereferenced without a test.
base::Dictionary<int64_t, NeighbourCampRecord> SeededCamps(
    const std::vector<Neighbour>& neighbours) {
  base::Dictionary<int64_t, NeighbourCampRecord> camps;
  for (const Neighbour& neighbour : neighbours) {
    if (!neighbour.Note.HasThiefsTable) continue;
    Scene camp;
    // Only a starting value: RaidUser gives each copy an id of its own.
    camp.Id = 1;
    camp.TypeId = kCampSceneType;
    camp.Template = SceneTemplateRef{"user_sector", "sector_default"};
    camp.SizeX = 24;
    camp.SizeY = 24;
    camp.ExitOffset = 2;
    AddObject(camp, *Rows().Object(kCampTableType), Place{Position{12, 12}, 0}, 0);
    // The camp's PvP chest stands beside the table, its goods in its own storage: a raider
    // collects it into a chest item.
    const SceneObject& chest =
        AddObject(camp, *Rows().Object(kPvpChestObjectType), Place{Position{13, 13}, 0}, 0);
    ItemStorage& goods = *camp.Inventory.Find(chest.Storage->StorageId);
    goods.Add(0, Rows().Inventory.Item(item_types::kPineLog)->New(6));
    goods.Add(1, Rows().Inventory.Item(item_types::kStone)->New(4));
    // Comes last because the camp is moved into the dictionary, after which `goods` and `chest`
    // must no longer be used.
    camps.Set(neighbour.Note.Id, NeighbourCampRecord{std::move(camp)});
  }
  return camps;
}

// Includes Raids.RaidUser, although ApplyRaidCommand does not handle it and would throw an unknown
// request fault. The caller has to send that one to RaidUser, which takes the neighbours, camps
// and alliances as well.
bool IsRaidCommand(std::string_view serverMethod) {
  return serverMethod == "Raids.EnablePvp" || serverMethod == "Raids.DisablePvp" ||
         serverMethod == "Raids.ReadReport" || serverMethod == "Raids.RedeemStolenItem" ||
         serverMethod == "Raids.StartPvpChestOpen" || serverMethod == "Raids.StopPvpChestOpen" ||
         serverMethod == "Raids.BoostPvpChestOpen" || serverMethod == "Raids.RaidUser";
}

CommandAnswer ApplyRaidCommand(PlayerState& state, int64_t accountId, std::string_view serverMethod,
                               const RawJson& input, int64_t now) {
  if (serverMethod == "Raids.StartPvpChestOpen") {
    StartChestOpen(state, accountId, input, now);
  } else if (serverMethod == "Raids.StopPvpChestOpen") {
    StopChestOpen(state, input);
  } else if (serverMethod == "Raids.BoostPvpChestOpen") {
    // The only branch whose answer carries data, the price charged; the others end in the empty
    // answer below.
    return {BoostChestOpen(state, input, now)};
  } else if (serverMethod == "Raids.EnablePvp") {
    EnablePvp(state.Raids);
  } else if (serverMethod == "Raids.DisablePvp") {
    DisablePvp(state.Raids, now);
  } else if (serverMethod == "Raids.ReadReport") {
    state.Raids.Report.reset();
  } else if (serverMethod == "Raids.RedeemStolenItem") {
    Redeem(state, input);
  } else {
    throw RuleFault(kRaidRuleCode, "Unknown raid request '" + std::string(serverMethod) + "'");
  }
  return {};
}

}  // namespace local_server
