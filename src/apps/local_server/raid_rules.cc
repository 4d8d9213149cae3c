#include "apps/local_server/raid_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/bank_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "base/date_time.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int32_t kRaidRuleCode = 0;
constexpr int32_t kNewPlayerAttacks = 3;
constexpr int32_t kLostLogs = 3;
constexpr int64_t kRaidDayMs = 24 * 60 * 60 * 1000;

struct StaticRaidsText {
  std::optional<RaidRows> Raids;
  JSON_RECORD(StaticRaidsText, JF(Raids, "ra"));
};

struct RedeemInput {
  int32_t Id = 0;
  int32_t Count = 0;
  JSON_RECORD(RedeemInput, JF(Id, "i"), JF(Count, "c"));
};

int64_t MillisecondsOf(int64_t ticks) { return ticks / base::TicksPerMillisecond; }

// The bank good that stores items of the inventory type.
const BankGoodRow* BankGoodOf(int32_t itemTypeId) {
  for (const BankGoodRow& good : Rows().Bank.Items) {
    if (good.InventoryData && good.InventoryData->ItemTypeId == itemTypeId) return &good;
  }
  return nullptr;
}

// One item's price: the recycling value at the entry's durability, rounded half away from zero.
double UnitPrice(const StolenItemEntry& entry) {
  const ItemTypeRow* type = Rows().Inventory.Item(entry.TypeId);
  const double value = type && type->Recycling ? type->Recycling->SoftCurrency : 0;
  return std::max(0.0, std::round(value * entry.DurabilityCoefficient.value_or(1)));
}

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
  auto entry = all ? std::find_if(all->begin(), all->end(),
                                  [&](const StolenItemEntry& e) { return e.Id == asked.Id; })
                   : std::vector<StolenItemEntry>::iterator();
  if (!all || entry == all->end()) {
    throw RuleFault(kRaidRuleCode,
                    "Couldn't find stolen item with [ " + std::to_string(asked.Id) + " ] id.");
  }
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
  price.SoftCurrency = std::min(UnitPrice(*entry) * asked.Count,
                                static_cast<double>(std::numeric_limits<int32_t>::max()));
  Charge(state.Account, price);
  state.Bank.Add(good->Id, asked.Count, entry->DurabilityCoefficient);
  entry->Count -= asked.Count;
  if (entry->Count == 0) all->erase(entry);
}

}  // namespace

const RaidRows* RaidRowsOf() {
  static const std::optional<RaidRows> rows = [] {
    std::optional<StaticRaidsText> text = json::FromJsonStr<StaticRaidsText>(StaticDataText());
    return text ? text->Raids : std::nullopt;
  }();
  return rows ? &*rows : nullptr;
}

RaidsSection NewRaids(int64_t signInTime) {
  RaidsSection raids;
  raids.AttacksLeft = kNewPlayerAttacks;
  // Birch (level 2), Ash (3) and Cedar (4) of the world map, easiest first.
  raids.Targets =
      RawJson{R"({"i":[{"c":0,"i":[9002]},{"c":1,"i":[9001]},{"c":2,"i":[9003]}],"r":)" +
              std::to_string(signInTime + kRaidDayMs) + "}"};
  const RaidRows* rows = RaidRowsOf();
  StolenItemEntry logs;
  logs.Id = 1;
  logs.TypeId = item_types::kPineLog;
  logs.Count = kLostLogs;
  logs.WillBeExpiredAt = signInTime + (rows ? MillisecondsOf(rows->StolenItemsExpireTime) : 0);
  raids.StolenItems = StolenItemsRecord{2, std::vector<StolenItemEntry>{logs}};
  return raids;
}

void AdvanceRaids(RaidsSection& raids, int64_t time) {
  if (!raids.StolenItems || !raids.StolenItems->All) return;
  std::erase_if(*raids.StolenItems->All,
                [time](const StolenItemEntry& entry) { return entry.WillBeExpiredAt <= time; });
}

bool IsRaidCommand(std::string_view serverMethod) {
  return serverMethod == "Raids.EnablePvp" || serverMethod == "Raids.DisablePvp" ||
         serverMethod == "Raids.ReadReport" || serverMethod == "Raids.RedeemStolenItem";
}

CommandAnswer ApplyRaidCommand(PlayerState& state, std::string_view serverMethod,
                               const RawJson& input, int64_t now) {
  if (serverMethod == "Raids.EnablePvp") {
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
