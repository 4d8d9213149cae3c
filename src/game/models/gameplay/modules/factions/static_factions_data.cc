/*
 * Answers lookups over the static factions tables: reputation steps, achievement types, note texts
 * and event quests. A miss is either handed back as null by a One method or turned into a
 * LogicException by its Required counterpart, which lists the ids that do exist. Achievement
 * lookups walk the list until Cache has run and use the index from then on. A quest lookup goes
 * from the player's revision to a pool, from the pool to an id, and from the id to the adventure
 * quests table.
 */
#include "game/models/gameplay/modules/factions/static_factions_data.h"

#include <string>

#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::Faction);
JSON_RECORD_DEFINE(game::CollectNotesFactionAchievementType);
JSON_RECORD_DEFINE(game::UseMedalsFactionAchievementType);
JSON_RECORD_DEFINE(game::KillEnemiesFactionAchievementType);
JSON_RECORD_DEFINE(game::FactionAchievementLevel);
JSON_RECORD_DEFINE(game::FactionAchievementType);
JSON_RECORD_DEFINE(game::StaticFactionsAchievementsData);
JSON_RECORD_DEFINE(game::FactionNotes);
JSON_RECORD_DEFINE(game::StaticFactionsNotesData);
JSON_RECORD_DEFINE(game::FactionQuestsPool);
JSON_RECORD_DEFINE(game::StaticFactionsQuestsData);
JSON_RECORD_DEFINE(game::StaticFactionsData);

