/*
 * Reads the player's faction quests and enables the change events of the screens that show them.
 * RunningFactionEvent picks from what FactionQuestsOf lets through, so both agree on what a
 * faction quest is. A missing player, quest list or static data gives an empty result rather than
 * an error.
 */
#include "game/view_models/modules/factions/faction_events.h"

#include <array>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

std::vector<std::shared_ptr<const AdventureQuest>> FactionQuestsOf(
    const IGameplayModelReadonly& model, const StaticData* statics) {
  std::vector<std::shared_ptr<const AdventureQuest>> found;
  const auto* quests = model.HasUser() ? model.User().AdventureQuests() : nullptr;
  if (!quests || !statics) return found;
  for (const auto& quest : quests->All()) {
    // Whether a quest is a faction quest is known to its static type, so a quest whose type is not
    // found is left out.
    const auto type = quest ? quest->Type(*statics) : nullptr;
    if (type && type->IsFaction()) found.push_back(quest);
  }
  return found;
}

std::shared_ptr<const AdventureQuest> RunningFactionEvent(const IGameplayModelReadonly& model,
                                                          const StaticData* statics) {
  std::shared_ptr<const AdventureQuest> first;
  for (const auto& quest : FactionQuestsOf(model, statics)) {
    // Skipping quests without a close time also lets the comparison below dereference the time of
    // first without a test.
    if (!quest->WillBeClosedAt) continue;
    // Strictly earlier wins, so a tie keeps the quest that comes first: close times of 18:00,
    // 15:00 and 15:00 give the second quest.
    if (!first || *quest->WillBeClosedAt < *first->WillBeClosedAt) first = quest;
  }
  return first;
}

std::optional<base::DateTime> FactionsNow(const IGameplayModelReadonly& model) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  return normalization ? std::optional<base::DateTime>(normalization->Time()) : std::nullopt;
}

void EnableOnFactionEvents(GameplayRefreshableViewModelSubscriber& subscriber,
                           const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpFactionsWrapperReadonly* factions = user.Factions();
  if (factions) {
    for (const FactionType type :
         std::array{FactionType::Rogues, FactionType::Wizards, FactionType::Defenders}) {
      // A faction has an event of its own besides the one of the whole set enabled below, so both
      // are followed.
      if (const auto faction = factions->One(type)) subscriber.Enable(faction->OnChanged);
    }
  }
  // Independent of the factions: the quests are followed even when the player has no faction data.
  if (const auto* quests = user.AdventureQuests()) subscriber.Enable(quests->OnChanged);
  if (factions) subscriber.Enable(factions->OnChanged);
}

}  // namespace game
