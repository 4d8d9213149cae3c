#pragma once

// The faction quest watcher, a child of the location HUD without visible members: while no
// faction event quest runs it waits on the normalization ticks for the next faction event's time
// and then asks the server for the quest, one command at a time and once per event time. A quest
// given while the hero is in the home sector leaves the adventure-quest screens their flag.
// Main thread.

#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class FactionQuestGiverViewModel final : public GameplayRefreshableViewModel {
 public:
  FactionQuestGiverViewModel() = default;

  VIEW_MODEL(FactionQuestGiverViewModel, GameplayRefreshableViewModel)

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The server switched factions on; read at each enable.
  bool _switch = false;
  bool _asking = false;
  // The event time of the last answered request; nothing is asked again until the event time
  // moves past it.
  std::optional<base::DateTime> _askedFor;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
};

}  // namespace game
