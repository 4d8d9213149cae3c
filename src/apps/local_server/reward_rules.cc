/*
 * Opens reward chests kept in the bank storage and pays out prizes. An open request takes the
 * chest out of the player's state, RollChest draws its entries, PrizeOfRolls folds them into a
 * prize and GivePrize hands that over. Each draw changes the ServerDraws state, so the number and
 * order of draws decide the later rolls.
 */
#include "apps/local_server/reward_rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

constexpr int32_t kRewardUnknownCode = 0;
// A count past this is no prize the server pays.
constexpr int32_t kRewardMostCount = 1'000'000;

struct OpenChestInput {
  int32_t ChestId = 0;
  JSON_RECORD(OpenChestInput, JF(ChestId, "i"));
};

struct OpenChestOutput {
  OpenedChestRecord Chest;
  JSON_RECORD(OpenChestOutput, JF(Chest, "p"));
};

const RewardChestTypeRow& RequiredChestType(int32_t typeId) {
  const RewardChestTypeRow* type =
      Rows().RewardChests ? Rows().RewardChests->Type(typeId) : nullptr;
  if (!type) {
    throw RuleFault(kRewardUnknownCode,
                    "Couldn't find " + std::to_string(typeId) + " reward chest in static data.");
  }
  return *type;
}

void CheckPrizeCount(int32_t count) {
  // Zero passes, so the giving code has to cope with a count of 0.
  if (count < 0 || count > kRewardMostCount) {
    throw RuleFault(kRewardUnknownCode, "Invalid prize count " + std::to_string(count) + ".");
  }
}

// Refuses the prize before any of it is given.
void CheckPrize(const PrizeRecord& prize) {
  if (prize.Items) {
    for (const auto& [typeId, count] : *prize.Items) {
      CheckPrizeCount(count);
      const BankGoodRow* good = Rows().Bank.Good(typeId);
      // A good needs at least one of the three parts GiveGood can give, or the player would get
      // nothing for it.
      if (!good || (!good->ResourcesData && !good->InventoryData && !good->EffectData)) {
        throw RuleFault(kRewardUnknownCode,
                        "Giver for '" + std::to_string(typeId) + "' was not found.");
      }
    }
  }
  if (prize.Chests) {
    for (const auto& [typeId, count] : *prize.Chests) {
      CheckPrizeCount(count);
      RequiredChestType(typeId);
    }
  }
}

