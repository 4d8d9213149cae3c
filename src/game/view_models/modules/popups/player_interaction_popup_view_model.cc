/*
 * Fills the card of another player from the read model when the popup is enabled, and handles the
 * leader's invite and withdraw buttons. Enabling first sorts out the viewing player's own id, then
 * copies the cached note into the card's properties and the raid block, and only then runs the
 * base class, whose text and rows come from GetDescription and GetParams. The level and the two
 * limit flags are kept in plain members: the fill writes them, and the description and the invite
 * click read them later.
 */
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"

#include <algorithm>
#include <cstddef>

#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"

namespace game {
namespace {

// The other player's camp levels travel as doubles; the indicator shows whole levels.
int32_t WholeSectorLevel(double level) { return static_cast<int32_t>(level); }

}  // namespace

// The raid block is this popup's child and is dropped with it.
PlayerInteractionPopupViewModel::PlayerInteractionPopupViewModel()
    : Raid(std::make_shared<RaidViewModel>([this] { OnCloseButtonClick(); })) {}

// For the viewing player's own id only IsMyAvatar is set: the return comes before the fill and the
// base call, so neither the card nor the rows are refreshed.
void PlayerInteractionPopupViewModel::OnEnabled() {
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  // Held until the method returns, so the note, the raid block and the base call all work under
  // the same read guard.
  core::Guard<IGameplayModelReadonly> guard = _modelService->Read();
  const IGameplayModelReadonly& model = *guard.Model();
  if (model.User().Id() == navigation->UserId()) {
    IsMyAvatar.Set(true);
    return;
  }
  IsMyAvatar.Set(false);
  const auto note = model.UserNotes().Get(navigation->UserId());
  if (note) {
    FillCard(model, *note);
    Raid->Set(guard, *note);
  }
  // Without the note (the openers open the card only for cached players) the card keeps its
  // values; the texts and the rows are still shown.
  PlayerInteractionPopupBase::OnEnabled();
}

// Must run before the base OnEnabled, because it stores the level that GetDescription formats.
void PlayerInteractionPopupViewModel::FillCard(const IGameplayModelReadonly& model,
                                               const UserNote& note) {
  Avatar->Set({static_cast<int32_t>(note.AvatarTypeId), false, nullptr});
  Name.Set(note.Name);
  RatingsPlaces->Set(note.Id);
  Level.Set(note.Level);
  lvl = note.Level;
  // The cast drops the fraction, so a protection level of 3.9 is shown as 3.
  Defense->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Protection),
               WholeSectorLevel(note.SectorProtectionLevel));
  Development->Set(static_cast<int32_t>(SceneDevelopmentTypeId::Technology),
                   WholeSectorLevel(note.SectorTechnologyLevel));
  // Null both when the player has no alliance and when the alliance's note is not in the model;
  // either way the abbreviation is emptied, so that one from an earlier fill does not stay.
  const auto alliance = note.AllianceId ? model.AllianceNotes().Get(*note.AllianceId) : nullptr;
  if (alliance) {
    if (alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
    AllianceAbbr.Set(alliance->ShortName);
  } else {
    AllianceAbbr.Set(std::string());
  }
  FillInviteControls(model, note);
}

// Decides whether the invitation block is shown and which of its two buttons is offered. The block
// needs a viewing player who leads a loaded alliance, and another player who belongs to none.
void PlayerInteractionPopupViewModel::FillInviteControls(const IGameplayModelReadonly& model,
                                                         const UserNote& note) {
  const ISpUserAllianceWrapperReadonly* own = model.User().Alliance();
  // The player's membership and the loaded alliance arrive apart: without the alliance there is
  // nothing to invite into yet.
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  const bool leads = own && own->InAlliance() && own->RankId() == AllianceMemberRankId::Leader;
  if (!leads || !alliance || note.Level <= alliance->Membership().Members().RequiredLevel() ||
      note.AllianceId) {
    ShowAllianceInvitation.Set(false);
    return;
  }
  const auto invitations = alliance->Membership().Invitations().All();
  // A pending invitation is matched by user id; the result picks exactly one of the two buttons,
  // withdraw if found and send if not.
  const bool invited =
      std::any_of(invitations.begin(), invitations.end(),
                  [&note](const auto& invitation) { return invitation->UserId == note.Id; });
  const auto statics = _staticData->Data();
  isMembersLimitReach = alliance->Membership().Members().LimitReached();
  // At or over the limit: a count above it (the limit lowered since) must not offer one more.
  isInvitationLimitReach =
      statics && statics->Alliance &&
      static_cast<int64_t>(invitations.size()) >= statics->Alliance->MaxInvitations;
  CanCancelAllianceInvitation.Set(invited);
  CanSendAllianceInvitation.Set(!invited);
  ShowAllianceInvitation.Set(true);
  AllianceLogo->Set(alliance->Appearance().Logo());
}

