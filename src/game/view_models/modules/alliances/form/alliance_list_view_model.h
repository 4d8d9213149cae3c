#pragma once

// The alliance form's list tab: the alliances list and the invitations held as two sub-tabs, and
// the screens stacked on them with a back button: a visited alliance's information and members,
// and the player's own alliance's information. Only the latest visit's reply is shown, and only
// while its screen is; the visited members come leader first, then by level. Made by its view.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_invitation_tab_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_tab_view_model.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"

namespace game {

struct VisitAllianceOut;

enum class AllianceListTabs : int32_t { ListTab = 0, InvitationTab = 1 };
std::string ToString(AllianceListTabs tab);

enum class AllianceListState : int32_t {
  List = 0,
  AllianceInfo = 1,
  MembersInfo = 2,
  UserMembersInfo = 3,
  UserAllianceInfo = 4
};

class AllianceListViewModel final : public RootGameplayRefreshableViewModel,
                                    public IAllianceInfoHandler,
                                    public IAllianceMembersInfoHandler {
 public:
  // {0} the sub-tab's name in lower case.
  static constexpr const char* AllianceListTabNameKey =
      "l10n:alliance-form/list-tab/sub-tab-button?tab={0}#label";

  core::Collection<TabButtonViewModel> Tabs;
  core::Collection<MemberItemViewModel> Members;
  std::shared_ptr<AllianceListTabViewModel> ListTab = std::make_shared<AllianceListTabViewModel>();
  std::shared_ptr<AllianceInvitationTabViewModel> InvitationTab =
      std::make_shared<AllianceInvitationTabViewModel>();
  std::shared_ptr<AllianceInfoViewModel> AllianceInfo = std::make_shared<AllianceInfoViewModel>();
  core::IntProperty ListState;
  core::BoolProperty ShowBackButton;
  core::BoolProperty IsEmptyMembers;
  core::IntProperty SelectedTabIndex;

  VIEW_MODEL(AllianceListViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Tabs),
             VM_FIELD(Members), VM_FIELD(ListTab), VM_FIELD(InvitationTab), VM_FIELD(AllianceInfo),
             VM_FIELD(ListState), VM_FIELD(ShowBackButton), VM_FIELD(IsEmptyMembers),
             VM_FIELD(SelectedTabIndex), VM_COMMAND(OnBackButtonClick))

  // Another alliance: its information at once, filled by the visit's reply.
  void SetAllianceInfo(const ::game::AllianceNote& note) override;
  // The player's alliance, without its members button.
  void SetUserAllianceInfo() override;
  void ShowAllianceMembers() override { SetState(AllianceListState::MembersInfo); }
  void ShowUserAllianceMembers() override { SetState(AllianceListState::UserMembersInfo); }

  void OnBackButtonClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void SetState(AllianceListState state);
  void SetSelectedIndex(int32_t index);
  // Enables the selected sub-tab's view model and disables the other.
  void SwitchSubTab();
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& button);
  void ApplyVisit(const ::game::AllianceNote& note, const VisitAllianceOut& reply);
  void FillMembers(const VisitAllianceOut& reply);

  std::shared_ptr<core::ISelectable> _selectedButton;
  int64_t _enabling = 0;
  // Counts visits, so that only the latest one's reply is shown.
  int64_t _visits = 0;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
