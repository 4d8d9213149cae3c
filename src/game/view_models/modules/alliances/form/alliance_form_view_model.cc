/*
 * Drives the alliance window from two sources: the player's own membership record and the loaded
 * alliance, either of which can be absent. Enabling picks the starting tab and reads whether
 * missions are on; Subscribe and Refresh then work from that stored flag. Refresh sets the badges
 * that need no alliance first, and goes on to RefreshAlliance for the rest when an alliance is
 * held and is not being deleted. The chat and mission clicks read the model under a short guard of
 * their own before they act. TabIndex is shared state: clicks write it, and Refresh both reads it
 * and may move it.
 */
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"

#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on the first call and the reference kept for later ones.
logging::ILog& AllianceFormLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceFormViewModel");
  return log;
}

// Null when the model has no user yet or the user has no membership record, so callers test the
// result before use. A non-null result does not mean the player is in an alliance; InAlliance()
// tells that.
const ISpUserAllianceWrapperReadonly* Membership(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Alliance() : nullptr;
}

}  // namespace

void AllianceFormViewModel::OnEnabled() {
  // The callback holds a weak pointer, so waiting for the alliance does not keep a closed window
  // alive. Once the alliance is there it resubscribes as well as refreshes, because Subscribe
  // could not attach to the alliance's own events before.
  auto weak = WeakFrom(this);
  WaitForLoadedAlliance(*Initialization, [weak] {
    if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
  });
  // A tab asked for by the navigation wins. Without one, a member starts on Info and everybody
  // else, including a player with no membership record, on List.
  const auto& navigation = Navigation();
  if (navigation && navigation->SelectedTab()) {
    TabIndex.Set(*navigation->SelectedTab());
  } else {
    auto guard = _models->ReadOrUseCurrent();
    const ISpUserAllianceWrapperReadonly* own = Membership(*guard.Model());
    ShowTab(own && own->InAlliance() ? AllianceFormTabs::Info : AllianceFormTabs::List);
  }
  const auto settings = _settings->Get<AllianceSettings>();
  _missionsEnabled = settings && settings->Missions && settings->Missions->Enabled;
  _warnedMissingMission = false;
}

void AllianceFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Enabled whether or not an alliance is loaded, so its arrival or departure is noticed even when
  // the block below is skipped.
  subscriber.Enable(model.AllianceWrapperChanged);
  const ISpUserAllianceWrapperReadonly* own = Membership(model);
  if (own) subscriber.Enable(own->OnChanged);
  // The lambda captures locals by reference and dereferences model.Alliance() unchecked, so it
  // relies on running inside this call and with an alliance present.
  Initialization->Ready(guard, [&] {
    const ISpAllianceWrapperReadonly& alliance = *model.Alliance();
    subscriber.Enable(alliance.OnChanged);
    subscriber.Enable(alliance.Membership().OnChanged);
    subscriber.Enable(model.Chat().OnChanged);
    if (_missionsEnabled) {
      subscriber.Enable(alliance.Missions().OnChanged);
      if (own) subscriber.Enable(own->Missions().OnChanged);
    }
  });
}

void AllianceFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = Membership(model);
  const bool inAlliance = own && own->InAlliance();
  InAlliance.Set(inAlliance ? 1 : 0);
  // Invitations count only for a player outside an alliance: three held invitations give 3, and 0
  // after joining.
  InvitationCount.Set(inAlliance || !own ? 0 : static_cast<int32_t>(own->Invitations().size()));
  AllianceMissionAvailable.Set(_missionsEnabled);
  // While the chat tab is open the count is left alone, so messages arriving there do not bring
  // back the badge that OnChatTabClick cleared.
  if (TabIndex.Value() != static_cast<int32_t>(AllianceFormTabs::Chat)) {
    const auto room = FirstRoomOf(model, ChatRoomType::Alliance);
    UnreadMessageCount.Set(room ? model.Chat().GetUnreadCount(room->Id) : 0);
  }
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  if (!alliance || alliance->DeletionInProgress()) {
    // Tests the old value before the next line clears it, so the move to Info happens once, when
    // the members tab goes away. Later refreshes without an alliance leave the player on the tab
    // they chose, such as List.
    if (ShowMembersTab.Value()) ShowTab(AllianceFormTabs::Info);
    ShowMembersTab.Set(false);
    HasMissionReward.Set(false);
    HasAnyActiveMission.Set(false);
    return;
  }
  RefreshAlliance(model, *alliance);
}

