/*
 * Requests a new faction quest once the next event is due. Refresh decides whether to wait: with
 * the feature on and no faction event running, it enables the normalization callback.
 * RefreshOnNormalized then compares the player's time with the event's and, once it is due, stops
 * the callback and executes the command. The _asking flag keeps requests from overlapping, and
 * _askedFor remembers the event time already served.
 */
#include "game/view_models/modules/factions/faction_quest_giver_view_model.h"

#include <memory>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/factions/commands/give_faction_quest.h"
#include "game/models/gameplay/modules/factions/factions_settings.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"
#include "game/view_models/modules/factions/faction_events.h"

namespace game {

void FactionQuestGiverViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  const auto settings = _serverSettings->Get<FactionsSettings>();
  // Missing settings count as switched off. The value is read on enabling, so a later change of
  // the settings is not seen until the next one.
  _switch = settings && settings->Enabled;
}

void FactionQuestGiverViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (_switch) EnableOnFactionEvents(subscriber, *guard.Model());
}

void FactionQuestGiverViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!_switch || !model.HasUser()) return;
  const auto statics = _staticData->Data();
  // A running event needs no request, so this refresh does not start watching the time.
  if (RunningFactionEvent(model, statics.get())) return;
  Subscriber.EnableOnNormalized(guard);
}

void FactionQuestGiverViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto now = FactionsNow(model);
  const auto* factions = model.HasUser() ? model.User().Factions() : nullptr;
  if (!_switch || !now || !factions) return;
  const base::DateTime eventAt = factions->NextEventWillAppearAt();
  // With the event at 12:00, a time of 11:59 returns here and keeps the callback enabled; 12:00
  // itself goes on.
  if (eventAt > *now) return;
  // Stopped before the checks below, so a request turned down there is not tried again at each
  // normalization; a later Refresh can enable the callback again. Once 12:00 was served, 12:00 is
  // turned down and 18:00 passes.
  Subscriber.DisableOnNormalized();
  // One request at a time, and one per event time.
  if (_asking || (_askedFor && eventAt <= *_askedFor)) return;
  const auto* scenes = model.User().Scenes();
  // Read now and captured by value, since the callback may run when the guard is gone and the
  // scene has changed.
  const bool inSector = scenes && scenes->IsSectorCurrent();
  auto cmd = std::make_shared<GiveFactionQuest>();
  // The flag is saved also when the HUD closed meanwhile: the quest was given.
  cmd->IfOk([weak = WeakFrom(this), settings = _localSettings.Get(), inSector, eventAt] {
    if (const auto self = weak.lock()) self->_askedFor = eventAt;
    if (inSector && settings) {
      auto stored = std::make_shared<AdventureQuestLocalStorage>();
      stored->IsQuestJustGiven = true;
      settings->Save(std::move(stored));
    }
  });
  // A refused request may be asked again at the next event-driven refresh.
  cmd->IfError([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_askedFor.reset();
  });
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_asking = false;
  });
  // Set before Execute, so that a finish inside that call is not overwritten with true, which
  // would block later requests.
  _asking = true;
  cmd->Execute();
}

}  // namespace game
