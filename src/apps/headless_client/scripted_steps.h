#pragma once

// The steps the scripted player's scenarios share: the start's answer to the hero selection, the
// map's journeys, and the crafting at the hero, the bench and the kiln. Each step reads the
// addresses it needs from the model when it starts. Main thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/scripted_player.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {
class InventoryStorageWrapperReadonly;
struct SceneObject;
}  // namespace game

namespace apps {

// The start of every run once its first scene opened: when the loading road opened the hero
// selection, it is answered as a player who keeps the offered look confirms it (the appearance
// sent as it is, no name), and closes; when it did not open, nothing is printed. Without
// `answerHeroSelection` the selection is left open for the scenario.
ScriptedPlayer MakeStartPlayer(ConsoleOutput& output, bool answerHeroSelection = true);
// The current scene's first object of the type; null without a current scene or such an object.
std::shared_ptr<game::SceneObject> CurrentSceneObject(const game::SpUserWrapper& user,
                                                      game::SceneObjectTypeId typeId);
// Whether the loading road opens the hero selection for this player: in a location, with the
// static data's hero appearances, while the player never changed the hero's gender.
bool HeroSelectionDue(const game::SpUserWrapper& user);

// The map: the player leaves its current scene, rides to the first PvE location that is no event
// location (else the nearest forest tile of the sector's map, or home with `home`) and enters the
// scene it stands at; the map blocks around the sector's cell are loaded, their counts worded.
ScriptedPlayer::Step LeaveSceneStep(std::string name);
ScriptedPlayer::Step RideStep(std::string name, bool home);
ScriptedPlayer::Step EnterSceneStep(std::string name);
ScriptedPlayer::Step LoadMapBlocksStep(int32_t sectorCell, int32_t reach);
// The cell RideStep rides to: the sector's cell, or the cell of the first PvE location of the
// player that is no event location; when it holds none, the nearest cell of the sector whose tile
// holds a fixed PvE location, which the server adds when the journey starts; with `freshTile`,
// that cell even when the player holds a location. None while the model is busy or holds no such
// cell.
std::optional<std::pair<int32_t, int32_t>> ScriptedLocationCell(bool home, bool freshTile = false);
// The cell nearest the sector of a fixed PvE location whose visit asks for something (a building
// in the sector, an item), holding no location of the player; none while the model is busy or
// without one.
std::optional<std::pair<int32_t, int32_t>> ScriptedAskingCell();
// The cell of least distance from `from`, between `least` and `most` cells off, whose tile holds
// a fixed PvE location and which holds no location of the player yet; none while the model is
// busy or holds no such cell.
std::optional<std::pair<int32_t, int32_t>> ScriptedFreshCellBetween(
    std::pair<int32_t, int32_t> from, int32_t least, int32_t most);
// As ScriptedFreshCellBetween, its distances given squared: between `leastSquared` and
// `mostSquared`.
std::optional<std::pair<int32_t, int32_t>> ScriptedFreshCellWithin(std::pair<int32_t, int32_t> from,
                                                                   int64_t leastSquared,
                                                                   int64_t mostSquared);

// The crafting: the hero recipe crafted until the normalization finishes it; the bench loaded
// from the chest beside it, walked to, started and boosted; the kiln walked to, loaded from the
// pockets, started, boosted and its currency collected.
std::vector<ScriptedPlayer::Step> CraftingSteps();
// The index of the storage's first slot holding at least `count` units of the type.
std::optional<int32_t> SlotHolding(const game::InventoryStorageWrapperReadonly& storage,
                                   game::InventoryItemTypeId typeId, int32_t count);
// The cell of the first stack of the type in the pockets, then the backpack, in the inventory panel
// at `panel` ("Inventory" gives "Inventory.PocketItems[2]"); none when the player carries none.
std::optional<std::string> CarriedStackCell(const game::SpUserWrapper& user,
                                            game::InventoryItemTypeId typeId,
                                            const std::string& panel);
// A walk in the current scene to `place` (asked at each check, under the model's read guard): it
// holds once the model would take the player there now; the next step's command carries the
// place.
ScriptedPlayer::Step WalkStep(
    std::string name, const std::function<std::shared_ptr<game::SceneObjectPlace>()>& place);
// A walk in the current scene beside an object: when the step starts, `object` finds it (none:
// the step is skipped, "<what> is not in the scene") and the cell next to it nearest to the
// hero is kept in `beside`, for the next step's interaction; the step holds once the model would
// take the player there now.
ScriptedPlayer::Step WalkBesideStep(
    std::string name, std::string what,
    std::function<std::shared_ptr<game::SceneObject>(const game::SpUserWrapper&)> object,
    const std::shared_ptr<std::shared_ptr<game::SceneObjectPlace>>& beside);
// A hero recipe crafted until the normalization finishes it: it holds once the hero's order is
// gone and the player holds one more unit of `product`.
ScriptedPlayer::Step HeroCraftingStep(std::string name, game::ItemRecipeId recipe,
                                      game::InventoryItemTypeId product);

// The player's balance; its change from `before` to `after` worded ("+20 crystals, -50 soft
// currency", "no change").
game::Resources PlayerBalance(const game::SpUserWrapper& user);
std::string BalanceChange(const game::Resources& before, const game::Resources& after);
// Units of the item type in the player's own storages.
int32_t UnitsCarried(const game::SpUserWrapper& user, game::InventoryItemTypeId typeId);

// The text of what `check` throws; empty when it passes.
template <class F>
std::string RefusalOf(F&& check) {
  try {
    check();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace apps
