#pragma once

// The factions section of the static data ("fc"): the factions with their reputation steps, the
// achievement types, the notes per note type and the event quest pools, with their lookups.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/bank_storage/reward.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "json/record.h"

namespace game {

struct AdventureQuestType;
struct StaticData;

struct Faction final {
  FactionType Type{};
  std::vector<std::shared_ptr<FactionReputationReward>> Rewards;  // ascending by Points

  // The last step in list order reached at `reputation` (Points <= reputation), or null.
  std::shared_ptr<const FactionReputationReward> Reward(int32_t reputation) const;
  // The reached step's title, or the faction's initial title.
  FactionTitle Title(int32_t reputation) const;
  // The reached step's stars, or 1.
  int32_t Stars(int32_t reputation) const;
  // The title held before any step: Defender1, Wizard1, Rogue1; LogicException 0 "Couldn't find
  // initial title for [ {0} ] faction." for another value.
  static FactionTitle InitialTitleOf(FactionType type);

  JSON_RECORD_DECL(Faction, JF(Type, "i"), JF(Rewards, "r"));
};

// The parts of an achievement level: the counter value at which it is reached, of one kind.
struct CollectNotesFactionAchievementType final {
  InventoryItemTypeId TypeId{};  // the note item
  int32_t Count = 0;
  JSON_RECORD_DECL(CollectNotesFactionAchievementType, JF(TypeId, "i"), JF(Count, "c"));
};

struct UseMedalsFactionAchievementType final {
  InventoryItemTypeId TypeId{};  // the medal item
  int32_t Count = 0;
  JSON_RECORD_DECL(UseMedalsFactionAchievementType, JF(TypeId, "t"), JF(Count, "c"));
};

struct KillEnemiesFactionAchievementType final {
  std::vector<int32_t> Enemies;  // scene object types of the mobs that count
  int32_t Count = 0;
  JSON_RECORD_DECL(KillEnemiesFactionAchievementType, JF(Enemies, "i"), JF(Count, "c"));
};

struct FactionAchievementLevel final {
  game::Reward Reward;
  std::optional<CollectNotesFactionAchievementType> CollectNotes;
  std::optional<UseMedalsFactionAchievementType> UseMedals;
  std::optional<KillEnemiesFactionAchievementType> KillEnemies;

  JSON_RECORD_DECL(FactionAchievementLevel, JF(Reward, "r"), JF(CollectNotes, "c"),
                   JF(UseMedals, "g"), JF(KillEnemies, "k"));
};

struct FactionAchievementType final {
  FactionAchievementTypeId Id{};
  FactionType Faction{};
  std::vector<FactionAchievementLevel> Levels;  // in level order

  // The kind of the first level; none without levels.
  bool IsCollectNotes() const noexcept { return !Levels.empty() && Levels[0].CollectNotes; }
  bool IsUseMedals() const noexcept { return !Levels.empty() && Levels[0].UseMedals; }
  bool IsKillEnemies() const noexcept { return !Levels.empty() && Levels[0].KillEnemies; }

  JSON_RECORD_DECL(FactionAchievementType, JF(Id, "i"), JF(Faction, "f"), JF(Levels, "l"));
};

struct StaticFactionsAchievementsData final {
  std::vector<std::shared_ptr<FactionAchievementType>> All;

  // Indexes All by id for One, the first row of an id kept, as a walk of All finds it.
  void Cache();
  // The first row with the id, or null: from the index once Cache ran, else by a walk of All.
  std::shared_ptr<const FactionAchievementType> One(FactionAchievementTypeId id) const;
  // As One; LogicException 0 "Couldn't find [ {0} ] faction achievement. There are only [ ... ]."
  std::shared_ptr<const FactionAchievementType> Required(FactionAchievementTypeId id) const;

  JSON_RECORD_DECL(StaticFactionsAchievementsData, JF(All, "a"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const FactionAchievementType>> _byId;
  bool _cached = false;
};

// The notes of one note type: how many exist, and note i's texts at index i.
struct FactionNotes final {
  int32_t Count = 0;
  std::vector<LocalizedText> Names;
  std::vector<LocalizedText> Descriptions;
  JSON_RECORD_DECL(FactionNotes, JF(Count, "c"), JF(Names, "ln"), JF(Descriptions, "ld"));
};

struct StaticFactionsNotesData final {
  base::Dictionary<int32_t, FactionNotes> CountByNote;  // by FactionNoteType

  // LogicException 0 "Couldn't find [ {0} ] note." for a type without a row; an index outside
  // the texts fails with the element-at-index message.
  int32_t Count(FactionNoteType type) const;
  const LocalizedText& Name(FactionNoteType type, int32_t index) const;
  const LocalizedText& Description(FactionNoteType type, int32_t index) const;

  JSON_RECORD_DECL(StaticFactionsNotesData, JF(CountByNote, "c"));
};

struct FactionQuestsPool final {
  std::vector<int32_t> Ids;  // adventure quest types

  int32_t MaxRevision() const noexcept { return static_cast<int32_t>(Ids.size()) - 1; }
  // Ids[revision]; LogicException 0 with the element-at-index message outside the list.
  int32_t Of(int32_t revision) const;

  JSON_RECORD_DECL(FactionQuestsPool, JF(Ids, "i"));
};

struct StaticFactionsQuestsData final {
  FactionQuestsPool Initial;
  FactionQuestsPool Predefined;

  // The adventure quest type at the revision: of Initial while InInitialMode, else of
  // Predefined; the adventure quests' Required lookup.
  std::shared_ptr<const AdventureQuestType> Of(const FactionsQuestsRevision& revision,
                                               const StaticData& data) const;

  JSON_RECORD_DECL(StaticFactionsQuestsData, JF(Initial, "i"), JF(Predefined, "p"));
};

struct StaticFactionsData final {
  int32_t FirstAppearanceDelaySeconds = 0;
  int32_t EventDurationSeconds = 0;
  int32_t EventCooldownSeconds = 0;
  std::vector<std::shared_ptr<Faction>> All;
  StaticFactionsAchievementsData Achievements;
  StaticFactionsNotesData Notes;
  StaticFactionsQuestsData Quests;

  std::shared_ptr<const Faction> One(FactionType type) const;
  // As One; LogicException 0 "Couldn't find [ {0} ] faction. There are only [ ... ]."
  const Faction& Required(FactionType type) const;
  // Builds the achievements' index (the static data's caching step).
  void Cache() { Achievements.Cache(); }

  JSON_RECORD_DECL(StaticFactionsData, JF(FirstAppearanceDelaySeconds, "d"),
                   JF(EventDurationSeconds, "s"), JF(EventCooldownSeconds, "w"), JF(All, "a"),
                   JF(Achievements, "c"), JF(Notes, "n"), JF(Quests, "q"));
};

// The achievement type on the current static data; its Required lookup (LogicException 0).
std::shared_ptr<const FactionAchievementType> AsType(FactionAchievementTypeId id,
                                                     const StaticData& data);

// The element-at-index failure of the faction tables.
[[noreturn]] void ThrowFactionIndexOutOfRange();

}  // namespace game
