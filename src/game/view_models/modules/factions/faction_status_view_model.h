#pragma once

// The status tab of the factions form: one row per faction (name, rank title, stars) and one
// countdown, to the close of the running faction event quest when there is one, else to the next
// faction event. Main thread.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class IGameplayModelReadonly;

// One faction's row of the status tab.
class FactionInfoItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<IGameplayModelReadonly, FactionType> {
 public:
  // {0} the title's name in lower case.
  static constexpr const char* RankKey = "l10n:factions/factions-achievement?id={0}#label";
  // {0} the faction's name in lower case.
  static constexpr const char* FactionNameKey = "l10n:faction/faction-name?id={0}#label";

  core::IntProperty Level;
  core::IntProperty FactionTypeId;
  core::StringProperty Rank;
  core::StringProperty FactionName;

  VIEW_MODEL(FactionInfoItemViewModel, core::RootSimpleViewModel, VM_FIELD(Level),
             VM_FIELD(FactionTypeId), VM_FIELD(Rank), VM_FIELD(FactionName))

  // Under the caller's read guard; a faction the player lacks leaves the row as it was.
  void Set(const IGameplayModelReadonly& guard, const FactionType& factionTypeId) override;
};

class FactionStatusViewModel final : public GameplayRefreshableViewModel {
 public:
  std::shared_ptr<CountdownTimerViewModel> NextEventCountdown =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<CountdownTimerViewModel> ActiveEventCountdown =
      std::make_shared<CountdownTimerViewModel>();
  core::Collection<FactionInfoItemViewModel> FactionInfoItems;
  core::BoolProperty HasActiveEvent;

  VIEW_MODEL(FactionStatusViewModel, GameplayRefreshableViewModel, VM_FIELD(NextEventCountdown),
             VM_FIELD(ActiveEventCountdown), VM_FIELD(FactionInfoItems), VM_FIELD(HasActiveEvent))

  FactionStatusViewModel() = default;

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // A missing faction was logged in this enabling.
  bool _warnedMissing = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
