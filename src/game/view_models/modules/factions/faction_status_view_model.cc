/*
 * Shows the player's factions as rows and runs the countdown that fits the current event state.
 * Subscribe ties the view model to the faction events, and each Refresh that knows the current
 * time starts at most one countdown and stops the other. It then passes the held factions to the
 * row collection, whose rows read names, titles and stars from the same guarded model.
 */
#include "game/view_models/modules/factions/faction_status_view_model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/factions/faction_events.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& StatusLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FactionStatusViewModel");
  return log;
}

}  // namespace

void FactionStatusViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  // Rearms the warning, so each enabling can log one missing faction again.
  _warnedMissing = false;
}

void FactionInfoItemViewModel::Set(const IGameplayModelReadonly& guard,
                                   const FactionType& factionTypeId) {
  const auto* factions = guard.HasUser() ? guard.User().Factions() : nullptr;
  const auto faction = factions ? factions->One(factionTypeId) : nullptr;
  // Checked before the first setter, so the row is either filled completely or not touched.
  if (!faction) return;
  Level.Set(faction->Stars());
  FactionTypeId.Set(static_cast<int32_t>(factionTypeId));
  Rank.SetLocalizedValue(
      std::optional<std::string>(base::Format(RankKey, EnumLowerCase(faction->Title()))));
  // For Wizards the key becomes "l10n:faction/faction-name?id=wizards#label".
  FactionName.SetLocalizedValue(
      std::optional<std::string>(base::Format(FactionNameKey, EnumLowerCase(factionTypeId))));
}

void FactionStatusViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  EnableOnFactionEvents(subscriber, *guard.Model());
}

void FactionStatusViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto now = FactionsNow(model);
  // Without a current time no remaining time can be computed, so the countdowns, the flag and the
  // rows keep their state.
  if (!now) return;
  const auto statics = _staticData->Data();
  const auto running = RunningFactionEvent(model, statics.get());
  if (running) {
    // The other countdown stops first, so the two do not run together. A quest closing at 12:30,
    // seen at 12:10, starts this one with 1200 seconds.
    NextEventCountdown->Stop();
    ActiveEventCountdown->Start((*running->WillBeClosedAt - *now).TotalSeconds(),
                                core::DateFormatSize::Two, std::nullopt);
  } else {
    ActiveEventCountdown->Stop();
    const auto* factions = model.User().Factions();
    if (factions) {
      NextEventCountdown->Start((factions->NextEventWillAppearAt() - *now).TotalSeconds(),
                                core::DateFormatSize::Two, std::nullopt);
    } else {
      // Without faction data there is no next event time, so both countdowns end up stopped.
      NextEventCountdown->Stop();
    }
  }
  HasActiveEvent.Set(running != nullptr);
  // Ascending by value; a faction the player's part lacks has no row.
  const auto* factions = model.User().Factions();
  std::vector<FactionType> held;
  for (const FactionType type :
       std::array{FactionType::Defenders, FactionType::Wizards, FactionType::Rogues}) {
    if (factions && factions->One(type)) {
      held.push_back(type);
    } else if (!_warnedMissing) {
      // One flag serves all three factions: if Wizards and Rogues are both missing, only Wizards
      // is logged.
      _warnedMissing = true;
      StatusLog().WarnFormat("The player has no {0} faction", ToString(type));
    }
  }
  core::CollectionSetterExtensions::Set(FactionInfoItems, model, held);
}

}  // namespace game
