/*
 * Turns a challenge's goal into a title and a progress pair by testing the goal kinds in a fixed
 * order and handing the first match to the overload for that kind. A daily challenge wraps a goal
 * of its own, so it has a second chain of tests, which reuses the visit overloads and, for
 * progress, the kill one. Titles go from a type id to its static row, from the row to a
 * localization key, and from the key to text that is formatted into a template. Progress pairs
 * computed from goal data pass through DefaultOrMax, which does the capping. The only state kept
 * between calls is the logger.
 */
#include "game/view_models/modules/challenge_chest/challenge_extension.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/app/localization.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on the first call and the reference is kept in a function-local static,
// so later calls skip the lookup and nothing runs at program start.
logging::ILog& ChallengeExtensionLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ChallengeExtension");
  return log;
}

// Joins the names when one title lists several scenes, objects or items.
constexpr std::string_view NameSeparator = " + ";

// A static row's name in the current language: its text is a localization key.
std::string ChallengeNameText(const std::shared_ptr<LocalizedText>& text,
                              core::ILocalization& localization) {
  // ToText gives the key, not the words to show, so it still has to go through Localize. A row
  // without a key yields an empty name and Localize is not called.
  const std::optional<std::string> key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

// Falls back to an empty name after a warning, so a caller can format the result without checking
// it.
std::string ItemName(InventoryItemTypeId id, const IStaticDataService& statics,
                     core::ILocalization& localization) {
  const auto type = AsType(id, statics);
  if (!type) {
    ChallengeExtensionLog().WarnFormat("Item type '{0}' was not found.", static_cast<int32_t>(id));
    return std::string();
  }
  return ChallengeNameText(type->Name, localization);
}

// The object type's description name; the lookup warns of a missing row.
std::string ObjectName(SceneObjectTypeId id, const IStaticDataService& statics,
                       core::ILocalization& localization) {
  // No warning is logged here, unlike in ItemName and SceneName, because AsType already does so
  // for scene objects. A row that exists but has no DescriptionInfo also gives an empty name.
  const auto type = AsType(id, statics);
  return type && type->DescriptionInfo
             ? ChallengeNameText(type->DescriptionInfo->Name, localization)
             : std::string();
}

std::string SceneName(SceneTypeId id, const IStaticDataService& statics,
                      core::ILocalization& localization) {
  // Scenes are found through the static data itself, so absent data, an absent UserScene table and
  // an unknown id all end in the same warning and empty name.
  const auto data = statics.Data();
  const auto scene = data && data->UserScene ? data->UserScene->Scene(id) : nullptr;
  if (!scene) {
    ChallengeExtensionLog().WarnFormat("Scene type '{0}' was not found.", static_cast<int32_t>(id));
    return std::string();
  }
  return ChallengeNameText(scene->Name, localization);
}

// Puts the separator only between parts: with an empty text, "A" gives "A", and then "B" gives "A
// + B".
void AppendPart(std::string& text, std::string_view part) {
  if (!text.empty()) text += NameSeparator;
  text += part;
}

}  // namespace

std::string ChallengeExtension::LocalizedName(const Challenge& challenge,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  // Daily is tested first and its result is final: a daily challenge without a goal gives an empty
  // title and the kinds below are not tried. Each of those needs both its wrapper and its Goal; if
  // either is null, the next kind is tested.
  if (challenge.Daily) return LocalizedName(*challenge.Daily, statics, localization);
  if (challenge.Kill && challenge.Kill->Goal) {
    return LocalizedName(*challenge.Kill->Goal, statics, localization);
  }
  if (challenge.Build && challenge.Build->Goal) {
    return LocalizedName(*challenge.Build->Goal, statics, localization);
  }
  if (challenge.Craft && challenge.Craft->Goal) {
    return LocalizedName(*challenge.Craft->Goal, statics, localization);
  }
  if (challenge.Visit && challenge.Visit->Goal) {
    return LocalizedName(*challenge.Visit->Goal, statics, localization);
  }
  return std::string();
}

