/*
 * Turns a tapped cell into the values the popup shows. OnEnabled copies the target from the
 * navigation, and Refresh derives the kind of location, the trip's times and price, and at most
 * one requirement from the user model. The requirement comes from a chain of steps in a fixed
 * order, where the first answer ends the search; its Type decides whether the hero can move and
 * which text appears. The building steps also leave _requiredObjectTypeId behind for
 * OnRequirementClick. The walk itself goes out as a command, with _walking holding back a second
 * press.
 */
#include "game/view_models/modules/map/popups/location_popup_view_model.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/map/map_static_location.h"
#include "game/view_models/modules/map/map_walk_transport.h"

namespace game {
namespace {

// The default TargetType, kept when the cell has neither a static PvE location nor a scene of the
// user to take a type from.
constexpr int32_t kHomebaseType = 700;

const SpMapWrapperReadonly& RequiredMap(const ISpUserWrapperReadonly& user) {
  const SpMapWrapperReadonly* map = user.Map();
  if (!map) throw base::InvalidOperationException("The player has no map.");
  return *map;
}

// Throws when either the scenes or the sector is missing, so Refresh can't run for a user without
// a home sector. The requirement steps read the sector through a pointer instead and accept null.
const ISpSceneWrapperReadonly& RequiredSector(const ISpUserWrapperReadonly& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  if (!sector) throw base::InvalidOperationException("The player has no home sector.");
  return *sector;
}

// A user without transports yields an empty list, so callers can loop over the result without a
// check of their own.
std::vector<std::shared_ptr<Transport>> ActiveTransports(const ISpUserWrapperReadonly& user) {
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  return transports ? transports->Active() : std::vector<std::shared_ptr<Transport>>();
}

// The map cell of the location the hero stands outside; null inside, travelling or pending.
std::shared_ptr<Vec2IntRef> CurrentCell(const SpMapWrapperReadonly& map) {
  const auto& outScene = map.OutSceneState();
  return outScene ? map.RequiredPositionOf(outScene->SceneId) : nullptr;
}

}  // namespace

// Looks for a recipe whose product id equals the item's id and which names no bench. A requirement
// without an item, such as those built by Localized, is never craftable, and missing crafting data
// counts as no recipe.
bool LocationPopupViewModel::ObjectRequirement::CanBeeCrafted(
    const IStaticDataService& staticData) const {
  if (!InventoryId) return false;
  const auto data = staticData.Data();
  if (!data || !data->Crafting || !data->Crafting->Recipes) return false;
  const auto product = static_cast<int32_t>(*InventoryId);
  return std::any_of(data->Crafting->Recipes->begin(), data->Crafting->Recipes->end(),
                     [product](const std::shared_ptr<ItemRecipe>& recipe) {
                       return recipe && recipe->ProductId == product && !recipe->Bench;
                     });
}

void LocationPopupViewModel::OnEnabled() {
  WindowGameplayRefreshableViewModel::OnEnabled();
  // Without a navigation object the target falls back to a default Vec2Int and no scene id.
  const Vec2Int position = Navigation() ? Navigation()->LocationPosition : Vec2Int();
  _posTo = Vec2IntRef(position.X(), position.Y());
  _locId = Navigation() ? Navigation()->SceneId : std::nullopt;
  // Clears what an earlier requirement left, so the crafting command starts without a building
  // from a previous target.
  _requiredObjectTypeId = std::nullopt;
  HideTransitionToCraft.Set(false);
}

// Each signal is enabled only if its wrapper exists at this moment; a user without transports or
// ads simply gets no refresh from that source.
void LocationPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  WindowGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  if (const ISpTransportsWrapperReadonly* transports = user.Transports()) {
    subscriber.Enable(transports->OnChanged);
  }
  if (const ISpAdsWrapperReadonly* ads = user.Ads()) subscriber.Enable(ads->OnChanged);
}