namespace game {
namespace {

// The dictionary is keyed by the enum's integer value, hence the cast. The result refers into
// `data`, so it must not outlive that table.
const FactionNotes& RequiredNotes(const StaticFactionsNotesData& data, FactionNoteType type) {
  const auto found = data.CountByNote.find(static_cast<int32_t>(type));
  if (found == data.CountByNote.end()) {
    throw core::LogicException(0, "Couldn't find [ " + ToString(type) + " ] note.");
  }
  return found->second;
}

const LocalizedText& TextAt(const std::vector<LocalizedText>& texts, int32_t index) {
  // The index is tested while still signed; cast to size_t first, -1 would become a huge number.
  // The bound is the size of the text list, not the row's Count: with 3 names, index 3 throws
  // whatever Count says.
  if (index < 0 || index >= static_cast<int32_t>(texts.size())) ThrowFactionIndexOutOfRange();
  return texts[static_cast<size_t>(index)];
}

}  // namespace

void ThrowFactionIndexOutOfRange() {
  throw core::LogicException(
      0, "Index was out of range. Must be non-negative and less than the size of the collection.");
}

std::shared_ptr<const FactionReputationReward> Faction::Reward(int32_t reputation) const {
  std::shared_ptr<const FactionReputationReward> reached;
  // The walk goes on to the end and the last match wins, so the ascending order decides the
  // result. With steps at 100, 300 and 600 points, a reputation of 350 takes 100, then 300, and
  // returns the 300 step; 50 returns null.
  for (const auto& step : Rewards) {
    if (step && step->Points <= reputation) reached = step;
  }
  return reached;
}

FactionTitle Faction::Title(int32_t reputation) const {
  const auto step = Reward(reputation);
  return step ? step->Title : InitialTitleOf(Type);
}

int32_t Faction::Stars(int32_t reputation) const {
  const auto step = Reward(reputation);
  return step ? step->Stars : 1;
}

FactionTitle Faction::InitialTitleOf(FactionType type) {
  switch (type) {
    case FactionType::Defenders:
      return FactionTitle::Defender1;
    case FactionType::Wizards:
      return FactionTitle::Wizard1;
    case FactionType::Rogues:
      return FactionTitle::Rogue1;
  }
  // Reached by a value outside the three enumerators, which an enum can hold after a cast from an
  // integer.
  throw core::LogicException(0,
                             "Couldn't find initial title for [ " + ToString(type) + " ] faction.");
}

void StaticFactionsAchievementsData::Cache() {
  // Rows already in the index win over later ones below, so without clearing, a second run would
  // keep stale rows.
  _byId.Clear();
  for (const auto& type : All) {
    if (type && !_byId.ContainsKey(static_cast<int32_t>(type->Id))) {
      _byId.Set(static_cast<int32_t>(type->Id), type);
    }
  }
  // From here One trusts the index alone: a row added to All later is not found until Cache runs
  // again.
  _cached = true;
}

std::shared_ptr<const FactionAchievementType> StaticFactionsAchievementsData::One(
    FactionAchievementTypeId id) const {
  if (_cached) {
    std::shared_ptr<const FactionAchievementType> type;
    _byId.TryGetValue(static_cast<int32_t>(id), type);
    return type;
  }
  for (const auto& type : All) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::shared_ptr<const FactionAchievementType> StaticFactionsAchievementsData::Required(
    FactionAchievementTypeId id) const {
  if (auto type = One(id)) return type;
  // The list of known ids is built on the failing path only, so a hit costs no strings.
  std::vector<std::string> ids;
  for (const auto& type : All) {
    if (type) ids.push_back(ToString(type->Id));
  }
  throw core::LogicException(0, "Couldn't find [ " + ToString(id) +
                                    " ] faction achievement. There are only " +
                                    core::AsFormattedString(ids) + ".");
}

int32_t StaticFactionsNotesData::Count(FactionNoteType type) const {
  return RequiredNotes(*this, type).Count;
}

const LocalizedText& StaticFactionsNotesData::Name(FactionNoteType type, int32_t index) const {
  return TextAt(RequiredNotes(*this, type).Names, index);
}

const LocalizedText& StaticFactionsNotesData::Description(FactionNoteType type,
                                                          int32_t index) const {
  return TextAt(RequiredNotes(*this, type).Descriptions, index);
}

int32_t FactionQuestsPool::Of(int32_t revision) const {
  // A pool of 3 ids accepts revisions 0 to 2; an empty pool throws for every revision.
  if (revision < 0 || revision >= static_cast<int32_t>(Ids.size())) ThrowFactionIndexOutOfRange();
  return Ids[static_cast<size_t>(revision)];
}

std::shared_ptr<const AdventureQuestType> StaticFactionsQuestsData::Of(
    const FactionsQuestsRevision& revision, const StaticData& data) const {
  const FactionQuestsPool& pool = revision.InInitialMode ? Initial : Predefined;
  // Read before the adventure quests are checked, so a revision outside the pool is the failure
  // reported first.
  const int32_t id = pool.Of(revision.Number);
  if (!data.AdventureQuests) {
    throw core::LogicException(0, "The static data has no adventure quests.");
  }
  return data.AdventureQuests->Required(id);
}

std::shared_ptr<const Faction> StaticFactionsData::One(FactionType type) const {
  for (const auto& faction : All) {
    if (faction && faction->Type == type) return faction;
  }
  return nullptr;
}

const Faction& StaticFactionsData::Required(FactionType type) const {
  // The reference stays valid after the local pointer is gone because All shares ownership of the
  // row.
  if (const auto faction = One(type)) return *faction;
  std::vector<std::string> types;
  for (const auto& faction : All) {
    if (faction) types.push_back(ToString(faction->Type));
  }
  throw core::LogicException(0, "Couldn't find [ " + ToString(type) +
                                    " ] faction. There are only " + core::AsFormattedString(types) +
                                    ".");
}

std::shared_ptr<const FactionAchievementType> AsType(FactionAchievementTypeId id,
                                                     const StaticData& data) {
  // Without a factions section an empty table is asked, so the caller gets the usual exception for
  // an unknown id instead of a null dereference.
  if (!data.Factions) return StaticFactionsAchievementsData{}.Required(id);
  return data.Factions->Achievements.Required(id);
}

}  // namespace game