std::string ChallengeExtension::LocalizedName(const DailyChallenge& daily,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  // A borrowed pointer; `daily` keeps the goal alive for the whole call.
  const DailyChallengeGoal* goal = daily.Goal.get();
  if (!goal) return std::string();
  // Only the first resource is named and counted. The list and its first entry are checked before
  // use, and a collect goal that fails the check drops to the tests below rather than returning
  // here.
  if (goal->Collect && !goal->Collect->Resources.empty() && goal->Collect->Resources.front()) {
    const auto& resource = *goal->Collect->Resources.front();
    return localization.LocalizeFormat(CollectTaskKey, resource.RequiredCount,
                                       ItemName(resource.TypeId, statics, localization));
  }
  // TypeId is optional for a kill target and is dereferenced below, so it is part of the
  // condition. This branch builds the plain count-and-creature text and does not look at weapon,
  // scene or attack type, which the KillChallengeGoal overload handles.
  if (goal->Kill && !goal->Kill->Npcs.empty() && goal->Kill->Npcs.front() &&
      goal->Kill->Npcs.front()->TypeId) {
    const auto& npc = *goal->Kill->Npcs.front();
    return localization.LocalizeFormat(KillTaskKey, npc.RequiredCount,
                                       ObjectName(*npc.TypeId, statics, localization));
  }
  if (goal->Loot && !goal->Loot->Chests.empty() && goal->Loot->Chests.front()) {
    const auto& chest = *goal->Loot->Chests.front();
    return localization.LocalizeFormat(LootTaskKey, chest.RequiredCount,
                                       ObjectName(chest.TypeId, statics, localization));
  }
  // From here to the visit goal the texts take a single number and need no static data lookup.
  if (goal->Complete)
    return localization.LocalizeFormat(CompleteKey, goal->Complete->RequiredCount);
  if (goal->LearnBlueprint) {
    return localization.LocalizeFormat(LearnBlueprintKey, goal->LearnBlueprint->RequiredCount);
  }
  if (goal->GainXp) return localization.LocalizeFormat(GainXpKey, goal->GainXp->RequiredAmount);
  if (goal->BeOnline) {
    return localization.LocalizeFormat(BeOnlineKey, goal->BeOnline->RequiredAmount);
  }
  if (goal->OpenSessionChest) {
    return localization.LocalizeFormat(OpenSessionChestKey, goal->OpenSessionChest->RequiredCount);
  }
  if (goal->Visit) return LocalizedName(*goal->Visit, statics, localization);
  return std::string();
}

// Picks one of four templates from the first target's weapon, creature, scenes and attack type.
// Entries after the first do not affect the title.
std::string ChallengeExtension::LocalizedName(const KillChallengeGoal& goal,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  if (goal.Npcs.empty() || !goal.Npcs.front()) return std::string();
  const auto& npc = *goal.Npcs.front();
  std::string result;
  // A weapon without a creature type is a complete title by itself, so it returns before the
  // scenes and the attack type are considered.
  if (npc.WeaponTypeId) {
    result = localization.LocalizeFormat(WeaponTaskTextKey, npc.RequiredCount,
                                         ItemName(*npc.WeaponTypeId, statics, localization));
    if (!npc.TypeId) return result;
  }
  const std::string creature =
      npc.TypeId ? ObjectName(*npc.TypeId, statics, localization) : std::string();
  // An unset scene list and an empty one mean the same: the kill is not tied to a scene, and the
  // attack type decides the text.
  if (!npc.SceneTypeIds || npc.SceneTypeIds->empty()) {
    // An unset AttackTypeId compares unequal to Shooting, so it gives the simple text. Any other
    // attack type that is set has no template here and returns the weapon text, or an empty string
    // if there is no weapon.
    const bool shooting = npc.AttackTypeId == WeaponAttackType::Shooting;
    if (npc.AttackTypeId && !shooting) return result;
    return localization.LocalizeFormat(shooting ? ShootingTaskTextKey : SimpleTaskTextKey,
                                       npc.RequiredCount, creature);
  }
  // Scenes are alternatives listed in one argument, for example "Forest + Cave", so the template
  // needs a single placeholder however many there are.
  std::string scenes;
  for (size_t i = 0; i < npc.SceneTypeIds->size(); ++i) {
    if (i > 0) scenes += NameSeparator;
    scenes += SceneName((*npc.SceneTypeIds)[i], statics, localization);
  }
  return localization.LocalizeFormat(SceneTaskTextKey, npc.RequiredCount, creature, scenes);
}