// Uses the level stored by the last fill, or 0 if no note has been found yet.
std::string PlayerInteractionPopupViewModel::GetDescription() {
  return Localization->LocalizeFormat(PlayerLevelKey, lvl);
}

std::function<void()> PlayerInteractionPopupViewModel::CloseAction() {
  // The weak capture lets a row hold this handler without keeping the popup alive; once the popup
  // is gone, a click does nothing.
  return [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->OnCloseButtonClick();
  };
}

// Builds the rows in navigation order, with the thief's table last.
std::vector<RequirementParams> PlayerInteractionPopupViewModel::GetParams() {
  // OnEnabled still holds its own read guard while the base class runs, so this takes the current
  // guard if there is one.
  core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const auto statics = _staticData->Data();
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* camp = scenes ? scenes->Sector() : nullptr;
  // Dereferenced without a check, so a navigation must be set; OnEnabled returns before the base
  // call when there is none.
  const auto& navigation = *Navigation();
  std::vector<RequirementParams> params;
  // Stopping at the shorter list keeps the index valid in both: three item types with two
  // descriptions give at most two rows.
  const std::size_t count =
      std::min(navigation.InventoryItemTypeIds.size(), navigation.Descriptions().size());
  for (std::size_t i = 0; i < count; ++i) {
    const InventoryItemTypeId id = navigation.InventoryItemTypeIds[i];
    const auto type = statics && statics->Inventory ? statics->Inventory->Item(id) : nullptr;
    // An item without static data, or whose type has no scene representation, cannot be matched to
    // a building, so it gets no row.
    if (!type || !type->SceneRepresentationId) continue;
    const SceneObjectTypeId building = *type->SceneRepresentationId;
    // Stays false when there is no camp, so each item with a known building is then listed as
    // lacking.
    bool built = false;
    if (camp) {
      for (const auto& furniture : camp->Furniture()) {
        if (furniture->TypeId == building) {
          built = true;
          break;
        }
      }
    }
    if (!built) params.push_back({id, CloseAction(), navigation.Descriptions()[i]});
  }
  const auto raids = _serverSettings->Get<RaidsSettings>();
  if (raids && raids->Enabled) {
    // Unlike the items above, the table is looked for among the camp's objects and recognised by
    // its type's own test, not by a fixed id. With no objects to search it counts as lacking.
    bool hasThiefsTable = false;
    const auto* objects = camp ? camp->Objects() : nullptr;
    if (objects && statics) {
      for (const auto& entry : *objects) {
        const std::shared_ptr<SceneObject>& sceneObject = entry.second;
        const auto objectType = sceneObject ? sceneObject->Type(*statics) : nullptr;
        if (objectType && objectType->IsThiefsTable()) {
          hasThiefsTable = true;
          break;
        }
      }
    }
    if (!hasThiefsTable) {
      params.push_back({kThiefsTableItemType, CloseAction(), ThiefTableDescriptionKey});
    }
  }
  return params;
}

void PlayerInteractionPopupViewModel::OnInviteClick() {
  // Kept by value because the user id is still needed after the card has been closed.
  const auto navigation = Navigation();
  if (!navigation) return;
  OnCloseButtonClick();
  // Both flags date from the last fill and are not read again from the model here. If both limits
  // are reached, the alert speaks of the members limit.
  if (isMembersLimitReach || isInvitationLimitReach) {
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Title = Localization->Localize(isMembersLimitReach ? MembersLimitTitleKey
                                                              : InvitationLimitTitleKey);
    alert->Description = Localization->Localize(
        isMembersLimitReach ? MembersLimitDescriptionKey : InvitationLimitDescriptionKey);
    alert->Buttons = DialogButton::Ok;
    alert->Open();
    return;
  }
  std::make_shared<AddAllianceInvitationCmd>(navigation->UserId())->Execute();
}

// No limit is checked here, since withdrawing does not add to either count.
void PlayerInteractionPopupViewModel::OnCancelInviteClick() {
  const auto navigation = Navigation();
  if (!navigation) return;
  std::make_shared<CancelAllianceInvitationCmd>(navigation->UserId())->Execute();
  OnCloseButtonClick();
}

}  // namespace game
