#pragma once

// One alliance's public facts and, for the player's own alliance, its actions: editing and the
// language (leader), leaving (anyone else), cancelling a pending deletion and the countdown to it.
// Shows the loaded alliance (own mode) or a visited alliance's snapshot (visited mode: data with
// AllianceData), which subscribes nothing. A reply acts only on the enabling that sent its
// command; a press while the same command runs does nothing. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_settable_data.h"

namespace game {

class ISpAllianceWrapperReadonly;

class AllianceInfoViewModel final : public GameplayRefreshableViewModel {
 public:
  using SettableData = AllianceInfoSettableData;

  static constexpr const char* AllianceLeavePopupHeaderKey =
      "l10n:alliance-form/members-tab/member-item/leave-alliance-confirmation/header#title";
  static constexpr const char* AllianceLeavePopupDescriptionKey =
      "l10n:alliance-form/members-tab/member-item/leave-alliance-confirmation/description#message";

  std::shared_ptr<AllianceCommonInfoViewModel> CommonInfo =
      std::make_shared<AllianceCommonInfoViewModel>();
  core::BoolProperty CanEdit;
  core::BoolProperty CanLeave;
  core::BoolProperty IsShowMembersButton;
  // The time left until the deletion; empty when none is pending.
  core::StringProperty DeletionTime;
  std::shared_ptr<game::Initialization<ISpAllianceWrapperReadonly>> Initialization =
      std::make_shared<game::Initialization<ISpAllianceWrapperReadonly>>();

  VIEW_MODEL(AllianceInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(CommonInfo),
             VM_FIELD(CanEdit), VM_FIELD(CanLeave), VM_FIELD(IsShowMembersButton),
             VM_FIELD(DeletionTime), VM_FIELD(Initialization), VM_COMMAND(OnEdit),
             VM_COMMAND(OnShowMembers), VM_COMMAND(OnRemoveCancel), VM_COMMAND(OnLeave),
             VM_COMMAND(OnLanguageChange))

  // Keeps the data and subscribes anew for its mode.
  void Set(const SettableData& data);

  // The edit popup over the shown description, status and level; marks dirty when it applies.
  void OnEdit();
  void OnShowMembers();
  void OnRemoveCancel();
  // Asks first; only Yes sends the leave, with the input blocked while it runs.
  void OnLeave();
  // Leader only: the language popup; a new language is shown and sent.
  void OnLanguageChange();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  bool IsVisit() const { return _data && _data->AllianceData; }
  void UpdateCountdown(core::GuardRef<IGameplayModelReadonly> guard);
  void Leave();
  // True while this enabling is the one `enabling` names.
  bool StillShown(int64_t enabling) const { return Enabled() && _enabling == enabling; }

  std::optional<SettableData> _data;
  int64_t _enabling = 0;
  bool _leaving = false;
  bool _cancelling = false;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
