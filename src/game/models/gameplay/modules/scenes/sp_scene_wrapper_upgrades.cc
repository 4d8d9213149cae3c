// Object upgrades of the own scene: whether an object can be upgraded, what its crystal upgrade
// costs, where its ingredients come from, and starting an upgrade.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// The result points into the type and owns nothing, so the caller must keep the shared pointer
// from TypeOf for as long as it uses it. Null means that the object has no upgrade, and also
// covers a type that was not found.
const UpgradeTypeInfo* UpgradeOf(const SceneObjectType* type) {
  return type && type->SaleableInfo ? type->SaleableInfo->UpgradeInfo.get() : nullptr;
}

core::LogicException CannotBeUpgraded(const SceneObject& sceneObject) {
  return core::LogicException("Object {0} (id: {1}) cannot be upgraded.", sceneObject.TypeId,
                              sceneObject.Id);
}

constexpr int32_t kNotEnoughIngredients =
    static_cast<int32_t>(ErrorCodes::Inventory_NotEnoughIngredients);

// Falls back to one static empty list, so the returned reference is valid in both cases and
// callers need no null check. UpgradePrice then sums nothing and ends at the least price.
const IngredientsTypeInfo& UpgradeIngredientsOf(const UpgradeTypeInfo* upgrade) {
  static const IngredientsTypeInfo kNoIngredients;
  return upgrade && upgrade->IngredientsInfo ? *upgrade->IngredientsInfo : kNoIngredients;
}

}  // namespace

// Decides which storages pay for an upgrade and from which kind of slot. ValidateUpgradeWithItems
// and WithdrawItemsForUpgrade both ask here, so the check and the withdrawal look in the same
// place. The branches are tried in order and the first match wins. An object that fits none of
// them, or has no type, throws instead of giving an empty source.
SpSceneWrapper::UpgradeSource SpSceneWrapper::UpgradeSourceOf(
    const SceneObject& sceneObject) const {
  const auto type = TypeOf(sceneObject);
  UpgradeSource source;
  source.storages = std::make_shared<CompositeStorageWrapper>();
  // Facade parts are paid for from what the player carries, so this branch does not need the
  // scene's container.
  if (type && type->IsFacadePart()) {
    const SpInventoryWrapper* own = GameplayModel().User().Inventory();
    if (!own) throw base::InvalidOperationException("A facade part's upgrade needs the inventory.");
    source.storages->With(own->Pockets()).With(own->Backpack());
    source.slots = SlotTypeId::Regular;
  } else if (type && type->IsIterativeWorkstation()) {
    source.storages->With(_inventory ? _inventory->Storage(&sceneObject) : nullptr);
    source.slots = SlotTypeId::Regular;
  } else if (type &&
             (type->IsBench() || type->IsChest() || type->IsThiefsTable() || type->IsRecycler())) {
    if (!_inventory) throw base::InvalidOperationException("The scene has no item container.");
    source.storages->With(_inventory->RequiredStorage(&sceneObject));
    // These objects keep upgrade ingredients in slots of their own, apart from their regular
    // contents. UpgradePrice counts the same slots.
    source.slots = SlotTypeId::Upgrade;
  } else {
    throw core::LogicException("Unknown upgrade source for " + ToString(sceneObject.TypeId) + " (" +
                               std::to_string(static_cast<int32_t>(sceneObject.TypeId)) + ")");
  }
  return source;
}

// The dollar value serves as a weight for comparing ingredients. An item without static data, a
// row or a bank representation weighs 0 and so changes neither the full nor the present sum.
double SpSceneWrapper::DollarsOf(InventoryItemTypeId typeId) const {
  const auto data = StaticDataNow();
  const auto itemType = data && data->Inventory ? data->Inventory->Item(typeId) : nullptr;
  const auto bank = itemType && Static ? itemType->BankRepresentation(*Static) : nullptr;
  return bank ? bank->Dollars : 0;
}