// All objects are named in one title, but the first alone decides whether it reads as an upgrade
// or a build.
std::string ChallengeExtension::LocalizedName(const BuildChallengeGoal& goal,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  if (goal.Objects.empty()) return std::string();
  const auto& first = goal.Objects.front();
  const auto firstType = first ? AsType(first->TypeId, statics) : nullptr;
  // A type with a predecessor is reached by upgrading that one. A null first entry or a type
  // without a static row counts as a build.
  const bool upgrade = firstType && firstType->PreviousTypeId.has_value();
  std::string names;
  for (size_t i = 0; i < goal.Objects.size(); ++i) {
    if (i > 0) names += NameSeparator;
    if (goal.Objects[i]) names += ObjectName(goal.Objects[i]->TypeId, statics, localization);
  }
  return localization.LocalizeFormat(upgrade ? UpgradeKey : BuildKey, names);
}

std::string ChallengeExtension::LocalizedName(const CraftChallengeGoal& goal,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  if (goal.Items.empty()) return std::string();
  std::string text;
  for (const auto& item : goal.Items) {
    if (!item) continue;
    // The count is added only when it differs from 1: an item needing 5 and one needing 1 read as
    // "Plank x5 + Axe". Null entries are skipped before AppendPart, so they leave no stray
    // separator.
    std::string part = ItemName(item->TypeId, statics, localization);
    if (item->RequiredCount != 1) part += base::Format(" x{0}", item->RequiredCount);
    AppendPart(text, part);
  }
  return localization.LocalizeFormat(CraftKey, text);
}

std::string ChallengeExtension::LocalizedName(const VisitChallengeGoal& goal,
                                              const IStaticDataService& statics,
                                              core::ILocalization& localization) {
  // Only the first location is named. Without one the title is empty, and Progress for the same
  // goal gives no pair.
  if (goal.Locations.empty() || !goal.Locations.front()) return std::string();
  return localization.LocalizeFormat(
      VisitKey, SceneName(goal.Locations.front()->TypeId, statics, localization));
}

std::optional<ChallengeExtension::ProgressPair> ChallengeExtension::Progress(
    const Challenge& challenge) {
  // Same order of tests as in LocalizedName, so title and progress come from the same goal kind.
  if (challenge.Daily) return Progress(*challenge.Daily);
  if (challenge.Kill && challenge.Kill->Goal) return Progress(*challenge.Kill->Goal);
  if (challenge.Build && challenge.Build->Goal) return Progress(*challenge.Build->Goal);
  if (challenge.Craft && challenge.Craft->Goal) return Progress(*challenge.Craft->Goal);
  if (challenge.Visit && challenge.Visit->Goal) return Progress(*challenge.Visit->Goal);
  // Also reached when a kind is present but its Goal is null, since the tests above require both.
  ChallengeExtensionLog().Error("Could not get Progress for challenge. Raw: [" +
                                json::ToJsonStr(challenge) + "]");
  return ProgressPair(0, 0);
}

std::optional<ChallengeExtension::ProgressPair> ChallengeExtension::Progress(
    const DailyChallenge& daily) {
  const DailyChallengeGoal* goal = daily.Goal.get();
  // A daily goal that is missing, unknown or has no first resource or chest reads as 0 of 1, that
  // is, not done, with a required part that can be divided by.
  if (!goal) return ProgressPair(0, 1);
  if (goal->Collect) {
    const auto& resources = goal->Collect->Resources;
    if (resources.empty() || !resources.front()) return ProgressPair(0, 1);
    return DefaultOrMax(resources.front()->CompletedCount, resources.front()->RequiredCount);
  }
  // Delegates to the kill overload, so a daily kill goal without a target reads (0, 0) rather than
  // (0, 1).
  if (goal->Kill) return Progress(*goal->Kill);
  if (goal->Loot) {
    const auto& chests = goal->Loot->Chests;
    if (chests.empty() || !chests.front()) return ProgressPair(0, 1);
    return DefaultOrMax(chests.front()->CompletedCount, chests.front()->RequiredCount);
  }
  if (goal->Complete) {
    return DefaultOrMax(goal->Complete->CompletedCount, goal->Complete->RequiredCount);
  }
  if (goal->LearnBlueprint) {
    return DefaultOrMax(goal->LearnBlueprint->CompletedCount, goal->LearnBlueprint->RequiredCount);
  }
  if (goal->OpenSessionChest) {
    return DefaultOrMax(goal->OpenSessionChest->CompletedCount,
                        goal->OpenSessionChest->RequiredCount);
  }
  if (goal->GainXp)
    return DefaultOrMax(goal->GainXp->CompletedAmount, goal->GainXp->RequiredAmount);
  if (goal->BeOnline) {
    return DefaultOrMax(goal->BeOnline->CompletedAmount, goal->BeOnline->RequiredAmount);
  }
  // May give no pair; the empty optional passes unchanged to the caller.
  if (goal->Visit) return Progress(*goal->Visit);
  return ProgressPair(0, 1);
}

