/*
 * Turns a user id into a filled row and the row's clicks into actions. Set reads the player's note
 * and alliance note from the model and keeps the id in UserId; AttackClick later opens the card
 * from that id alone. A row without a note keeps UserId at 0, so its attack click opens nothing.
 */
#include "game/view_models/modules/raids/raid_target_item_view_model.h"

#include <optional>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"

namespace game {

void RaidTargetItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                  const int64_t& userId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const std::shared_ptr<const UserNote> note = model.UserNotes().Get(userId);
  if (!note) {
    Name.Set(std::nullopt);
    Level.Set("0");
    Title.Set(std::nullopt);
    AvatarId.Set(0);
    AllianceShortName.Set(std::string());
    UserId = 0;
    return;
  }
  UserId = userId;
  Name.Set(note->Name);
  Level.Set(_localization->LocalizeFormat(LevelKey, note->Level));
  Title.Set(std::nullopt);
  AvatarId.Set(static_cast<int32_t>(note->AvatarTypeId));

  std::optional<int64_t> allianceId = note->AllianceId;
  // The note of the player's own row may carry no alliance; the user's own alliance record then
  // supplies the id.
  if (!allianceId && model.HasUser() && model.User().Id() == userId) {
    if (const ISpUserAllianceWrapperReadonly* own = model.User().Alliance()) {
      allianceId = own->Id();
    }
  }
  const auto alliance = allianceId ? model.AllianceNotes().Get(*allianceId) : nullptr;
  if (alliance && alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
  AllianceShortName.Set(alliance ? alliance->ShortName : std::string());
  // Refilling a row drops its selection, even when the player is the same.
  IsSelected.Set(false);
}

void RaidTargetItemViewModel::AttackClick() {
  {
    // The guard lives only inside this block, so it is released before the popup is opened.
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    if (!model.HasUser()) return;
    const SpMapWrapperReadonly* map = model.User().Map();
    const SpRaidsWrapperReadonly* raids = model.User().Raids();
    if ((map && map->IsInScene()) || (raids && raids->IsRaiding())) return;
  }
  if (UserId == 0) return;
  std::make_shared<PlayerInteractionPopupNavigation>(UserId)->Open();
}

void RaidTargetItemViewModel::OnClick() {
  IsSelected.Set(!IsSelected.Value());
  // The flag is flipped before this call, so the handler already sees the new state.
  // shared_from_this requires the row to be held by a shared_ptr.
  if (_selected) _selected(std::static_pointer_cast<RaidTargetItemViewModel>(shared_from_this()));
}

}  // namespace game