// The crystal price falls in proportion to the value of what already lies in the upgrade slots.
// For example, 10 items at 0.5 dollars and 5 at 1 make a full value of 10. With 4 of the first
// kind in place the present value is 2, and a CrystalsPrice of 200 gives (10 - 2) * 200 / 10 =
// 160.
game::Resources SpSceneWrapper::UpgradePrice(const SceneObject& sceneObject) const {
  if (!_inventory) throw base::InvalidOperationException("The scene has no item container.");
  const auto storage = _inventory->RequiredStorage(&sceneObject);
  const auto type = TypeOf(sceneObject);
  const UpgradeTypeInfo* upgrade = UpgradeOf(type.get());
  // Returned before the least price applies, so an object without an upgrade costs 0 and not the
  // minimum. The storage has been required by then, so an object without one throws even in this
  // case.
  if (!upgrade) return game::Resources::OfCrystals(0);
  double full = 0;
  if (const auto& ingredients = UpgradeIngredientsOf(upgrade).Ingredients) {
    for (const IngredientTypeInfo& ingredient : *ingredients) {
      full += DollarsOf(static_cast<InventoryItemTypeId>(ingredient.ItemTypeId)) * ingredient.Count;
    }
  }
  double present = 0;
  // Values are compared, not item counts. Once the present value reaches the full one, the
  // difference is zero or negative and the maximum below lifts the price to the least one.
  for (const auto& slot : storage->Slots().Of(SlotTypeId::Upgrade)) {
    const auto item = storage->Items().OneAt(slot.get());
    if (item) present += DollarsOf(item->TypeId) * item->Count();
  }
  const auto data = StaticDataNow();
  const double least = data && data->UserScene ? data->UserScene->MinUpgradeCrystals : 0;
  // Ingredients without a dollar value leave nothing to divide by: the least price stands.
  const double price =
      full > 0 ? std::max(least, (full - present) * upgrade->CrystalsPrice / full) : least;
  // Rounding to four places comes before the ceiling so that floating-point noise does not add a
  // crystal: 160.00000000001 becomes 160, while 160.2 still becomes 161.
  return game::Resources::OfCrystals(Ceiling(Rounded(price, 4, MidpointRounding::AwayFromZero)));
}

// Changes nothing and returns a shortage as a value carrying the error code. An object with no
// known source still throws from UpgradeSourceOf, so callers may meet both.
std::optional<core::LogicException> SpSceneWrapper::ValidateUpgradeWithItems(
    const SceneObject& sceneObject) const {
  const UpgradeSource source = UpgradeSourceOf(sceneObject);
  const auto type = TypeOf(sceneObject);
  if (source.storages->CanWithdraw(UpgradeIngredientsOf(UpgradeOf(type.get())), source.slots)) {
    return std::nullopt;
  }
  return core::LogicException(kNotEnoughIngredients, "Not enough ingredients.");
}

// Takes the ingredients only. Upgrade neither withdraws nor charges anything, so paying and
// starting are separate steps, each with its own undo.
SceneWrapper::UndoPtr SpSceneWrapper::WithdrawItemsForUpgrade(const SceneObject& sceneObject) {
  const UpgradeSource source = UpgradeSourceOf(sceneObject);
  const auto type = TypeOf(sceneObject);
  return source.storages->Withdraw(UpgradeIngredientsOf(UpgradeOf(type.get())), source.slots);
}

// Checks what does not depend on the way of paying: that there is a next type, that it fits the
// floor, and that a stable's transport is present. An empty result means that none of these stands
// in the way; the ingredients and the crystal option have validators of their own.
std::optional<core::LogicException> SpSceneWrapper::ValidateUpgrade(
    const SceneObject& sceneObject) const {
  const auto type = TypeOf(sceneObject);
  // UpgradeOf gives null for a null type, so this line also guards the type's use in the rest of
  // the method.
  if (!UpgradeOf(type.get()) || !type->NextTypeId) return CannotBeUpgraded(sceneObject);
  // A facade part that is a floor skips the floor check below. IsFacadePart comes first because
  // the facade data is read only for such a part.
  const bool isFloor = type->IsFacadePart() && type->BuildingInfo->FacadePartInfo->IsFloor();
  if (!isFloor) {
    const auto data = StaticDataNow();
    // A next type without a row cannot be checked, nor completed.
    const auto next =
        data && data->UserScene ? data->UserScene->Object(*type->NextTypeId) : nullptr;
    if (!next) return CannotBeUpgraded(sceneObject);
    const SceneObjectPlace* place = sceneObject.Place.get();
    // The next type is tested at the object's present place and angle, since it is the one to
    // stand there afterwards. An object without a place is tested at 0, 0 with angle 0.
    if (auto failure = ValidateFloor(*next, place ? place->X() : 0, place ? place->Y() : 0,
                                     place ? place->Angle : 0)) {
      return failure;
    }
  }
  // A stable's transport must be located in the very scene the player is in, matched by owner and
  // id. A player who is in no scene at the moment fails the check as well.
  if (sceneObject.IsStable()) {
    SpUserWrapper& user = GameplayModel().User();
    const SpTransportsWrapper* transports = user.Transports();
    const auto transport = transports ? transports->One(&sceneObject) : nullptr;
    const SpMapWrapper* map = user.Map();
    const auto& inScene = map ? map->InSceneState() : nullptr;
    if (!transport || !inScene || !transport->IsLocatedAt(inScene->SceneOwner, inScene->SceneId)) {
      return core::LogicException(
          "Object {0} (id: {1}) cannot be upgraded: transport is not present.", sceneObject.TypeId,
          sceneObject.Id);
    }
  }
  return std::nullopt;
}

