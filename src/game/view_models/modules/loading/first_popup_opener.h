#pragma once

// Picks the one popup that greets the player once the first scene has opened: the report of a
// raid on the player's camp, else (for a player the rule lets through) the weekly loyalty
// program's claimable reward, else the bank's first best offer. Owned by the loading screen's
// view model; main thread, under the caller's read guard of the gameplay model, to which the
// offer popup's model reference is tied. Model failures pass to the caller.

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class FirstPopupOpener final {
 public:
  // Opens at most one popup. `isNewUser`: the sign-in created the player; `firstLoginOnly`: the
  // once-a-day rule applies.
  void TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard, bool isNewUser,
                    bool firstLoginOnly);

 private:
  bool TryLoadRaidReport(core::GuardRef<IGameplayModelReadonly> guard);
  // With the rule on, reads and stamps the stored day, also when it answers false.
  bool CanShow(bool isNewUser, bool firstLoginOnly);
  bool TryShowLoyaltyReward(core::GuardRef<IGameplayModelReadonly> guard);
  bool HasLoyaltyReward(core::GuardRef<IGameplayModelReadonly> guard,
                        LoyaltyProgramTypeId programTypeId) const;
  void TryShowFirstBestOffer(core::GuardRef<IGameplayModelReadonly> guard);

  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