// Recomputes each value from the model rather than adjusting the old ones, so it can run
// repeatedly for the same target. It throws when the user has no map or no home sector.
void LocationPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly& map = RequiredMap(user);

  const auto staticScene = StaticLocationAt(*_static, _posTo);
  // The static location decides first. The user's own scene on the cell is consulted only when
  // that gives no PvE type and the cell isn't home, and then its type id replaces the default:
  // type 0 gives TargetKind 0 and TargetType 0, while any other type gives TargetKind 1.
  bool isPve = staticScene && staticScene->IsPve();
  int32_t typeId = isPve ? static_cast<int32_t>(staticScene->Id) : kHomebaseType;
  const bool isHome = *map.RequiredPositionOf(RequiredSector(user).Id()) == _posTo;
  if (!isPve && !isHome) {
    if (const std::optional<int32_t> sid = map.SceneId(_posTo)) {
      const ISpScenesWrapperReadonly* scenes = user.Scenes();
      if (!scenes) throw base::InvalidOperationException("The player has no scenes.");
      const auto sceneType = static_cast<int32_t>(scenes->Required(user.EntityId(), *sid).TypeId());
      isPve = sceneType != 0;
      typeId = sceneType;
    }
  }

  const std::shared_ptr<Vec2IntRef> curPos = CurrentCell(map);
  // A hero without a current cell is treated like one already at the target. No distance is then
  // looked up, the times and price are 0 and CanMove is false; it also keeps the dereference of
  // curPos on the next lines away from null.
  const bool here = !curPos || *curPos == _posTo;
  // Null has two meanings here: no trip to measure, or no requirement entry for this distance.
  // UnavailableRequirement tells them apart by the separate `here` flag, so pass both on together.
  const MapDistanceRequirement* distanceRequirement =
      here ? nullptr : map.DistanceRequirement(*curPos, _posTo);
  // The way home skips the whole chain, so no building, item, transport or distance can block it;
  // CanMove then depends on `here` alone.
  const std::optional<ObjectRequirement> requirement =
      isHome ? std::nullopt : GetRequirement(guard, distanceRequirement, here);

  const double run = GetRunTime(guard, curPos.get());
  const double walk = GetWalkTime(guard, curPos.get());
  const double cost = GetRunCost(guard, curPos.get());

  bool canMove = !here;
  bool fit = true;
  std::optional<std::string> warning;
  // A notice only adds a warning and leaves the walk allowed. A required transport forbids the
  // walk but keeps FitRequirement true, with its name as the warning. A missing object or an
  // unavailable target clears both flags and sets no warning, as its name is shown through
  // ItemName, and for Unavailable through UnavailableDescription too. A new RequirementType needs
  // its own case, or it would pass as no obstacle.
  if (requirement) {
    switch (requirement->Type) {
      case RequirementType::NoticeTransport:
        warning = requirement->Name;
        break;
      case RequirementType::RequiredTransport:
        canMove = false;
        warning = requirement->Name;
        break;
      case RequirementType::RequiredSceneObject:
      case RequirementType::Unavailable:
        canMove = false;
        fit = false;
        break;
    }
  }
  CanMove.Set(canMove);
  WarningText.Set(warning);

  TimeRun.Set(_localization->LocalizeTime(run, core::DateFormatSize::Three, true));
  TimeWalk.Set(_localization->LocalizeTime(walk, core::DateFormatSize::Three, true));
  // The fraction is dropped, not rounded: a price of 12.9 is shown as 12.
  RunEnergyCost.Set(static_cast<int32_t>(std::trunc(cost)));

  LocationInfo->Set(guard, &_posTo);
  SceneInfo->Set(guard, &_posTo, user.Id());

  // An id of 0 stands for no item, which is also what the text-only requirements give.
  ItemTypeId->Set(requirement && requirement->InventoryId
                      ? static_cast<int32_t>(*requirement->InventoryId)
                      : 0);
  ItemName.Set(requirement ? requirement->Name : std::nullopt);
  // With no requirement this is false. With one, the link is hidden unless its item can be made
  // without a bench, so horse, distance and cleared texts, which have no item, hide it.
  HideTransitionToCraft.Set(requirement && !requirement->CanBeeCrafted(*_static));
  TargetKind.Set(isPve ? 1 : 0);
  TargetType.Set(typeId);
  // Only a static location can hide the parameters; the type of a user's scene found above plays
  // no part.
  HideParams.Set(staticScene && GetHideParams(static_cast<int32_t>(staticScene->Id)));
  FitRequirement.Set(fit);
  UnavailableDescription.Set(requirement && requirement->Type == RequirementType::Unavailable
                                 ? requirement->Name
                                 : std::nullopt);
  ShowAdRewardAvailable.Set(NeedShowAd(guard));
  AdRewardEnergyCount.Set(0);
}

double LocationPopupViewModel::GetRunTime(core::GuardRef<IGameplayModelReadonly> guard,
                                          const Vec2IntRef* curPos) const {
  if (!curPos) return 0;
  return RequiredMap(guard.Model()->User()).RunTime(*curPos, _posTo).TotalSeconds();
}

// Unlike the run time, this depends on the transport WalkingTransport picks. Rounding goes up, so
// 61.2 seconds become 62 and the popup doesn't promise an arrival earlier than the computed one.
double LocationPopupViewModel::GetWalkTime(core::GuardRef<IGameplayModelReadonly> guard,
                                           const Vec2IntRef* curPos) const {
  if (!curPos) return 0;
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  return std::ceil(
      RequiredMap(user).WalkTime(*curPos, _posTo, WalkingTransport(user)).TotalSeconds());
}

