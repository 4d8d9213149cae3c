/*
 * Shows a player's camp on the world map, for the player's own camp as well as for others.
 * GetIsCurrent splits the two cases: the own camp is judged by the live hero, raids and sector,
 * any other by what its UserNote carries. OnRefresh pulls everything together, and with raids
 * switched off it resets the raid properties and stops the timer. Subscribe records which alliance
 * it follows, and OnRefresh compares that with the note to know when to subscribe again. OpenMenu
 * decides under a read guard and opens a popup after it.
 */
#include "game/view_models/modules/map/map_user_view_model.h"

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map/navigation/location_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"

namespace game {

// Both limits are inclusive: level 10 is still a Tent, 11 to 30 a SmallHouse, and 31 a
// MiddleHouse.
MapUserViewModel::LvlState MapUserViewModel::GetHouseLvl(int32_t userLvl) {
  if (userLvl <= 10) return LvlState::Tent;
  if (userLvl <= 30) return LvlState::SmallHouse;
  return LvlState::MiddleHouse;
}

bool MapUserViewModel::RaidsEnabled() const {
  // Missing settings count as raids being off.
  const auto raids = _serverSettings->Get<RaidsSettings>();
  return raids && raids->Enabled;
}

std::shared_ptr<Vec2IntRef> MapUserViewModel::GetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  return Note() ? Note()->SectorPosition : nullptr;
}

std::shared_ptr<const UserNote> MapUserViewModel::GetNote(
    core::GuardRef<IGameplayModelReadonly> guard, std::optional<int64_t> id) {
  return id ? guard.Model()->UserNotes().Get(*id) : nullptr;
}

bool MapUserViewModel::GetIsCurrent(core::GuardRef<IGameplayModelReadonly> guard) const {
  // Without a note the marker is never the player's own, so callers take the branch for other
  // players and must test Note() there.
  return Note() && Note()->Id == guard.Model()->User().Id();
}

bool MapUserViewModel::GetIsCurrentUserHere(core::GuardRef<IGameplayModelReadonly> guard,
                                            const Vec2IntRef* position) {
  return IsHeroOutsideAt(guard, position);
}

bool MapUserViewModel::IsShovebleTransport(core::GuardRef<IGameplayModelReadonly> guard,
                                           const Transport& transport, const Vec2IntRef* position) {
  // A transport at the player's own camp is never reported; other camps use the base class's rule.
  if (GetIsCurrent(guard)) return false;
  return MapItemViewModel::IsShovebleTransport(guard, transport, position);
}

int32_t MapUserViewModel::GetLvl(core::GuardRef<IGameplayModelReadonly> guard) const {
  // The own level comes from the hero, whose changes Subscribe follows for this marker. Without a
  // hero or a note the level is 0, which GetHouseLvl turns into a Tent.
  if (GetIsCurrent(guard)) {
    const IUserHeroWrapperReadonly* hero = guard.Model()->User().Hero();
    return hero ? hero->Level() : 0;
  }
  return Note() ? Note()->Level : 0;
}

void MapUserViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  MapItemViewModelOf::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserWrapperReadonly& user = model.User();
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  if (const std::optional<int64_t> id = NoteId()) {
    subscriber.EnableKeyed(model.UserNotes().NoteChanged, *id);
  }
  // Only the note of the owner's alliance (its emblem); a camp outside alliances follows none.
  _followedAlliance = Note() ? Note()->AllianceId : std::nullopt;
  // The id is kept in a field because OnRefresh needs to know which alliance the current
  // subscriptions belong to. It has to be set anew at each Subscribe, or the two would go on
  // differing and every refresh would ask for another subscription.
  if (_followedAlliance)
    subscriber.EnableKeyed(model.AllianceNotes().NoteChanged, *_followedAlliance);
  if (const SpRaidsWrapperReadonly* raids = user.Raids()) subscriber.Enable(raids->OnChanged);
  // Other camps take their level from the note, so the hero's changes matter only here.
  if (GetIsCurrent(guard)) {
    if (const IUserHeroWrapperReadonly* hero = user.Hero()) subscriber.Enable(hero->OnChanged());
  }
}

