/*
 * Checks that the hero can craft a recipe without a bench, then adds an order for it and starts
 * the order. Validate picks the storages from the product: furniture goes to the current scene's
 * furniture storage under a count limit, and other products go back to the pockets and backpack
 * that pay for them. The finished order waits in _order, which PreEdit requires, so Validate must
 * run first on the same command object. PreEdit leaves the reversal in _undo for Undo.
 */
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::StartPlayerCraftingIn, void);

namespace game {
namespace {

constexpr int32_t kHeroCannotCraft =
    static_cast<int32_t>(ErrorCodes::Inventory_ItemCannotBeCrafted);

// The items of the scene's storages whose type places the representation or one of its levels.
int32_t HeldRepresentations(const IInventoryWrapperReadonly* inventory,
                            const SceneObjectType& representation,
                            const IStaticDataService& service) {
  // No scene inventory counts as nothing held, so the MaxCount check then rests on the placed
  // objects alone.
  if (!inventory) return 0;
  int32_t held = 0;
  for (const auto& storage : inventory->Storages()) {
    if (!storage) continue;
    for (const auto& item : storage->Items().All()) {
      const auto type = item ? item->Type(service) : nullptr;
      if (!type || !type->SceneRepresentationId) continue;
      const SceneObjectTypeId placed = *type->SceneRepresentationId;
      // Levels in both directions share one limit: when the second level of a piece is crafted, a
      // held first or third level counts as well.
      if (placed == representation.Id || representation.HasPreviousLevel(service, placed) ||
          representation.HasNextLevel(service, placed)) {
        ++held;
      }
    }
  }
  return held;
}

}  // namespace

StartPlayerCraftingCmd::StartPlayerCraftingCmd(ItemRecipeId recipeId) {
  _input.RecipeId = recipeId;
  SetServerMethod("Crafting.StartPlayer");
}

StartPlayerCraftingCmd::InputTuple StartPlayerCraftingCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void StartPlayerCraftingCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  // A missing crafting section of the static data ends in the same "not found" error as an unknown
  // recipe id.
  const auto recipe = statics->Crafting ? statics->Crafting->Recipe(input.RecipeId) : nullptr;
  if (!recipe) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
                               "Item cannot be crafted: recipe '{0}' was not found.",
                               input.RecipeId);
  }
  if (recipe->Bench) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_ItemMustBeCraftedOnBench),
                               "Item cannot be crafted: bench is required.");
  }
  const CraftingWrapperReadonly* crafting = model.User().Crafting();
  if (!crafting) throw base::InvalidOperationException("The player's model has no crafting.");
  if (!crafting->IsOpen(*recipe)) {
    throw core::LogicException(kHeroCannotCraft,
                               "Item cannot be crafted: recipe '{0}' is not open.", input.RecipeId);
  }
  if (!recipe->IsVisible) {
    throw core::LogicException(
        kHeroCannotCraft, "Item cannot be crafted: recipe '{0}' is not visible.", input.RecipeId);
  }
  const IInventoryWrapperReadonly* own = model.User().Inventory();
  if (!own) throw base::InvalidOperationException("The player's model has no inventory.");
  // The same list serves as the source and, for products that are not furniture, as the target, so
  // a product may go where its ingredients came from.
  const CraftingOrder::StorageList pockets{own->Pockets(), own->Backpack()};
  const auto product = recipe->Product(*Static);
  // A product without a scene representation is treated as a regular item in the else branch
  // below.
  const auto representation = product ? product->SceneRepresentation(*Static) : nullptr;
  auto order = std::make_shared<CraftingOrder>(recipe->Id, 1);
  order->Source(*own, pockets);
  if (representation && representation->IsFurniture()) {
    const SpScenesWrapper& scenes = ScenesOf(model);
    if (!scenes.IsSectorCurrent() && !scenes.IsWizardCurrent()) {
      throw core::LogicException(
          static_cast<int32_t>(ErrorCodes::Scene_CanPlaceObjectOnlyInSectorOrWizard),
          "Item can be placed only in sector.");
    }
    const SpSceneWrapper& scene = scenes.CurrentRequired();
    const IInventoryWrapperReadonly* inventory = scene.Inventory();
    const auto& requirements = representation->PlaceRequirementsInfo;
    // Without placement requirements or without a MaxCount there is no limit, and the counting is
    // skipped.
    if (requirements && requirements->MaxCount) {
      const int64_t held = HeldRepresentations(inventory, *representation, *Static);
      const int64_t placed = scene.GetPlacedObjectsCount(representation->Id);
      // The added 1 is the piece about to be made. With MaxCount 3, one held and one placed give 3
      // and pass, while one held and two placed give 4 and fail. The 64-bit counts keep the sum
      // from overflowing.
      if (held + placed + 1 > *requirements->MaxCount) {
        throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                                   "Cannot craft more than " +
                                       std::to_string(*requirements->MaxCount) + " " +
                                       ToString(representation->Id) + ".");
      }
    }
    // Without a scene inventory the order gets no target storage, which leaves the reservation in
    // the final check nowhere to put the product.
    if (inventory) {
      order->Target(*inventory, {inventory->Storage(StorageTypeId::Furniture)});
    }
    order->Slots(SlotTypeId::Furniture);
  } else {
    order->Target(*own, pockets).Slots(SlotTypeId::Regular);
  }
  // Runs once the source, target and slot type are all set, because the plan is made from those
  // fields.
  crafting->EnsureCanStartIteration(*order);
  _order = std::move(order);
}

void StartPlayerCraftingCmd::PreEdit(IGameplayModel& model, const In& /*input*/) {
  CraftingWrapper* crafting = model.User().Crafting();
  if (!crafting || !_order) throw base::InvalidOperationException("The order was not validated.");
  // Add is a statement of its own because C++ does not fix the order in which function arguments
  // are evaluated, and the iteration must start after the order has received its Id.
  UndoStatePtr<IGameplayModel> added = crafting->Add(_order);
  _undo = UndoState::With(added, crafting->TryStartIteration(_order));
}

void StartPlayerCraftingCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Taking _undo out before the replay makes a repeated call do nothing.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