double LocationPopupViewModel::GetRunCost(core::GuardRef<IGameplayModelReadonly> guard,
                                          const Vec2IntRef* curPos) const {
  if (!curPos) return 0;
  return RequiredMap(guard.Model()->User()).FastMovingEnergyPrice(*curPos, _posTo);
}

// Needs a scene type before it checks anything: the static location's type, or else that of the
// user's scene named by the navigation. Without either it returns none, and even the distance step
// is not reached.
std::optional<LocationPopupViewModel::ObjectRequirement> LocationPopupViewModel::GetRequirement(
    core::GuardRef<IGameplayModelReadonly> guard, const MapDistanceRequirement* distanceRequirement,
    bool movingToOrCurrentHere) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  std::shared_ptr<const SceneType> type = StaticLocationAt(*_static, _posTo);
  // The scene id is a fallback only; where a static location exists on the cell, its type wins.
  if (!type && _locId) {
    if (const ISpScenesWrapperReadonly* scenes = user.Scenes()) {
      for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
        if (scene && scene->Id() == *_locId) {
          type = scene->Type();
          break;
        }
      }
    }
  }
  if (!type) return std::nullopt;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  const bool here = movingToOrCurrentHere;
  // The order sets the priority, since the first answer hides the later ones. A destination that
  // lacks both a building and an item shows the building, and the item comes up at a refresh after
  // the building is there. Moving a step changes which obstacle the player sees first.
  if (auto found = PveSceneObjectsRequirement(guard, *type, sector)) return found;
  if (auto found = PveInventoryItemsRequirement(guard, *type)) return found;
  if (auto found = DistanceSceneObjectsRequirement(guard, distanceRequirement, sector)) {
    return found;
  }
  if (auto found = RefillRequiredRequirement(guard, distanceRequirement)) return found;
  if (auto found = RefillNoticeRequirement(guard, sector)) return found;
  if (auto found = UnavailableRequirement(guard, distanceRequirement, here)) return found;
  return LocationNoticeRequirement(guard, here);
}

std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::PveSceneObjectsRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const SceneType& type,
                                                   const ISpSceneWrapperReadonly* sector) {
  if (!type.PveInfo || !type.PveInfo->Requirements || !type.PveInfo->Requirements->SceneObjects) {
    return std::nullopt;
  }
  for (const auto& listed : *type.PveInfo->Requirements->SceneObjects) {
    // A higher level of the building satisfies the location's demand too. Without a sector nothing
    // counts as held, so the first listed type known to the static data is reported.
    const bool held =
        sector && (sector->Contains(listed.TypeId) || sector->ContainsHigherLevelOf(listed.TypeId));
    if (held) continue;
    if (const auto sot = AsType(listed.TypeId, *_static)) {
      return GetRequirement(guard, sot.get(), sector);
    }
  }
  return std::nullopt;
}

std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::PveInventoryItemsRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                     const SceneType& type) {
  if (!type.PveInfo || !type.PveInfo->Requirements || !type.PveInfo->Requirements->InventoryItems) {
    return std::nullopt;
  }
  // Gathers type ids from all storages, so one item in any of them is enough and its place doesn't
  // matter. Without an inventory the set stays empty and the first listed item is reported as
  // missing.
  std::unordered_set<int32_t> owned;
  if (const ISpInventoryWrapperReadonly* inventory = guard.Model()->User().Inventory()) {
    for (const auto& storage : inventory->Storages()) {
      if (!storage) continue;
      for (const auto& item : storage->Items().All()) {
        if (item) owned.insert(static_cast<int32_t>(item->TypeId));
      }
    }
  }
  for (const auto& listed : *type.PveInfo->Requirements->InventoryItems) {
    if (owned.contains(static_cast<int32_t>(listed.TypeId))) continue;
    ObjectRequirement requirement;
    requirement.InventoryId = listed.TypeId;
    if (const auto itemType = AsType(listed.TypeId, *_static)) {
      if (const auto key = LocalizedText::ToText(itemType->Name)) {
        requirement.Name = _localization->Localize(*key);
      }
    }
    // Items share the type used for buildings, so Refresh treats a missing item the same way: no
    // walk, and FitRequirement false.
    requirement.Type = RequirementType::RequiredSceneObject;
    return requirement;
  }
  return std::nullopt;
}

