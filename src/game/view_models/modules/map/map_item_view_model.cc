/*
 * Works out what a map marker shows by comparing cells: Refresh asks the subclass for the marker's
 * cell and hands it to checks that look up the cell of a scene through CellOf and compare the two
 * by value. A null cell on either side matches nothing in those checks. Entering takes a separate
 * path, from OnEnter through an optional question to Enter and the command in
 * ExecuteEnterLocation. The _entering flag and the weak _question link the steps of that path, so
 * a repeated press neither sends a second command nor stacks a second popup.
 */
#include "game/view_models/modules/map/map_item_view_model.h"

#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"

namespace game {
namespace {

// The map cell of one of the player's scenes; null where the map holds none.
const Vec2IntRef* CellOf(const ISpUserWrapperReadonly& user, int32_t sceneId) {
  const SpMapWrapperReadonly* map = user.Map();
  return map ? map->FindPositionOf(sceneId) : nullptr;
}

}  // namespace

// OnRefresh comes first, so a subclass can update its own fields before its cell is asked for. The
// shared pointer holds the cell for the whole call, while the checks and the property get only a
// raw pointer.
void MapItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  OnRefresh(guard);
  const std::shared_ptr<Vec2IntRef> position = GetPosition(guard);
  const bool here = GetIsCurrentUserHere(guard, position.get());
  const bool corpse = IsUserCorpseAt(guard, position.get());
  const std::optional<TransportTypeId> type = GetHereTransportId(guard, position.get());
  Position.Set(position.get());
  IsUserHere.Set(here);
  IsCorpseHere.Set(corpse);
  // A corpse hides a transport on the same cell: with both there and a transport of type 3,
  // IsCorpseHere is true, IsTransportVisiable false and TransportType 0. The 0 is also written
  // when no transport is found, so read the type only while IsTransportVisiable is true.
  const bool transportShown = !corpse && type.has_value();
  IsTransportVisiable.Set(transportShown);
  TransportType.Set(transportShown ? static_cast<int32_t>(*type) : 0);
}

// The order of All() decides between several matches. A null position is passed on unchecked,
// because an override of IsShovebleTransport may match by something other than the cell.
std::optional<TransportTypeId> MapItemViewModel::GetHereTransportId(
    core::GuardRef<IGameplayModelReadonly> guard, const Vec2IntRef* position) {
  const ISpTransportsWrapperReadonly* transports = guard.Model()->User().Transports();
  if (!transports) return std::nullopt;
  for (const auto& transport : transports->All()) {
    if (transport && IsShovebleTransport(guard, *transport, position)) return transport->TypeId;
  }
  return std::nullopt;
}

bool MapItemViewModel::IsShovebleTransport(core::GuardRef<IGameplayModelReadonly> guard,
                                           const Transport& transport, const Vec2IntRef* position) {
  if (!position || !transport.AtSceneState) return false;
  const Vec2IntRef* cell = CellOf(guard.Model()->User(), transport.AtSceneState->SceneId);
  return cell && *cell == *position;
}

bool MapItemViewModel::IsUserCorpseAt(core::GuardRef<IGameplayModelReadonly> guard,
                                      const Vec2IntRef* position) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!position || !scenes) return false;
  const std::shared_ptr<UserCorpseLocation> corpse = scenes->CorpseLocation();
  if (!corpse) return false;
  const ISpSceneWrapperReadonly* scene = scenes->One(corpse->SceneOwner, corpse->SceneId);
  if (!scene) return false;
  // The map is searched for the entrance of a grouped scene, not the scene itself: a corpse in
  // scene 12 of a group whose EntranceId is 10 is shown at the cell of scene 10.
  int32_t sceneId = scene->Id();
  if (const auto group = scenes->GroupOf(scene)) sceneId = group->EntranceId;
  const Vec2IntRef* cell = CellOf(user, sceneId);
  return cell && *cell == *position;
}

bool MapItemViewModel::IsHeroOutsideAt(core::GuardRef<IGameplayModelReadonly> guard,
                                       const Vec2IntRef* position) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  // The conditional yields a temporary; binding it to a const reference keeps it alive to the end
  // of the function.
  const auto& outScene = map ? map->OutSceneState() : nullptr;
  if (!position || !outScene) return false;
  const Vec2IntRef* cell = CellOf(user, outScene->SceneId);
  return cell && *cell == *position;
}

