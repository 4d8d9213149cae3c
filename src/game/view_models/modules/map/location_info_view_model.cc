/*
 * Fills the description of a map location by narrowing what the caller gives: a scene id becomes a
 * position, the position a cell lookup, and the lookup a scene type, from which the texts, rates
 * and lists are set. Anything that does not lead to a PvE type empties the fields instead. The
 * position is remembered on the way, because the rates are read at it and Refresh later judges the
 * danger there from the hero's level.
 */
#include "game/view_models/modules/map/location_info_view_model.h"

#include <string>
#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/map/map_static_location.h"

namespace game {

void LocationInfoViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                const std::optional<int32_t>& sceneId) {
  if (!sceneId) {
    Reset();
    return;
  }
  // Remembered for TypeAt, which prefers this scene's type to that of the scene at the cell.
  _sceneId = sceneId;
  const SpMapWrapperReadonly* map = guard.Model()->User().Map();
  if (!map) {
    Reset();
    return;
  }
  // The position returned here lives until the whole call ends, so the raw pointer stays valid
  // inside; what must outlast the call is cloned there.
  Set(guard, map->RequiredPositionOf(*sceneId).get());
}

void LocationInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                const Vec2IntRef* locationPosition) {
  Set(guard, MapCellLookup::At(*_static, *guard.Model(), locationPosition));
}

void LocationInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                const MapCellLookup& cell) {
  if (!cell.position) {
    _locationPosition.reset();
    Reset();
    return;
  }
  // Has to come before SetParameters, since RateAt reads the remembered position. The lookup only
  // points at its position, hence the clone, made only when the cell differs.
  if (!Vec2IntRef::Equals(_locationPosition.get(), cell.position)) {
    _locationPosition = cell.position->Clone();
  }
  const auto type = TypeAt(*guard.Model(), cell);
  // Other types show nothing, yet the position stays remembered, so Refresh still judges the
  // danger at that cell.
  if (type && type->IsPve()) {
    SetParameters(guard, type.get(), cell);
  } else {
    Reset();
  }
}

std::shared_ptr<const SceneType> LocationInfoViewModel::TypeAt(const IGameplayModelReadonly& model,
                                                               const MapCellLookup& cell) const {
  // The order of preference is the tile's fixed location, then the remembered scene, then the
  // player's scene at the cell.
  if (cell.staticLocation) return cell.staticLocation;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (!scenes) return nullptr;
  if (_sceneId) {
    for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
      if (scene && scene->Id() == *_sceneId) {
        if (scene->Type()) return scene->Type();
        // The remembered scene was found but has no type, so the search ends and the cell's own
        // scene is tried.
        break;
      }
    }
  }
  if (!cell.sceneId) return nullptr;
  return scenes->Required(user.EntityId(), *cell.sceneId).Type();
}

void LocationInfoViewModel::SetParameters(core::GuardRef<IGameplayModelReadonly> guard,
                                          const SceneType* type) {
  // For a caller that has a type but no lookup. Without a remembered position the rates come out
  // as 0, while the texts and lists are still filled, as they depend on the type alone.
  SetParameters(guard, type, MapCellLookup::At(*_static, *guard.Model(), _locationPosition.get()));
}

void LocationInfoViewModel::SetParameters(core::GuardRef<IGameplayModelReadonly> guard,
                                          const SceneType* type, const MapCellLookup& cell) {
  if (!type) {
    Reset();
    return;
  }
  Name.Set(LocalizedText::ToText(type->Name));
  Description.Set(LocalizedText::ToText(type->Description));
  const IGameplayModelReadonly& model = *guard.Model();
  Difficulty.Set(RateAt(model, cell, SceneRateType::Difficulty));
  Wood.Set(RateAt(model, cell, SceneRateType::Wood));
  Stone.Set(RateAt(model, cell, SceneRateType::Stone));
  // The iron figure is the map's ore rate.
  Iron.Set(RateAt(model, cell, SceneRateType::Ore));
  Loot.Set(RateAt(model, cell, SceneRateType::Loot));
  SetAnimals(type->Id);
  SetRareItems(type->Id);
}

