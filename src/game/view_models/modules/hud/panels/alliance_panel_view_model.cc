/*
 * Drives the HUD's alliance button: whether it is enabled, whether the player is a member, and
 * whether missions are running or have a reward to claim. The user's membership and the alliance
 * itself are separate model parts, and the alliance may appear later than the membership. Work
 * that needs the alliance therefore goes through Initialization, which OnEnabled sets up to watch
 * for it and which Subscribe and Refresh then consult. A click reads the model afresh and does not
 * depend on the published flags.
 */
#include "game/view_models/modules/hud/panels/alliance_panel_view_model.h"

#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"

namespace game {
namespace {

// Missing settings or a missing missions section count as switched off. The pointer is only read
// during the call, so callers may pass one taken from a temporary.
bool MissionsOn(const AllianceSettings* settings) {
  return settings && settings->Missions && settings->Missions->Enabled;
}

}  // namespace

void AlliancePanelViewModel::OnEnabled() {
  const auto settings = _serverSettings->Get<AllianceSettings>();
  // Read once per enabling; Refresh does not update it.
  IsEnable.Set(settings && settings->Enabled);
  // The callback holds a weak reference, so it does not keep the view model alive and does nothing
  // once it is gone.
  auto weak = WeakFrom(this);
  Initialization
      ->Of([](core::GuardRef<IGameplayModelReadonly> guard) { return guard.Model()->Alliance(); })
      .When({[](core::GuardRef<IGameplayModelReadonly> guard)
                 -> core::IEvent<IGameplayModelReadonly>& {
        return guard.Model()->AllianceWrapperChanged;
      }})
      .Do([weak] {
        if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
      });
  // Comes last so that Initialization is configured before the base class starts its own work, as
  // Subscribe and Refresh both use it.
  GameplayRefreshableViewModel::OnEnabled();
}

void AlliancePanelViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Subscribed outside Ready, as are the membership's changes, so that the panel also reacts while
  // there is no alliance.
  subscriber.Enable(model.AllianceWrapperChanged);
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  if (membership) subscriber.Enable(membership->OnChanged);
  Initialization->Ready(guard, [&] {
    // Dereferences the alliance unchecked, so this belongs inside Ready, which waits for the
    // wrapper selected in OnEnabled.
    subscriber.Enable(model.Alliance()->OnChanged);
    if (membership && MissionsOn(_serverSettings->Get<AllianceSettings>().get())) {
      subscriber.Enable(membership->Missions().OnChanged);
    }
  });
}

void AlliancePanelViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  InAlliance.Set(membership && membership->InAlliance() ? 1 : 0);
  // Clears both flags here because RefreshAlliance returns early without an alliance and would
  // leave the former one's marks on the button.
  if (!model.Alliance()) {
    HasMissionReward.Set(false);
    HasActiveMission.Set(false);
    return;
  }
  Initialization->Ready(guard, [&] { RefreshAlliance(model); });
}

void AlliancePanelViewModel::RefreshAlliance(const IGameplayModelReadonly& model) {
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // While the alliance is being deleted, the mission flags keep their last values.
  if (!alliance || alliance->DeletionInProgress()) return;
  const bool missionsOn = MissionsOn(_serverSettings->Get<AllianceSettings>().get());
  IsAllianceMissionsEnable.Set(missionsOn);
  bool reward = false;
  const ISpUserAllianceWrapperReadonly* membership =
      model.HasUser() ? model.User().Alliance() : nullptr;
  if (missionsOn && membership) {
    // Held in a local for the whole loop, because the raw missions pointer below points into it.
    // That pointer is null when the static data has no alliance missions.
    const auto data = _static->Data();
    const StaticAllianceMissionsData* missions =
        data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
    // Rewards come from the user's own missions, while the active flag below comes from the
    // alliance's. One finished, unclaimed and claimable mission in the first list and one
    // unfinished in the second set both flags.
    for (const auto& mission : membership->Missions().All()) {
      if (mission && mission->Finished && !mission->RewardClaimed &&
          mission->CanClaimReward(missions)) {
        reward = true;
      }
    }
  }
  // Published even with missions off, when both flags stay false, so switching missions off clears
  // old marks.
  HasMissionReward.Set(reward);
  bool active = false;
  if (missionsOn) {
    for (const auto& mission : alliance->Missions().All()) {
      if (mission && !mission->Finished) active = true;
    }
  }
  HasActiveMission.Set(active);
}

// Opens the alliance form if the sector's furniture includes a HouseColors object, otherwise a
// popup naming that item as required. Without a user, scenes or a sector nothing is found and the
// popup opens. Membership is not consulted.
void AlliancePanelViewModel::OnClick() {
  bool banner = false;
  {
    // The guard lives only in this block; the answer leaves it as a plain bool, so the model is no
    // longer held when a window opens.
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    if (const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr) {
      for (const auto& object : sector->Furniture()) {
        if (object && object->TypeId == SceneObjectTypeId::HouseColors) banner = true;
      }
    }
  }
  if (banner) {
    std::make_shared<AllianceFormNavigation>()->Open();
    return;
  }
  auto popup = std::make_shared<RequiredPopupNavigation>(
      std::vector<InventoryItemTypeId>{kHouseColorsItemType});
  popup->Title = RequiredForAllianceTitleKey;
  popup->Description = RequiredForAllianceMsgKey;
  popup->Icon = static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Clan);
  popup->Open();
}

}  // namespace game
