#pragma once

// The alliance window "AllianceForm": the open tab, the alliance tab (creation or information),
// the alliance chat room, the members tab's offer and the tab buttons' badges (missions, join
// requests for the leader, invitations held, unread alliance messages). It follows the player's
// membership and the loaded alliance, moving to the information tab when the members tab goes
// away, and never closes itself. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"
#include "game/view_models/modules/alliances/alliance_tab_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/chat/chat_room_view_model.h"

namespace game {

class AllianceFormViewModel final
    : public WindowGameplayRefreshableViewModel<AllianceFormNavigation> {
 public:
  static constexpr const char* RequiredForChatTitleKey = "l10n:required-popup/header-chat#title";
  static constexpr const char* RequiredForChatMsgKey = "l10n:required-popup/message-chat#message";

  std::shared_ptr<AllianceTabViewModel> AllianceTab = std::make_shared<AllianceTabViewModel>();
  std::shared_ptr<ChatRoomViewModel> AllianceChat = std::make_shared<ChatRoomViewModel>();
  core::BoolProperty ShowMembersTab;
  core::BoolProperty HasMissionReward;
  core::BoolProperty HasAnyActiveMission;
  core::BoolProperty AllianceMissionAvailable;
  core::IntProperty InAlliance;
  core::IntProperty TabIndex;
  core::IntProperty RequestsCount;
  core::IntProperty InvitationCount;
  core::IntProperty UnreadMessageCount;
  std::shared_ptr<game::Initialization<ISpAllianceWrapperReadonly>> Initialization =
      std::make_shared<game::Initialization<ISpAllianceWrapperReadonly>>();

  VIEW_MODEL(AllianceFormViewModel, WindowGameplayRefreshableViewModel<AllianceFormNavigation>,
             VM_FIELD(AllianceTab), VM_FIELD(AllianceChat), VM_FIELD(ShowMembersTab),
             VM_FIELD(HasMissionReward), VM_FIELD(HasAnyActiveMission),
             VM_FIELD(AllianceMissionAvailable), VM_FIELD(InAlliance), VM_FIELD(TabIndex),
             VM_FIELD(RequestsCount), VM_FIELD(InvitationCount), VM_FIELD(UnreadMessageCount),
             VM_FIELD(Initialization), VM_COMMAND(OnLevelUpTabClick),
             VM_COMMAND(OnAllianceTabClick), VM_COMMAND(OnListTabClick),
             VM_COMMAND(OnMembersTabClick), VM_COMMAND(OnChatTabClick),
             VM_COMMAND(OnMissionTabClick))

  void OnLevelUpTabClick() { ShowTab(AllianceFormTabs::LevelUp); }
  void OnAllianceTabClick() { ShowTab(AllianceFormTabs::Info); }
  void OnListTabClick() { ShowTab(AllianceFormTabs::List); }
  void OnMembersTabClick() { ShowTab(AllianceFormTabs::Members); }
  // The alliance room with the badge cleared, or, without a signal fire in the home sector, the
  // popup naming it.
  void OnChatTabClick();
  // Then claims the missed mission rewards, once at a time, when the missions are on.
  void OnMissionTabClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void ShowTab(AllianceFormTabs tab) { TabIndex.Set(static_cast<int32_t>(tab)); }
  void RefreshAlliance(const IGameplayModelReadonly& model,
                       const ISpAllianceWrapperReadonly& alliance);

  // Read once per enabling.
  bool _missionsEnabled = false;
  bool _claimingMissed = false;
  // One warning per enabling for a player mission the loaded alliance does not hold.
  bool _warnedMissingMission = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
