#pragma once

// The raid targets panel of the world map's HUD, shown while it is enabled: the suggested players
// of one of the three skull categories, or the last attacker under the revenge tab, with the used
// and allowed attacks and the countdown to the server's next targets. It loads the records of the
// listed players it lacks, then those of their alliances, quietly; each id is asked for once while
// the panel stays enabled and the lists stay the same. The chosen tab survives closing. Main
// thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/raids/raid_target_item_view_model.h"

namespace game {

class RaidTargetsViewModel final : public GameplayRefreshableViewModel {
 public:
  core::Collection<RaidTargetItemViewModel> Targets;
  std::shared_ptr<TabButtonViewModel> TabSkull1;
  std::shared_ptr<TabButtonViewModel> TabSkull2;
  std::shared_ptr<TabButtonViewModel> TabSkull3;
  std::shared_ptr<TabButtonViewModel> TabRevenge;
  std::shared_ptr<CountdownTimerViewModel> LeftTimer = std::make_shared<CountdownTimerViewModel>();
  core::BoolProperty Active;
  core::Trigger OnCategoryChanged;
  core::BoolProperty RaidNotAvailable;
  core::StringProperty AttackLabel;
  core::BoolProperty NoTargets;

  VIEW_MODEL(RaidTargetsViewModel, GameplayRefreshableViewModel, VM_FIELD(Targets),
             VM_FIELD(TabSkull1), VM_FIELD(TabSkull2), VM_FIELD(TabSkull3), VM_FIELD(TabRevenge),
             VM_FIELD(LeftTimer), VM_FIELD(Active), VM_FIELD(OnCategoryChanged),
             VM_FIELD(RaidNotAvailable), VM_FIELD(AttackLabel), VM_FIELD(NoTargets),
             VM_COMMAND(OnMissClick))

  RaidTargetsViewModel();

  // Closes the panel.
  void OnMissClick();
  // The tabs' callback: another tab selects its list.
  void OnTabClick(const std::shared_ptr<core::ISelectable>& tab);
  // The rows' callback: at most one row of another player stays selected.
  void OnItemSelected(const std::shared_ptr<RaidTargetItemViewModel>& item);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  static constexpr std::string_view RaidKey = "l10n:map/player-interaction-popup/raid#label";
  static constexpr int32_t RevengeTabId = -1;

  // The four tabs in their order.
  std::vector<std::shared_ptr<TabButtonViewModel>> Tabs() const;
  // The ids of the selected list; none for the revenge tab without an attacker. A category the
  // server's record lacks gives an empty list with one warning.
  std::optional<std::vector<int64_t>> SelectedIds(const IGameplayModelReadonly& model);
  // Asks once for the notes of the ids the cache lacks, then for their alliances.
  void LoadMissingUsers(const IGameplayModelReadonly& model, const std::vector<int64_t>& ids);
  void LoadMissingAlliances(const IGameplayModelReadonly& model, const std::vector<int64_t>& ids);

  int32_t _lastSelectedTabId = 0;
  base::EventSubscription<> _timerExpired;
  // What was asked for while enabled, forgotten when the target lists change.
  std::set<int64_t> _askedUserIds;
  std::set<int64_t> _askedAllianceIds;
  std::vector<int64_t> _askedForLists;
  bool _usersQueryRunning = false;
  bool _alliancesQueryRunning = false;
  std::set<int32_t> _warnedCategories;

  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