int32_t LocationInfoViewModel::RateAt(const IGameplayModelReadonly& model,
                                      const MapCellLookup& cell, SceneRateType rateType) const {
  const SpMapWrapperReadonly* map = model.User().Map();
  // Zero stands for no rate to give, the same value Reset writes.
  if (!map || !_locationPosition) return 0;
  if (!cell.sceneId) {
    // The remembered scene's type at a cell that holds no scene of the player: the tile's
    // rate when it has a fixed PvE location, else none to give.
    if (!cell.staticLocation || !cell.staticLocation->IsPve()) return 0;
  }
  // Read at the remembered position and not at the lookup's, so the lookup passed in must be for
  // that same cell.
  return map->GetRate(*_locationPosition, rateType);
}

namespace {

// Fills `items` from the type's entry of `table`, visible when the entry lists some; without an
// entry the list is emptied and hidden.
template <class TItem>
void SetFromRates(core::Collection<TItem>& items, core::BoolProperty& visible,
                  const base::Dictionary<SceneTypeId, std::vector<int32_t>>* table,
                  SceneTypeId typeId) {
  std::vector<int32_t> list;
  // A null table stands for absent static data and is treated like a missing entry, which spares
  // the callers a separate branch.
  if (!table || !table->TryGetValue(typeId, list)) {
    visible.Set(false);
    items.Clear();
    return;
  }
  // An entry that exists but lists nothing is hidden too.
  visible.Set(!list.empty());
  core::CollectionSetterExtensions::Set(items, list);
}

}  // namespace

void LocationInfoViewModel::SetAnimals(SceneTypeId typeId) {
  // Held in a local while the list is filled, because the table pointer passed below points into
  // it.
  const auto data = _static->Data();
  SetFromRates(Animals, IsAnimalsVisible,
               data && data->UserScene ? &data->UserScene->SceneRates.Npc : nullptr, typeId);
}

void LocationInfoViewModel::SetRareItems(SceneTypeId typeId) {
  const auto data = _static->Data();
  SetFromRates(RareItems, IsRareItemsVisible,
               data && data->UserScene ? &data->UserScene->SceneRates.Items : nullptr, typeId);
}

void LocationInfoViewModel::Reset() {
  // Skips the setters when everything is already empty, as Reset is called on many paths. The
  // danger flag is left alone, since Refresh owns it.
  if (IsReset()) return;
  Name.Set(std::nullopt);
  Description.Set(std::nullopt);
  Difficulty.Set(0);
  Wood.Set(0);
  Stone.Set(0);
  Iron.Set(0);
  Loot.Set(0);
  Animals.Clear();
  RareItems.Clear();
  IsRareItemsVisible.Set(false);
  IsAnimalsVisible.Set(false);
}

bool LocationInfoViewModel::IsReset() const {
  // Must test every property that Reset clears: one missing here could keep its old value when all
  // the others are already empty.
  return !Name.Value() && !Description.Value() && Difficulty.Value() == 0 && Wood.Value() == 0 &&
         Stone.Value() == 0 && Iron.Value() == 0 && Loot.Value() == 0 && Animals.Count() == 0 &&
         RareItems.Count() == 0 && !IsRareItemsVisible.Value() && !IsAnimalsVisible.Value();
}

void LocationInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (const IUserHeroWrapperReadonly* hero = guard.Model()->User().Hero()) {
    // The danger depends on the hero's level, so a change of the hero has to bring a refresh.
    subscriber.Enable(hero->OnChanged());
  }
}

void LocationInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  bool dangerous = false;
  if (_locationPosition) {
    const auto location = StaticLocationAt(*_static, *_locationPosition);
    const auto data = _static->Data();
    const IUserHeroWrapperReadonly* hero = guard.Model()->User().Hero();
    // Dangerous only if the remembered cell has a fixed location and both the wizard data and the
    // hero are there to compare; when any of them is absent the flag is false.
    dangerous = location && data && data->Wizard && hero &&
                data->Wizard->IsSceneDangerous(static_cast<int32_t>(location->Id), hero->Level());
  }
  IsDangerous.Set(dangerous);
}

}  // namespace game