// Only the first part present is given, in the order resources, inventory, effect.
void GiveGood(PlayerState& state, const BankGoodRow& good, int32_t count, int64_t now) {
  if (good.ResourcesData) {
    state.Account.Resources.Crystals += good.ResourcesData->Resources.Crystals * count;
    state.Account.Resources.SoftCurrency += good.ResourcesData->Resources.SoftCurrency * count;
    return;
  }
  if (good.InventoryData) {
    const ItemTypeRow* item = Rows().Inventory.Item(good.InventoryData->ItemTypeId);
    int32_t rest = count;
    if (item && item->Blueprint && rest > 0) {
      std::vector<int32_t>& learnt = state.Crafting.Blueprints;
      const int32_t blueprint = item->Blueprint->BlueprintId;
      // Learning a blueprint uses up one of the count: 3 of an unknown one teach it and store 2,
      // while 3 of a known one are all stored.
      if (std::find(learnt.begin(), learnt.end(), blueprint) == learnt.end()) {
        learnt.push_back(blueprint);
        --rest;
      }
    }
    if (rest > 0) state.Bank.Add(good.Id, rest);
    return;
  }
  if (good.EffectData) {
    const BankEffectRow& effect = *good.EffectData;
    // Hours become milliseconds, so 1.5 hours are 5,400,000.
    ApplyEffect(state.Effects, effect.EffectTypeId, effect.Power,
                static_cast<int64_t>(std::llround(effect.DurationHours * 3600'000.0)), now);
  }
}

CommandAnswer OpenRewardChest(PlayerState& state, ServerDraws& draws, const RawJson& raw,
                              int64_t now) {
  const OpenChestInput input = ReadRuleInput<OpenChestInput>(raw);
  std::vector<BankChest>& chests = state.Bank.Chests;
  auto chest = std::find_if(chests.begin(), chests.end(),
                            [&](const BankChest& c) { return c.Id == input.ChestId; });
  if (chest == chests.end()) {
    throw RuleFault(kRewardUnknownCode,
                    "Couldn't find chest with id [ " + std::to_string(input.ChestId) + " ].");
  }
  // Looked up before the erase, so an unknown type leaves the chest in storage. The reference
  // points into the static rows and stays valid once the chest is gone.
  const RewardChestTypeRow& type = RequiredChestType(chest->TypeId);
  chests.erase(chest);
  OpenChestOutput output{RollChest(type, draws)};
  GivePrize(state, PrizeOfRolls(output.Chest), now);
  return {json::ToJsonStr(output)};
}

}  // namespace

int32_t ServerDraws::Below(int32_t bound) {
  // The sum is taken unsigned because it may wrap, which would be undefined for a signed integer.
  auto z = static_cast<uint64_t>(State) + 0x9E3779B97F4A7C15ULL;
  State = static_cast<int64_t>(z);
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  z ^= z >> 31U;
  // The state has already moved on here, so a bound below 2 uses up a draw too. Moving this test
  // up would change the rolls that follow.
  if (bound < 2) return 0;
  return static_cast<int32_t>(z % static_cast<uint64_t>(bound));
}

const RewardChestTypeRow* RewardChestRows::Type(int32_t id) const {
  for (const RewardChestTypeRow& row : Types) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

void GivePrize(PlayerState& state, const PrizeRecord& prize, int64_t now) {
  // Must come first: the loop below dereferences Good(typeId) without a null check, and a refusal
  // halfway would leave part of the prize given.
  CheckPrize(prize);
  if (prize.Items) {
    for (const auto& [typeId, count] : *prize.Items) {
      GiveGood(state, *Rows().Bank.Good(typeId), count, now);
    }
  }
  if (prize.Chests) {
    for (const auto& [typeId, count] : *prize.Chests) {
      for (int32_t i = 0; i < count; ++i) {
        // The counter is raised before use: from a LastChestId of 7, two chests get 8 and 9.
        // Opening a chest does not lower it, so its number is not given out again.
        state.Bank.Chests.push_back(BankChest{++state.Bank.LastChestId, typeId});
      }
    }
  }
}

OpenedChestRecord RollChest(const RewardChestTypeRow& type, ServerDraws& draws) {
  OpenedChestRecord opened;
  for (const RewardChestPackageRow& package : type.Packages) {
    // Below returns 0 for an empty package, which would index past its end; skipping it also uses
    // no draw.
    if (package.Items.empty()) continue;
    for (int32_t roll = 0; roll < package.RollsCount; ++roll) {
      const RewardChestEntryRow& entry =
          package
              .Items[static_cast<size_t>(draws.Below(static_cast<int32_t>(package.Items.size())))];
      opened.Rolls.push_back(ChestRoll{entry.TypeId, entry.Count});
    }
  }
  return opened;
}

PrizeRecord PrizeOfRolls(const OpenedChestRecord& chest) {
  PrizeRecord prize;
  prize.Items.emplace();
  for (const ChestRoll& roll : chest.Rolls) {
    // Rolls of 2 of good 5, 1 of good 7 and 3 of good 5 become 5 of good 5 and 1 of good 7.
    auto found = prize.Items->find(roll.Item);
    if (found != prize.Items->end()) {
      found->second += roll.Count;
    } else {
      prize.Items->Add(roll.Item, roll.Count);
    }
  }
  return prize;
}

bool IsRewardCommand(std::string_view serverMethod) { return serverMethod == "RewardChest.Open"; }

CommandAnswer ApplyRewardCommand(PlayerState& state, ServerDraws& draws,
                                 std::string_view serverMethod, const RawJson& input, int64_t now) {
  if (serverMethod == "RewardChest.Open") return OpenRewardChest(state, draws, input, now);
  throw RuleFault(kRewardUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server

// Completes the JSON_RECORD_DECL in the header, from outside the namespace and so with the
// qualified name.
JSON_RECORD_DEFINE(local_server::ServerDraws);