ChallengeExtension::ProgressPair ChallengeExtension::Progress(const KillChallengeGoal& goal) {
  if (goal.Npcs.empty() || !goal.Npcs.front()) return ProgressPair(0, 0);
  return DefaultOrMax(goal.Npcs.front()->CompletedCount, goal.Npcs.front()->RequiredCount);
}

// Counts finished objects against the length of the list: two built out of three gives (2, 3). An
// empty list gives (0, 0).
ChallengeExtension::ProgressPair ChallengeExtension::Progress(const BuildChallengeGoal& goal) {
  int32_t built = 0;
  for (const auto& object : goal.Objects) {
    if (object && object->IsBuilt) ++built;
  }
  return DefaultOrMax(built, static_cast<double>(goal.Objects.size()));
}

// Adds up all items before capping: 2 of 5 and 3 of 3 give (5, 8). With no items both sums stay 0,
// so callers that divide must check the required part.
ChallengeExtension::ProgressPair ChallengeExtension::Progress(const CraftChallengeGoal& goal) {
  double completed = 0;
  double required = 0;
  for (const auto& item : goal.Items) {
    if (!item) continue;
    completed += item->CompletedCount;
    required += item->RequiredCount;
  }
  return DefaultOrMax(completed, required);
}

std::optional<ChallengeExtension::ProgressPair> ChallengeExtension::Progress(
    const VisitChallengeGoal& goal) {
  if (goal.Locations.empty() || !goal.Locations.front()) return std::nullopt;
  // A visit is all or nothing, so the pair is (0, 1) or (1, 1).
  return DefaultOrMax(goal.Locations.front()->IsVisited ? 1 : 0, 1);
}

// The first matching predicate wins; Undefined is left for a daily challenge that matches none of
// them.
DailyIconTypeId ChallengeExtension::IconTypeId(const DailyChallenge& daily) {
  if (daily.IsCollect()) return DailyIconTypeId::Collect;
  if (daily.IsKill()) return DailyIconTypeId::Kill;
  if (daily.IsLoot()) return DailyIconTypeId::Loot;
  if (daily.IsComplete()) return DailyIconTypeId::Complete;
  if (daily.IsLearnBlueprint()) return DailyIconTypeId::LearnBlueprint;
  if (daily.IsGainXp()) return DailyIconTypeId::GainXp;
  if (daily.IsBeOnline()) return DailyIconTypeId::BeOnline;
  if (daily.IsOpenSessionChest()) return DailyIconTypeId::OpenSessionChest;
  if (daily.IsVisit()) return DailyIconTypeId::Visit;
  return DailyIconTypeId::Undefined;
}

double ChallengeExtension::LeftTime(const DailyChallenge& daily) {
  // This check must come first: the line below dereferences Goal and its BeOnline without testing
  // them.
  if (!daily.IsBeOnline()) return 0;
  const auto& goal = *daily.Goal->BeOnline;
  // The cast makes the subtraction run in double. With 600 required and 450 completed, 150 are
  // left.
  return static_cast<double>(goal.RequiredAmount) - goal.CompletedAmount;
}

// Keeps a counter that ran past its goal from showing more than the goal: 7 of 5 becomes (5, 5),
// while 3 of 5 stays (3, 5).
ChallengeExtension::ProgressPair ChallengeExtension::DefaultOrMax(double completed,
                                                                  double required) {
  return ProgressPair(completed >= required ? required : completed, required);
}

std::string ChallengeExtension::DebugLocalizedTitle(const Challenge& challenge,
                                                    std::string_view text) {
  return base::Format("id = [{0}]. {1}", challenge.Id, text);
}

}  // namespace game