std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::DistanceSceneObjectsRequirement(
    core::GuardRef<IGameplayModelReadonly> guard, const MapDistanceRequirement* distanceRequirement,
    const ISpSceneWrapperReadonly* sector) {
  if (!distanceRequirement) return std::nullopt;
  for (const int32_t listed : distanceRequirement->SceneObjects) {
    const auto typeId = static_cast<SceneObjectTypeId>(listed);
    // The distance list is matched by exact type, without the higher-level test that
    // PveSceneObjectsRequirement makes. A missing type unknown to the static data is passed over
    // and the search goes on.
    if (sector && sector->Contains(typeId)) continue;
    if (const auto sot = AsType(typeId, *_static)) return GetRequirement(guard, sot.get(), sector);
  }
  return std::nullopt;
}

// Reports a refill only where it would help. If the hero passes alone, or with an active
// transport, nothing is needed; if no transport passes, a refill changes nothing and the later
// steps decide. Example: alone fails, active transport A fails, inactive B passes, so the refill
// text is returned and the walk is blocked.
std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::RefillRequiredRequirement(
    core::GuardRef<IGameplayModelReadonly> guard,
    const MapDistanceRequirement* distanceRequirement) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly& map = RequiredMap(user);
  const auto passes = [&](const Transport* transport) {
    return !map.ValidateDistanceRequirements(distanceRequirement, transport).has_value();
  };
  if (passes(nullptr)) return std::nullopt;
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return std::nullopt;
  // Finding an inactive match doesn't end the loop, because an active transport later in the list
  // may still pass and cancel the requirement. The flag also saves validating further inactive
  // ones.
  bool inactivePasses = false;
  for (const auto& transport : transports->All()) {
    if (!transport) continue;
    if (transport->IsActive()) {
      if (passes(transport.get())) return std::nullopt;
    } else if (!inactivePasses && passes(transport.get())) {
      inactivePasses = true;
    }
  }
  if (!inactivePasses) return std::nullopt;
  return Localized(RequiredRefillHorseKey, RequirementType::RequiredTransport);
}

// One inactive transport of the user's in the home sector is enough for this text. It is a notice,
// so it leaves CanMove as it was.
std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::RefillNoticeRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                const ISpSceneWrapperReadonly* sector) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports || !sector) return std::nullopt;
  for (const auto& transport : transports->At(user.EntityId(), sector->Id())) {
    if (transport && !transport->IsActive()) {
      return Localized(NoticeRefillHorseKey, RequirementType::NoticeTransport);
    }
  }
  return std::nullopt;
}

std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::UnavailableRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                               const MapDistanceRequirement* distanceRequirement,
                                               bool here) {
  // No distance entry for a real trip means the target is out of reach. With `here` true the null
  // is expected, so the check falls through to the cleared state.
  if (!distanceRequirement && !here) {
    return Localized(IsTooFarKey, RequirementType::Unavailable);
  }
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const std::optional<int32_t> sid = RequiredMap(user).SceneId(_posTo);
  // A cell without a scene on the map can't have been cleared, so there is nothing to report.
  if (!sid) return std::nullopt;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player has no scenes.");
  // This applies even when the hero is already at the target, so a cleared location keeps its text
  // there.
  if (!scenes->Required(user.EntityId(), *sid).IsCleared()) return std::nullopt;
  return Localized(ClearedKey, RequirementType::Unavailable);
}

// Warns when an active transport is not at the location the hero is leaving. The first such
// transport is enough, even if others are with the hero.
std::optional<LocationPopupViewModel::ObjectRequirement>
LocationPopupViewModel::LocationNoticeRequirement(core::GuardRef<IGameplayModelReadonly> guard,
                                                  bool here) {
  if (here) return std::nullopt;
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto& outScene = RequiredMap(user).OutSceneState();
  for (const auto& transport : ActiveTransports(user)) {
    // Refresh passes `here` as false only with a current cell, which needs an out-scene state; the
    // null test covers a call without one by treating the transport as elsewhere.
    if (!outScene || !transport->IsLocatedAt(outScene->SceneOwner, outScene->SceneId)) {
      return Localized(NoticeLocationHorseKey, RequirementType::NoticeTransport);
    }
  }
  return std::nullopt;
}

