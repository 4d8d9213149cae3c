/*
 * Gathers the side results of claims, either by building a new merged result or by appending to an
 * existing one in place. Both ways keep entry order and duplicates, and keep an absent list
 * distinct from an empty one. Ad rewards are held by shared pointer, so merged results refer to
 * the same reward objects.
 */
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

#include <utility>

#include "core/models/guards/hash.h"

namespace game {
namespace {

template <class T>
std::optional<std::vector<T>> Concatenated(const std::optional<std::vector<T>>& a,
                                           const std::optional<std::vector<T>>& b) {
  if (!a && !b) return std::nullopt;
  std::vector<T> all;
  if (a) all.insert(all.end(), a->begin(), a->end());
  if (b) all.insert(all.end(), b->begin(), b->end());
  return all;
}

// `to` followed by `from`, as Concatenated(to, from), without copying `to`.
template <class T>
void AppendClaimed(std::optional<std::vector<T>>& to, const std::optional<std::vector<T>>& from) {
  // An absent source leaves the target as it is, while a present but empty one makes an absent
  // target present, matching Concatenated.
  if (!from) return;
  if (!to) to.emplace();
  to->insert(to->end(), from->begin(), from->end());
}

}  // namespace

PrizeClaimResult PrizeClaimResult::With(const PrizeClaimResult& other) const {
  PrizeClaimResult result;
  result.LearntBlueprints = Concatenated(LearntBlueprints, other.LearntBlueprints);
  result.AdsRewards = Concatenated(AdsRewards, other.AdsRewards);
  return result;
}

void PrizeClaimResult::Learnt(BlueprintId blueprint) {
  if (!LearntBlueprints) LearntBlueprints.emplace();
  LearntBlueprints->push_back(blueprint);
}

void PrizeClaimResult::Ads(std::shared_ptr<AdsReward> reward) {
  if (!AdsRewards) AdsRewards.emplace();
  AdsRewards->push_back(std::move(reward));
}

int32_t PrizeClaimResult::CalcHash() const {
  return core::Hash::Of(LearntBlueprints).With(AdsRewards);
}

std::shared_ptr<PrizeClaimResult> UnitedPrizeClaimResult::AsSingle() const {
  // The primary part's entries come first in the merged lists.
  if (Primary && Secondary) return std::make_shared<PrizeClaimResult>(Primary->With(*Secondary));
  return Primary ? Primary : Secondary;
}

int32_t UnitedPrizeClaimResult::CalcHash() const { return core::Hash::Of(Primary).With(Secondary); }

void PrizeClaimResultExtensions::SaveTo(const PrizeClaimResult& result, PrizeClaimResult& target) {
  // A vector must not insert a range of its own elements, since growth invalidates the source
  // iterators. With builds separate lists first, so [1, 2] saved to itself becomes [1, 2, 1, 2].
  if (&result == &target) {
    target = target.With(result);  // a list appended to itself
    return;
  }
  AppendClaimed(target.LearntBlueprints, result.LearntBlueprints);
  AppendClaimed(target.AdsRewards, result.AdsRewards);
}

}  // namespace game
