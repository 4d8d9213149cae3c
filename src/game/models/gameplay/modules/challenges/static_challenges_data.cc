/*
 * Answers questions about the static challenge tables: which type has an id, which tier holds a
 * level, which chest or card stands at a revision. Cache has to run after All is filled and before
 * One or Find, which read only the index it builds. The tier and revision lookups search their
 * lists directly and don't depend on it. Questions asked with a model are first turned into the
 * hero's level.
 */
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::ChallengeTier);
JSON_RECORD_DEFINE(game::ChallengeReward);
JSON_RECORD_DEFINE(game::ChallengeChest);
JSON_RECORD_DEFINE(game::ChallengeRewardsPool);
JSON_RECORD_DEFINE(game::DailyChallengeCardType);
JSON_RECORD_DEFINE(game::DailyChallengeCardPool);
JSON_RECORD_DEFINE(game::DailyChallengeCardOpenReward);
JSON_RECORD_DEFINE(game::ChallengeType);
JSON_RECORD_DEFINE(game::StaticChallengesData);

namespace game {
namespace {

// A missing hero is an error rather than level 0, so no tier is chosen for a level the player
// doesn't have.
int32_t HeroLevel(const IGameplayModelReadonly& model) {
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  if (!hero) throw core::LogicException(0, "The player has no hero to take the level of.");
  return hero->Level();
}

template <class T>
std::shared_ptr<const T> AtRevision(const std::vector<std::shared_ptr<T>>& list, int32_t revision) {
  // With 3 entries, revisions 0 to 2 give the entry, while -1 and 3 give null. The sign is tested
  // before the cast to an unsigned type. An entry that is itself null also comes back as null.
  if (revision < 0 || static_cast<size_t>(revision) >= list.size()) return nullptr;
  return list[static_cast<size_t>(revision)];
}

}  // namespace

std::string ToString(ChallengeCategory category) {
  switch (category) {
    case ChallengeCategory::Build:
      return "Build";
    case ChallengeCategory::Craft:
      return "Craft";
    case ChallengeCategory::Kill:
      return "Kill";
    case ChallengeCategory::Daily:
      return "Daily";
  }
  return std::to_string(static_cast<int32_t>(category));
}

std::string ToString(ChallengeTierId id) {
  static constexpr const char* kNames[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
  const auto value = static_cast<int32_t>(id);
  // The ids start at 1 and the array at 0: id 4 reads kNames[3], "IV", while 0 and 13 come out as
  // plain numbers.
  if (value >= 1 && value <= 12) return kNames[value - 1];
  return std::to_string(value);
}

std::string ToString(ChallengeChestId id) {
  const auto value = static_cast<int32_t>(id);
  if (value >= 1 && value <= 4) return "StartChest" + std::to_string(value);
  // The default chests are numbered from 1000 but named from 1: 1000 - 999 gives "DefaultChest1"
  // and 1009 gives "DefaultChest10".
  if (value >= 1000 && value <= 1009) return "DefaultChest" + std::to_string(value - 999);
  return std::to_string(value);
}

bool ChallengeTier::IsAppropriateFor(const IGameplayModelReadonly& model) const {
  return IsAppropriateFor(HeroLevel(model));
}

std::shared_ptr<const ChallengeChest> ChallengeRewardsPool::ChestOfRevision(
    int32_t revision) const {
  return AtRevision(Chests, revision);
}

std::shared_ptr<const DailyChallengeCardType> DailyChallengeCardPool::CardOfRevision(
    int32_t revision) const {
  return Cards ? AtRevision(*Cards, revision) : nullptr;
}

DailyChallengeCardPool& DailyChallengeCardPool::WithCard(const std::vector<int32_t>& typeIds) {
  if (!Cards) Cards.emplace();
  auto card = std::make_shared<DailyChallengeCardType>();
  card->ChallengeTypeIds = typeIds;
  Cards->push_back(std::move(card));
  // Answering the pool itself lets calls be chained, each adding the card of the next revision.
  return *this;
}

// Only the kill and craft templates are asked; a type with neither is not one-time.
bool ChallengeType::IsOneTime() const noexcept {
  if (Kill && Kill->ReceiveType == ChallengeReceiveType::OneTime) return true;
  return Craft && Craft->ReceiveType == ChallengeReceiveType::OneTime;
}

void StaticChallengesData::Cache() {
  // Starting from an empty index lets Cache run again after All has changed; until then the
  // lookups keep answering with the old types.
  _types.Clear();
  for (const auto& type : All) {
    if (!type) continue;
    if (_types.ContainsKey(type->Id)) {
      // Types indexed before the repeat are dropped too, so a caller that catches the exception
      // doesn't work with half an index.
      _types.Clear();
      throw base::InvalidOperationException(
          base::Format("Challenge type '{0}' is listed twice in the challenges data.", type->Id));
    }
    _types.Set(type->Id, type);
  }
}

std::shared_ptr<const ChallengeType> StaticChallengesData::One(int32_t id) const {
  return _types[id];
}

std::shared_ptr<const ChallengeType> StaticChallengesData::Find(int32_t id) const {
  std::shared_ptr<const ChallengeType> type;
  _types.TryGetValue(id, type);
  return type;
}

ChallengeTierId StaticChallengesData::TierOf(int32_t level) const {
  for (const ChallengeTier& tier : Tiers) {
    // Both ends are inclusive, so where tiers of 1 to 10 and 10 to 20 meet, level 10 gets the one
    // listed first. A level in a gap between tiers reaches the exception.
    if (tier.IsAppropriateFor(level)) return tier.Id;
  }
  throw core::LogicException(
      0, base::Format("Couldn't find tier for user with [ {0} ] level: ", level) +
             "there are only " + core::AsFormattedString(Tiers, [](const ChallengeTier& tier) {
               // A tier III of levels 21 to 30 is listed as "III | 21 — 30".
               return base::Format("{0} | {1} \u2014 {2}", ToString(tier.Id), tier.MinLevel,
                                   tier.MaxLevel);
             }));
}

ChallengeTierId StaticChallengesData::TierOf(const IGameplayModelReadonly& model) const {
  return TierOf(HeroLevel(model));
}

}  // namespace game