// Builds the answer for a building the caller has already found missing, so it doesn't test the
// sector for that building again. Apart from the result, it sets _requiredObjectTypeId, which
// OnRequirementClick later hands to the crafting tab.
std::optional<LocationPopupViewModel::ObjectRequirement> LocationPopupViewModel::GetRequirement(
    core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType* requiredSot,
    const ISpSceneWrapperReadonly* sector) {
  if (!requiredSot) return std::nullopt;
  const bool isStable = requiredSot->BuildingInfo && requiredSot->BuildingInfo->StableInfo;
  // A stable is wanted for its transport, so an active transport of the same type satisfies the
  // demand without the building.
  if (isStable) {
    const TransportTypeId held = requiredSot->BuildingInfo->StableInfo->TransportId;
    for (const auto& transport : ActiveTransports(guard.Model()->User())) {
      if (transport->TypeId == held) return std::nullopt;
    }
  }
  std::optional<std::string> name;
  if (isStable) name = _localization->Localize(HorseNameKey);
  _requiredObjectTypeId = GetBasicBuildingForCraft(*requiredSot);
  std::optional<int32_t> inv = _requiredObjectTypeId;
  // Shows the earliest piece still to be made. Say the required building has a previous level with
  // item 40: if that level isn't in the sector, the icon is 40; if it already stands there, the
  // icon moves on to the required building itself.
  if (inv) {
    const auto itemType = AsType(static_cast<InventoryItemTypeId>(*inv), *_static);
    if (itemType && itemType->SceneRepresentationId && sector &&
        sector->Contains(*itemType->SceneRepresentationId)) {
      inv = std::nullopt;
    }
  }
  ObjectRequirement requirement;
  if (inv) {
    requirement.InventoryId = static_cast<InventoryItemTypeId>(*inv);
  } else if (requiredSot->InventoryRepresentationId) {
    requirement.InventoryId =
        static_cast<InventoryItemTypeId>(*requiredSot->InventoryRepresentationId);
  } else {
    // With no item to represent the building, its own scene object id is used as the item id, so
    // InventoryId is always set on this path.
    requirement.InventoryId = static_cast<InventoryItemTypeId>(requiredSot->Id);
  }
  // A stable is named after the horse; other buildings use their own description, and Name stays
  // empty if there is no text key.
  if (name) {
    requirement.Name = std::move(name);
  } else if (requiredSot->DescriptionInfo) {
    if (const auto key = LocalizedText::ToText(requiredSot->DescriptionInfo->Name)) {
      requirement.Name = _localization->Localize(*key);
    }
  }
  requirement.Type = RequirementType::RequiredSceneObject;
  return requirement;
}

// Returns none for a building without a previous level, for a previous type the static data
// doesn't know, and for one that has no item. GetRequirement then falls back to the required
// building's own ids.
std::optional<int32_t> LocationPopupViewModel::GetBasicBuildingForCraft(
    const SceneObjectType& requiredType) const {
  if (!requiredType.PreviousTypeId) return std::nullopt;
  const auto previous = AsType(*requiredType.PreviousTypeId, *_static);
  if (!previous) return std::nullopt;
  return previous->InventoryRepresentationId;
}

// Leaves InventoryId empty, which is what makes these requirements show text without an item.
LocationPopupViewModel::ObjectRequirement LocationPopupViewModel::Localized(std::string_view key,
                                                                            RequirementType type) {
  ObjectRequirement requirement;
  requirement.Name = _localization->Localize(key);
  requirement.Type = type;
  return requirement;
}

void LocationPopupViewModel::OnWalkClick() {
  // Expiry is tested at the press because the timer can run out while the popup is open. It comes
  // before _walking is set, so a refused press doesn't hold back a later one.
  if (SceneInfo->IsTimerExpired.Value()) {
    WarningAlert(LocationExpiredKey);
    return;
  }
  if (_walking) return;
  // Set before Execute: if the command finished during that call, setting it afterwards would
  // leave the flag true and ignore each later press.
  _walking = true;
  // The command gets a clone of the target, since _posTo is overwritten when the view model is
  // enabled again.
  auto cmd = std::make_shared<MoveToSceneCmd>(_posTo.Clone(), false);
  // Only a weak reference is captured because the popup closes right after sending and may be gone
  // when the command finishes; the callback then does nothing.
  cmd->IfFinished([weak = WeakFrom(this)](auto&) {
    if (auto self = weak.lock()) self->_walking = false;
  });
  cmd->Execute();
  Close();
}

// Passes the id left by the last building requirement, the item of its previous level. It may be
// empty, and the crafting tab is then opened without a target.
void LocationPopupViewModel::OnRequirementClick() {
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab,
                                               _requiredObjectTypeId)
      ->Open();
  Close();
}

// Opens a separate alert with a single Ok button; it doesn't close this popup, so the caller
// decides what happens next.
void LocationPopupViewModel::WarningAlert(std::string_view descriptionKey) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Buttons = DialogButton::Ok;
  alert->Description = _localization->Localize(descriptionKey);
  alert->Open();
}

}  // namespace game