// Tells whether crystals can pay for the upgrade at all; it does not look at the player's balance.
std::optional<core::LogicException> SpSceneWrapper::ValidateUpgradeWithResources(
    const SceneObject& sceneObject) const {
  const auto type = TypeOf(sceneObject);
  const UpgradeTypeInfo* upgrade = UpgradeOf(type.get());
  // A price within 0.001 of zero means that there is no crystal option: 0.0005 is refused, 0.01 is
  // accepted.
  if (upgrade && !(std::fabs(upgrade->CrystalsPrice) <= 0.001)) return std::nullopt;
  return core::LogicException("Cannot upgrade '{0}': resource upgrade is not available.",
                              sceneObject.TypeId);
}

// Starts the upgrade by writing its start and finish into the object's saleable record; the
// object's type stays as it is. The only condition tested here is that an upgrade exists, so
// ValidateUpgrade and the payment have to come from the caller.
SceneWrapper::UndoPtr SpSceneWrapper::Upgrade(const std::shared_ptr<SceneObject>& changed) {
  if (!changed) throw base::ArgumentNullException("sceneObject");
  SceneObject& sceneObject = *changed;
  const auto type = TypeOf(sceneObject);
  const UpgradeTypeInfo* upgrade = UpgradeOf(type.get());
  if (!upgrade) throw CannotBeUpgraded(sceneObject);
  SpUserWrapper& user = GameplayModel().User();
  SpUserNormalizationWrapper* normalization = user.Normalization();
  if (!normalization) throw base::InvalidOperationException("An upgrade needs the model's clock.");
  // Read once from the model's clock, so start and finish are exactly the upgrade's duration
  // apart.
  const base::DateTime start = normalization->Time();
  const base::DateTime finish = start + upgrade->Duration;

  SceneObject* target = &sceneObject;  // the model's record, alive while its undo states are
  UndoPtr undo = UndoState::EmptyShared();
  if (!sceneObject.SaleableInfo) {
    sceneObject.SaleableInfo = std::make_shared<SaleableObjectInfo>();
    // Only a record created by this call is removed by the undo; one that was there before stays
    // and gets its former upgrade back.
    UndoState::SaveTo(UndoState::Shared([target](ISharedModel&) { target->SaleableInfo.reset(); }),
                      undo);
  }
  // A shared copy, so the undo can still write to the record after the object has let go of it.
  std::shared_ptr<SaleableObjectInfo> saleable = sceneObject.SaleableInfo;
  auto running = std::make_shared<UpgradeObjectInfo>();
  running->Start = start;
  running->Finish = finish;
  // A running upgrade it replaces comes back with the undo.
  std::shared_ptr<UpgradeObjectInfo> former = std::exchange(saleable->UpgradeInfo, running);
  // With no upgrade running before, former is null and the undo simply clears the field.
  UndoState::SaveTo(
      UndoState::Shared([saleable, former](ISharedModel&) { saleable->UpgradeInfo = former; }),
      undo);

  const auto settings = _settings ? _settings->Get<SceneSettings>() : nullptr;
  // Experience is granted here only when the settings are present and the flag is off. The
  // saleable info read below is not null, because UpgradeOf found the upgrade through it.
  if (settings && !settings->FacadePartsExperienceGainFixed && type->IsFacadePart()) {
    SpUserHeroWrapper* hero = user.Hero();
    if (!hero) throw base::InvalidOperationException("A facade part's upgrade needs the hero.");
    UndoOnFailure rollback(undo, Model());
    UndoState::SaveTo(hero->Gain(type->SaleableInfo->Experience), undo);
  }

  SpScenesWrapper* scenes = user.Scenes();
  if (scenes) scenes->OnObjectChanged.Enqueue(changed);
  const std::weak_ptr<SpScenesWrapper> weakScenes =
      scenes ? std::static_pointer_cast<SpScenesWrapper>(scenes->shared_from_this()) : nullptr;
  // The undo announces the object a second time, so listeners also learn of the reversal. The weak
  // pointer turns this into nothing if the scenes wrapper is gone by then.
  return UndoState::With(undo, UndoState::Shared([weakScenes, changed](ISharedModel&) {
                           if (const auto owner = weakScenes.lock()) {
                             owner->OnObjectChanged.Enqueue(changed);
                           }
                         }));
}

}  // namespace game