void AllianceFormViewModel::RefreshAlliance(const IGameplayModelReadonly& model,
                                            const ISpAllianceWrapperReadonly& alliance) {
  ShowMembersTab.Set(true);
  const ISpUserAllianceWrapperReadonly* own = Membership(model);
  const bool leads = own && own->RankId() == AllianceMemberRankId::Leader;
  RequestsCount.Set(leads ? static_cast<int32_t>(alliance.Membership().Requests().All().size())
                          : 0);
  bool reward = false;
  bool active = false;
  if (_missionsEnabled && own) {
    const auto statics = _static->Data();
    // Points into the static data, and is null when any level on the way to the missions is
    // absent.
    const StaticAllianceMissionsData* missions =
        statics && statics->Alliance && statics->Alliance->Missions ? &*statics->Alliance->Missions
                                                                    : nullptr;
    // The two badges are independent. A finished mission with a claimable reward beside one still
    // running sets both; a finished, claimed one beside one the alliance has finished sets
    // neither.
    for (const auto& mission : own->Missions().All()) {
      if (!mission) continue;
      if (mission->Finished && !mission->RewardClaimed && mission->CanClaimReward(missions)) {
        reward = true;
      }
      if (mission->Finished) continue;
      // The player's record and the alliance come from different segments: a mission the
      // alliance does not hold counts as not running.
      const auto held = alliance.Missions().One(mission->Id);
      // The exchange runs only when the mission is not held, so held missions do not use up the
      // single warning.
      if (!held && !std::exchange(_warnedMissingMission, true)) {
        AllianceFormLog().Warn("the loaded alliance holds no mission " +
                               std::to_string(mission->Id) + " of the player's missions");
      }
      if (held && !held->Finished) active = true;
    }
  }
  HasMissionReward.Set(reward);
  HasAnyActiveMission.Set(active);
}

void AllianceFormViewModel::OnChatTabClick() {
  // Stays false when the user, the scenes or the sector is absent, so those cases also lead to the
  // popup. The guard ends with the inner block, before a popup opens or the tab changes.
  bool hasFire = false;
  {
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
    hasFire = sector && sector->ContainsAnyLevelOf(SceneObjectTypeId::SignalFire);
  }
  if (!hasFire) {
    auto popup = std::make_shared<RequiredPopupNavigation>(
        std::vector<InventoryItemTypeId>{kSignalFireItemType});
    popup->Title = RequiredForChatTitleKey;
    popup->Icon = static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Chat);
    popup->Description = RequiredForChatMsgKey;
    popup->Open();
    return;
  }
  // Showing the tab last means the room is already set when TabIndex changes; from then on Refresh
  // stops recounting unread messages.
  UnreadMessageCount.Set(0);
  AllianceChat->Set(ChatRoomType::Alliance);
  ShowTab(AllianceFormTabs::Chat);
}

void AllianceFormViewModel::OnMissionTabClick() {
  ShowTab(AllianceFormTabs::Missions);
  // The tab opens in any case; only the claim depends on these checks. The availability is the
  // value the last Refresh set.
  if (!AllianceMissionAvailable.Value() || _claimingMissed) return;
  bool missed = false;
  {
    auto guard = _models->ReadOrUseCurrent();
    const ISpUserAllianceWrapperReadonly* own = Membership(*guard.Model());
    missed = own && own->Missions().HasMissedRewards();
  }
  if (!missed) return;
  auto cmd = std::make_shared<AllianceMissionsClaimMissedRewardsCmd>();
  auto weak = WeakFrom(this);
  // The handler is attached and the flag raised before Execute, so a command that finishes at once
  // still ends with the flag lowered. Raising it afterwards would block later claims.
  cmd->IfFinished([weak] {
    if (auto self = weak.lock()) self->_claimingMissed = false;
  });
  _claimingMissed = true;
  cmd->Execute();
}

}  // namespace game
