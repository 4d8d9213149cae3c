/*
 * Combines prizes and their display orders into new values, names the reward types, and raises the
 * error for counts that do not fit. Prizes and orders merge map by map, but counts add up while
 * positions take the minimum. The names produced here also end up in the text of the count error.
 */
#include "game/models/gameplay/modules/prizes/prize.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/protocol/error_codes.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::Prize);
JSON_RECORD_DEFINE(game::UnitedPrize);
JSON_RECORD_DEFINE(game::PrizeOrder);
JSON_RECORD_DEFINE(game::GuaranteedPrize);
JSON_RECORD_DEFINE(game::GachaPrize);
JSON_RECORD_DEFINE(game::ProgressivePrize);
JSON_RECORD_DEFINE(game::StatusPrize);

namespace game {
namespace {

constexpr int32_t kFirstOrdinaryRewardChest = 1;
constexpr int32_t kLastOrdinaryRewardChest = 10017;
// The loyalty range lies inside the ordinary one, so ToString has to test it first. The base
// itself is excluded: 1000 is "RewardChest1000" and 1001 is "LoyaltyChest1".
constexpr int32_t kLoyaltyRewardChestBase = 1000;
constexpr int32_t kLastLoyaltyRewardChest = 1092;

// Keep the size equal to the number of rows: a larger one would add zero-valued rows with empty
// names, which id 0 would then match.
constexpr std::array<std::pair<RewardChestTypeId, std::string_view>, 17> kNamedRewardChests = {{
    {RewardChestTypeId::TestRewardChest, "TestRewardChest"},
    {RewardChestTypeId::LoyaltyStaticChest1, "LoyaltyStaticChest1"},
    {RewardChestTypeId::SingleToolChest1, "SingleToolChest1"},
    {RewardChestTypeId::SingleToolChest2, "SingleToolChest2"},
    {RewardChestTypeId::SimpleFoodChest1, "SimpleFoodChest1"},
    {RewardChestTypeId::XPScrollA1, "XPScrollA1"},
    {RewardChestTypeId::XPScrollA2, "XPScrollA2"},
    {RewardChestTypeId::XPScrollA3, "XPScrollA3"},
    {RewardChestTypeId::XPScrollNM1, "XPScrollNM1"},
    {RewardChestTypeId::XPScrollNM2, "XPScrollNM2"},
    {RewardChestTypeId::XPScrollNM3, "XPScrollNM3"},
    {RewardChestTypeId::XPScrollM1, "XPScrollM1"},
    {RewardChestTypeId::XPScrollM2, "XPScrollM2"},
    {RewardChestTypeId::XPScrollM3, "XPScrollM3"},
    {RewardChestTypeId::RepairSet1, "RepairSet1"},
    {RewardChestTypeId::RepairSet2, "RepairSet2"},
    {RewardChestTypeId::RepairSet3, "RepairSet3"},
}};

// Returns absent only when both inputs are absent; a present but empty map gives an empty map. {X:
// 3} with {X: 1, Y: 2} gives {X: 1, Y: 2}.
template <class TKey>
std::optional<PrizeOrder::Positions<TKey>> MergedPositions(
    const std::optional<PrizeOrder::Positions<TKey>>& a,
    const std::optional<PrizeOrder::Positions<TKey>>& b) {
  if (!a && !b) return std::nullopt;
  PrizeOrder::Positions<TKey> merged;
  for (const auto* part : {&a, &b}) {
    if (!*part) continue;
    for (const auto& [key, position] : **part) {
      int32_t held = 0;
      // Presence is decided by TryGetValue's result, not by the value, so a held position of 0
      // still counts.
      merged.Set(key, merged.TryGetValue(key, held) ? std::min(held, position) : position);
    }
  }
  return merged;
}

}  // namespace

std::string ToString(RewardChestTypeId id) {
  // Named ids go first because 1101 also falls in the ordinary range and would otherwise become
  // "RewardChest1101".
  for (const auto& [value, name] : kNamedRewardChests) {
    if (value == id) return std::string(name);
  }
  const auto number = static_cast<int32_t>(id);
  if (number > kLoyaltyRewardChestBase && number <= kLastLoyaltyRewardChest)
    return "LoyaltyChest" + std::to_string(number - kLoyaltyRewardChestBase);
  if (number >= kFirstOrdinaryRewardChest && number <= kLastOrdinaryRewardChest)
    return "RewardChest" + std::to_string(number);
  // Ids outside the ranges, such as 0 or 10018, come out as the bare number.
  return std::to_string(number);
}

std::string ToString(AdsRewardTypeId id) { return std::to_string(static_cast<int32_t>(id)); }

// The count is 64-bit so that the message can show a sum that overflowed, such as 2147483647 + 1 =
// 2147483648.
void ThrowPrizeCountOutOfRange(int64_t count, const std::string& name) {
  throw core::LogicException(
      static_cast<int32_t>(ErrorCodes::Generic_ValueIsOutOfRange),
      "Cannot give prize: count " + std::to_string(count) + " of '" + name + "' is out of range.");
}

Prize Prize::With(const Prize& other) const {
  Prize prize;
  prize.Items = Merged(Items, other.Items);
  prize.Chests = Merged(Chests, other.Chests);
  prize.Ads = Merged(Ads, other.Ads);
  return prize;
}

int32_t Prize::CalcHash() const { return core::Hash::Of(Items).With(Chests); }

std::shared_ptr<Prize> UnitedPrize::AsSingle() const {
  // Only the two-part case allocates; with one part the caller shares that object, so changing the
  // result changes this prize too.
  if (Primary && Secondary) return std::make_shared<Prize>(Primary->With(*Secondary));
  return Primary ? Primary : Secondary;
}

int32_t UnitedPrize::CalcHash() const { return core::Hash::Of(Primary).With(Secondary); }

PrizeOrder PrizeOrder::With(const PrizeOrder& other) const {
  PrizeOrder order;
  order.Items = MergedPositions(Items, other.Items);
  order.Chests = MergedPositions(Chests, other.Chests);
  return order;
}

}  // namespace game