void MapUserViewModel::OnRefresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The owner changed alliances: the emblem's subscription follows the new one.
  if (Note() && Note()->AllianceId != _followedAlliance) MarkAsDirtyAndResubscribe();
  IsCurrentUser.Set(GetIsCurrent(guard));
  HouseLvl.Set(static_cast<int32_t>(GetHouseLvl(GetLvl(guard))));
  // One lookup of the cell for both blocks.
  const std::shared_ptr<Vec2IntRef> position = GetPosition(guard);
  const MapCellLookup cell = MapCellLookup::At(*_staticData, model, position.get());
  // SceneInfo gets the camp owner's id, not the current player's, and it is empty if there is
  // none.
  SceneInfo->Set(guard, cell, NoteId());
  LocationInfo->Set(guard, cell);
  // Set is called only if the block doesn't already show this note, so repeated refreshes don't
  // set it again.
  if (Note() && !RatingsPlaces->Shows(Note()->Id, Note())) RatingsPlaces->Set(Note()->Id);
  IsUserInAlliance.Set(Note() && Note()->AllianceId.has_value());
  if (RaidsEnabled()) {
    const SpRaidsWrapperReadonly* raids = model.User().Raids();
    const auto lastAttacker = raids ? raids->LastAttackerId() : std::nullopt;
    const auto protectedUntil = raids ? raids->CanBeAttackedAt() : std::nullopt;
    // The attacker is tested for presence first, because two empty ids would compare equal and
    // mark a camp without an owner.
    IsLastAttacker.Set(lastAttacker && lastAttacker == NoteId() && protectedUntil &&
                       *protectedUntil > _time->UtcNow());
    IsPvpOff.Set(GetIsPvpOff(guard));
    IsUnderProtection.Set(GetIsUnderProtection(guard));
    RefreshRaidTimer(guard);
  } else {
    // Everything the other branch sets is reset here, so nothing stays on the marker when raids
    // are switched off.
    IsLastAttacker.Set(false);
    IsPvpOff.Set(false);
    IsUnderProtection.Set(false);
    Raided->Stop();
  }
  if (Note() && Note()->AllianceId) {
    const auto alliance = model.AllianceNotes().Get(*Note()->AllianceId);
    // The emblem is written only when the alliance's note and logo are both there; otherwise it
    // keeps its value, and IsUserInAlliance tells whether the owner has an alliance.
    if (alliance && alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
  }
}

bool MapUserViewModel::GetIsPvpOff(core::GuardRef<IGameplayModelReadonly> guard) const {
  if (GetIsCurrent(guard)) {
    const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
    // For the own camp, absent raids count as PvP being off.
    return !raids || !raids->Enabled();
  }
  // Without a note the answer is false, so PvP is not shown as off for an unknown owner.
  return Note() && !Note()->IsPvpEnabled;
}

bool MapUserViewModel::GetIsUnderProtection(core::GuardRef<IGameplayModelReadonly> guard) const {
  const auto data = _staticData->Data();
  // Without static raid data the limit is 0, so no level from 0 up counts as a novice. With a
  // limit of 5, level 4 is protected and level 5 depends on the thieves' table.
  const int32_t novice = data && data->Raids ? data->Raids->NoviceProtectionLevel : 0;
  if (!GetIsCurrent(guard)) {
    // For others the note already says whether a table exists, so their scene objects aren't
    // needed.
    return Note() && (Note()->Level < novice || !Note()->HasThiefsTable);
  }
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  if (hero && hero->Level() < novice) return true;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  const auto* objects = sector ? sector->Objects() : nullptr;
  // Without a sector or its objects no table can be found, which counts as protected.
  if (!objects) return true;
  for (const auto& entry : *objects) {
    const std::shared_ptr<SceneObject>& object = entry.second;
    // The type can be null for an empty entry or an unknown TypeId; such entries are passed over.
    const auto type = object ? AsType(object->TypeId, *_staticData) : nullptr;
    // One table is enough to end the protection, so the search stops at the first.
    if (type && type->IsThiefsTable()) return false;
  }
  return true;
}

void MapUserViewModel::RefreshRaidTimer(core::GuardRef<IGameplayModelReadonly> guard) {
  const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
  // During a raid the timer is left exactly as it is. This test comes before the one that stops
  // it, so a running raid wins even if Enabled is false.
  if (raids && raids->IsUnderRaid()) return;
  if (!raids || !raids->Enabled()) {
    Raided->Stop();
    return;
  }
  std::optional<base::DateTime> until;
  if (GetIsCurrent(guard)) {
    until = raids->CanBeAttackedAt();
  } else if (Note()) {
    // The player's own waiting time for this owner goes first, and the note's general time is used
    // only if there is none.
    until = raids->CanAttackAt(Note()->Id);
    if (!until) until = Note()->CanBeAttackedAt;
  }
  const base::DateTime now = _time->UtcNow();
  if (until && *until > now) {
    // The timer takes a duration, not an instant: an end 90 seconds ahead starts it with 90.
    Raided->Start((*until - now).TotalSeconds(), core::DateFormatSize::Two, std::nullopt);
  }
}

void MapUserViewModel::OpenMenu() {
  std::shared_ptr<Vec2IntRef> sector;
  bool own = false;
  {
    // The block limits the read to the decision; own and sector carry its results to the popups
    // opened after it.
    auto guard = ModelService->Read();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    const SpMapWrapperReadonly* map = user.Map();
    if (!Note() || !map || map->IsInScene()) return;
    const SpRaidsWrapperReadonly* raids = user.Raids();
    // IsRaiding blocks the menu only while raids are switched on in the settings.
    if (RaidsEnabled() && raids && raids->IsRaiding()) return;
    own = GetIsCurrent(guard);
    sector = Note()->SectorPosition;
  }
  if (!own) {
    std::make_shared<PlayerInteractionPopupNavigation>(Note()->Id)->Open();
    return;
  }
  // The own camp opens the location popup at its sector's cell, and nothing opens if the note has
  // no SectorPosition.
  if (sector) std::make_shared<LocationPopupNavigation>(Vec2Int(sector.get()))->Open();
}

}  // namespace game