// Without map data the tap is ignored too, as if the hero were inside a location. Raiding counts
// only when the caller passes raidsEnabled as true.
bool MapItemViewModel::IsTapIgnored(Vec2Int mapPos, bool raidsEnabled) {
  auto guard = ModelService->Read();
  const IGameplayModelReadonly& model = *guard.Model();
  const std::shared_ptr<MapRect>& missing = model.TrackedMap().Missing();
  if (missing && missing->IsInside(mapPos.X(), mapPos.Y())) return true;
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map || map->IsInScene()) return true;
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  return raidsEnabled && raids && raids->IsRaiding();
}

void MapItemViewModel::OnEnter() {
  // The inner block lets go of the read guard before a popup opens or a command is sent, so only
  // this flag leaves it. A scene that cannot be found counts as not cleared and is entered without
  // a question.
  bool cleared = false;
  {
    auto guard = ModelService->Read();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    const SpMapWrapperReadonly* map = user.Map();
    const auto& outScene = map ? map->OutSceneState() : nullptr;
    if (!outScene) return;
    const ISpScenesWrapperReadonly* scenes = user.Scenes();
    const ISpSceneWrapperReadonly* scene =
        scenes ? scenes->One(outScene->SceneOwner, outScene->SceneId) : nullptr;
    cleared = scene && scene->IsCleared();
  }
  if (cleared) {
    CheckIsOkAlert(
        [weak = WeakFrom(this)] {
          if (auto self = weak.lock()) self->Enter();
        },
        ClearLocationTitleKey, ClearLocationDecsKey);
    return;
  }
  Enter();
}

void MapItemViewModel::Enter() {
  // Checked here as well as through IsBusy, since Ok may arrive long after the press that asked.
  // The flag is set before the command starts, so a finish callback that runs at once still leaves
  // it false.
  if (_entering) return;
  _entering = true;
  ExecuteEnterLocation([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_entering = false;
  });
}

bool MapItemViewModel::IsBusy() const {
  if (_entering) return true;
  const auto open = _question.lock();
  return open && !open->IsClosed();
}

void MapItemViewModel::CheckIsOkAlert(std::function<void()> okAction, std::string_view titleKey,
                                      std::string_view descriptionKey) {
  // While a question is open the new okAction is dropped, not queued. An expired or closed popup
  // no longer blocks.
  if (const auto open = _question.lock(); open && !open->IsClosed()) return;
  _question = OpenOkCancelQuestion(*Localization, std::move(okAction), titleKey, descriptionKey);
}

// Parts the user's model does not have are skipped, so a marker without a hero still follows the
// scenes and the map.
void MapItemViewModel::SubscribeLocationMarker(GameplayRefreshableViewModelSubscriber& subscriber,
                                               core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) subscriber.Enable(scenes->OnChanged);
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  if (const IUserHeroWrapperReadonly* hero = user.Hero()) subscriber.Enable(hero->OnChanged());
}

// Settings that are absent count as switched off.
bool MapItemViewModel::RaidsEnabled(ServerSettingsService& settings) {
  const auto raids = settings.Get<RaidsSettings>();
  return raids && raids->Enabled;
}

std::shared_ptr<AlertPopupNavigation> OpenOkCancelQuestion(core::ILocalization& localization,
                                                           std::function<void()> okAction,
                                                           std::string_view titleKey,
                                                           std::string_view descriptionKey) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok | DialogButton::Cancel;
  alert->Title = localization.Localize(titleKey);
  alert->Description = localization.Localize(descriptionKey);
  // Only Ok gets a handler, so Cancel runs no action of the caller. The handler and texts are in
  // place before the popup opens.
  alert->When(DialogButton::Ok, std::move(okAction));
  alert->Open();
  return alert;
}

void ExecuteEnterLocation(std::function<void()> onFinished) {
  auto cmd = std::make_shared<MoveInSceneCmd>();
  // Captures nothing of the marker, so the scene switch form opens even if the marker was
  // destroyed meanwhile.
  cmd->IfOk([](auto&) { std::make_shared<SwitchScenePopupNavigation>()->Open(); });
  cmd->IfFinished([onFinished = std::move(onFinished)](auto&) {
    // Calling an empty std::function would throw, so a caller may pass none.
    if (onFinished) onFinished();
  });
  cmd->Execute();
}

}  // namespace game
