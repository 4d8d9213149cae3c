#include "game/models/gameplay/modules/prizes/prize.h"

#include "core/models/guards/hash.h"

namespace game {
namespace {

template <class TKey>
std::optional<Prize::Counts<TKey>> Merged(const std::optional<Prize::Counts<TKey>>& a,
                                          const std::optional<Prize::Counts<TKey>>& b) {
  if (!a && !b) return std::nullopt;
  Prize::Counts<TKey> merged;
  for (const auto* part : {&a, &b}) {
    if (!*part) continue;
    for (const auto& [key, count] : **part) {
      int32_t held = 0;
      merged.TryGetValue(key, held);
      merged.Set(key, held + count);
    }
  }
  return merged;
}

}  // namespace

Prize Prize::With(const Prize& other) const {
  Prize prize;
  prize.Items = Merged(Items, other.Items);
  prize.Chests = Merged(Chests, other.Chests);
  prize.Ads = Merged(Ads, other.Ads);
  return prize;
}

int32_t Prize::CalcHash() const { return core::Hash::Of(Items).With(Chests); }

std::shared_ptr<Prize> UnitedPrize::AsSingle() const {
  if (Primary && Secondary) return std::make_shared<Prize>(Primary->With(*Secondary));
  return Primary ? Primary : Secondary;
}

int32_t UnitedPrize::CalcHash() const { return core::Hash::Of(Primary).With(Secondary); }

}  // namespace game
