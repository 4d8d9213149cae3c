/*
 * Builds the steps that take a signed-in player through crafting, recycling, travel and the hero
 * selection, and finds the map cells the travel needs. A start typically reads the model through
 * ReadPlayer, builds its command from what it read and sends it after the guard is gone; it
 * answers null to be tried again. Values one callback hands to another, such as a bench id, an
 * earlier balance or a worded label, sit in shared pointers captured by both, so they outlive the
 * function that built the step. The order within CraftingSteps matters: a walk comes before the
 * commands that carry its place, and later kiln steps depend on the id the load stored.
 */
#include "apps/headless_client/scripted_steps.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/crafting/commands/boost_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/boost_recycling_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/recycling/commands/start_recycling_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace apps {

namespace {

// The hero recipe of the server's tables: a campfire from three pine logs, in two seconds.
constexpr auto kScriptedHeroRecipe = static_cast<game::ItemRecipeId>(123);
// HeroCraftingStep counts the held units of this type before and after the order and wants exactly
// one more, so it has to be the product of the recipe above.
constexpr auto kScriptedHeroProduct = static_cast<game::InventoryItemTypeId>(200001);
// The player stands beside the kiln and the bench for their commands.
constexpr double kScriptedBesideKilnX = 15;
// The places are fixed numbers, not worked out from the objects, so they fit only a scene that has
// its kiln and bench next to them. WalkBesideStep is the variant that works the place out from the
// object.
constexpr double kScriptedBesideKilnY = 29;
constexpr double kScriptedBesideBenchX = 16;
constexpr double kScriptedBesideBenchY = 10;
// How much sooner than the model the server may judge a walk.
constexpr int64_t kScriptedWalkMarginMs = 500;
// Pine logs the kiln gets: a boost of all of them stays within a new player's crystals.
constexpr int32_t kScriptedKilnLoad = 5;
// Pine logs the bench gets when it holds none: two runs of its recipe.
constexpr int32_t kScriptedBenchLoad = 4;
// The hero selection's window, and the frames the start waits for it once the loading road's
// rule says it opens.
constexpr const char* kScriptedHeroSelection = "CharacterSelectPopup";
constexpr int kScriptedHeroSelectionFrames = 300;

// Searches the scene the player is in at the moment of the call, so the answer can change after a
// ride or an exit. Null when there is no current scene.
std::shared_ptr<game::SceneObject> SectorObject(const game::SpUserWrapper& user,
                                                game::SceneObjectTypeId typeId) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(typeId) : nullptr;
}

// Adds up the stacks of the type over all storages of the inventory, so two stacks of 3 and 4 give
// 7. A missing inventory counts as 0 rather than as an error.
int32_t UnitsIn(const game::IInventoryWrapperReadonly* inventory,
                game::InventoryItemTypeId typeId) {
  if (!inventory) return 0;
  int32_t units = 0;
  for (const auto& storage : inventory->Storages()) {
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (item && item->TypeId == typeId) units += item->Count();
    }
  }
  return units;
}

// Units of the item type in the player's own storages and the current scene's, where a
// furniture product goes.
int32_t UnitsHeld(const game::SpUserWrapper& user, game::InventoryItemTypeId typeId) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  // Summing both sides keeps the total steady when a unit moves between the player and the scene:
  // 2 carried and 3 in the scene make 5 either way. Without a current scene only the carried units
  // count.
  return UnitsCarried(user, typeId) + (scene ? UnitsIn(scene->Inventory(), typeId) : 0);
}

std::shared_ptr<game::CraftingOrder> HeroOrder(const game::SpUserWrapper& user) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    // An order without a bench id is the hero's own; that is what sets it apart from the bench
    // orders in the same list.
    if (order && !order->BenchId) return order;
  }
  return nullptr;
}

// Does not look at whether the order is finished, so a finished order that is still listed is
// returned too. The boost's check therefore asks IsFinished itself.
std::shared_ptr<game::CraftingOrder> BenchOrder(const game::SpUserWrapper& user, int32_t benchId) {
  const game::CraftingWrapperReadonly* crafting = user.Crafting();
  if (!crafting) return nullptr;
  for (const auto& order : crafting->Orders()) {
    if (order && order->BenchId == benchId) return order;
  }
  return nullptr;
}

// The index of the storage's first regular slot that is empty or holds the type.
std::optional<int32_t> SlotTaking(const game::InventoryStorageWrapperReadonly& storage,
                                  game::InventoryItemTypeId typeId) {
  // Indexes are tried in the order the storage type lists them, and slots of other kinds are never
  // offered. An index without a slot record, or whose slot leads to no item, counts as empty.
  for (const int32_t index : storage.Type().SlotsOf(game::SlotTypeId::Regular)) {
    std::shared_ptr<game::InventoryItem> item;
    for (const auto& slot : storage.Storage()->Slots) {
      if (slot && slot->Index == index) storage.Storage()->Items.TryGetValue(slot->ItemId, item);
    }
    if (!item || item->TypeId == typeId) return index;
  }
  return std::nullopt;
}

std::shared_ptr<game::SceneObjectPlace> BesideKiln() {
  return game::SceneObjectPlace::Create(kScriptedBesideKilnX, kScriptedBesideKilnY);
}

// This place and the kiln's lie about 19 apart, from (16, 10) to (15, 29), which is why a walk
// step has to let time pass between the commands at the two.
std::shared_ptr<game::SceneObjectPlace> BesideBench() {
  return game::SceneObjectPlace::Create(kScriptedBesideBenchX, kScriptedBesideBenchY);
}

// A walk to `place`: it holds once the model would take the player there now, as its mover
// judges the player's speed, with a margin for the server's clock.
std::function<std::optional<std::string>(const game::SpUserWrapper&)> Arrived(
    const std::function<std::shared_ptr<game::SceneObjectPlace>()>& place) {
  // The place is asked for at each check and not once when the step is built, because
  // WalkBesideStep fills its place in only when its skip rule runs, long after this function
  // returned.
  return [place](const game::SpUserWrapper& user) -> std::optional<std::string> {
    auto time = core::App::Get<game::ITimeService>();
    auto normalizer = core::App::Get<game::INormalizer>();
    const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    // A missing service or scene is treated as not arrived yet, so the step waits instead of
    // failing.
    if (!time || !normalizer || !scene) return std::nullopt;
    // Judging the walk as of half a second ago delays the arrival by that much: a place the model
    // would accept from 10.0 s on passes here from 10.5 s on.
    const base::DateTime now = game::SceneCmdTime(*time, *normalizer) -
                               base::TimeSpan::FromMilliseconds(kScriptedWalkMarginMs);
    const std::shared_ptr<game::SceneObjectPlace> to = place();
    // An empty refusal means the scene would accept the place at that time. Any refusal is taken
    // as still walking, so a place the scene never accepts keeps the step running.
    if (!RefusalOf([&] { scene->ValidateNextPlayerPlace(to.get(), now); }).empty()) {
      return std::nullopt;
    }
    // The empty text tells the player that the step holds; no value would mean ask again, and any
    // other text would fail the scenario.
    return "";
  };
}

// Whether the player's preliminary actions wait for a reply that takes them.
bool ActionsUnsent(const game::SpUserWrapper& user) {
  // The cast gives null for no wrapper or one of another type, and then nothing counts as unsent.
  const auto* actions =
      dynamic_cast<const game::PreliminaryActionsWrapper*>(user.PreliminaryActions());
  return actions && !actions->Actions().empty();
}

// A move by a preliminary action is lost when a full update of a request sent before it (the
// answer of a poll that went out earlier, while the model was behind after a refused update)
// arrives first: the client drops an action older than the new data, and the server never got
// it. `held` tells whether the move's effect shows; the step holds only once a reply took the
// move, and starts over when the effect went with it.
std::function<bool(const game::SpUserWrapper&)> MoveLost(
    std::function<bool(const game::SpUserWrapper&)> held) {
  // Both halves are needed. A missing effect while an action still waits is no loss yet, and a
  // visible effect with nothing waiting is a success that MoveTaken reports.
  return [held = std::move(held)](const game::SpUserWrapper& user) {
    return !ActionsUnsent(user) && !held(user);
  };
}

// Holds once a reply took the preliminary actions and `held` shows the move's effect.
std::function<std::optional<std::string>(const game::SpUserWrapper&)> MoveTaken(
    std::function<bool(const game::SpUserWrapper&)> held) {
  return [held = std::move(held)](const game::SpUserWrapper& user) -> std::optional<std::string> {
    // Seeing the effect is not enough, because the model shows it as soon as the action is applied
    // locally. The remaining case, nothing waiting and no effect, never gets this far in a turn
    // that read it: the step's lost rule is asked first and starts the step over.
    if (ActionsUnsent(user) || !held(user)) return std::nullopt;
    return "";
  };
}

// The hero selection's request while the popups hold it; null otherwise.
std::shared_ptr<core::IWindowRequest> HeroSelectionRequest() {
  // Null means different things to the callers: the start of the selection step takes it as not
  // open yet and keeps waiting, while its check takes it as closed and done.
  auto popups = core::App::Get<core::IPopupService>();
  if (!popups) return nullptr;
  for (const std::shared_ptr<core::IWindowRequest>& request : popups->Chain()) {
    if (request && request->Name() == kScriptedHeroSelection) return request;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<game::SceneObject> CurrentSceneObject(const game::SpUserWrapper& user,
                                                      game::SceneObjectTypeId typeId) {
  return SectorObject(user, typeId);
}

// Works from the model and the static data alone and does not look at the window. It is also false
// while the tables, the scene or the stats have not come in, so false does not tell a player past
// the selection from one still loading.
bool HeroSelectionDue(const game::SpUserWrapper& user) {
  auto statics = core::App::Get<game::IStaticDataService>();
  const auto data = statics ? statics->Data() : nullptr;
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const game::StatsWrapperReadonly* stats = user.Stats();
  return data && data->UserHero && data->UserHero->Appearances && scene &&
         !scene->FileId().empty() && stats && stats->GenderChanges() == 0;
}

namespace {

// The fresh forest cell of least distance from `from`, row by row, between `least` and `most`
// cells off (squared), within one map size of it (every tile lies that near) unless `least` lies
// beyond: a cell whose tile
// holds a fixed PvE location that asks nothing of the visit (with `asking`, one that asks
// something of it) and which holds no location of the player yet; none without one.
std::optional<std::pair<int32_t, int32_t>> FreshForestCell(const game::SpMapWrapperReadonly& map,
                                                           const game::IStaticDataService& statics,
                                                           const game::StaticData& data,
                                                           const game::Vec2IntRef& from,
                                                           int64_t least, int64_t most,
                                                           bool asking = false) {
  if (!data.PveScene || !data.PveScene->TiledMap) return std::nullopt;
  const game::PveSceneTiledMap& tiles = *data.PveScene->TiledMap;
  // The fixed PvE locations' types that ask nothing of the visit.
  std::unordered_set<game::SceneTypeId> forests;
  // The wanted types are gathered first, so that the cell search below needs only a set lookup per
  // tile instead of resolving its type each time.
  for (const std::shared_ptr<game::PveTile>& tile : tiles.Tiles) {
    if (!tile || !tile->IsStatic()) continue;
    const auto type = game::AsType(tile->StaticTile->SceneTypeId, statics);
    // IsPve is tested before PveInfo is read, so the order of the conditions matters. Comparing
    // the presence of requirements with `asking` lets one loop serve both searches: true picks the
    // types with requirements, false those without.
    if (type && type->IsPve() && !type->IsEvent() &&
        (type->PveInfo->Requirements != nullptr) == asking) {
      forests.insert(type->Id);
    }
  }
  // Every tile lies within one map size; a farther least distance searches as far as the most.
  constexpr int64_t kFarthestSearched = 1000;
  // The larger side of the map in cells. Without a size the reach is 0, and only the starting cell
  // itself is looked at.
  int32_t reach = std::max(tiles.Size ? std::max(tiles.Size->X, tiles.Size->Y) : 0, 0);
  // Example: on a map of 100 by 60 the reach is 100. A least of 20000 exceeds 100 squared, so with
  // a most of 40000 the reach grows to 200. An unlimited most does not widen it, since the loops
  // below visit (2 * reach + 1) squared cells, about four million at the cap of 1000.
  if (least > int64_t{reach} * reach && most <= kFarthestSearched * kFarthestSearched) {
    reach = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(most))));
  }
  std::optional<std::pair<int32_t, int32_t>> nearest;
  int64_t shortest = 0;
  // On equal distance the cell met first stays, because a later one must be strictly nearer. Of
  // two matches at offsets (0, -1) and (-1, 0) the first wins, as its row comes earlier. The
  // result is thus the same for the same model.
  for (int32_t dy = -reach; dy <= reach; ++dy) {
    for (int32_t dx = -reach; dx <= reach; ++dx) {
      const game::Vec2IntRef at(from.X + dx, from.Y + dy);
      // Kept squared and in 64 bits, so it compares directly with the callers' limits, which may
      // go up to the largest int64 value, and no root is needed.
      const int64_t distance = int64_t{dx} * dx + int64_t{dy} * dy;
      // The cheap distance test goes before the tile and scene lookups, so once a near cell is
      // found most of the remaining ones cost only this line.
      if (distance < least || distance > most || (nearest && distance >= shortest)) continue;
      const std::shared_ptr<game::PveTile>& tile = tiles.Tile(at);
      // The static check guards the read of StaticTile after it. A cell where the map already
      // knows a scene is passed over, because a visit there would not be a fresh one.
      if (!tile || !tile->IsStatic() || !forests.count(tile->StaticTile->SceneTypeId) ||
          map.SceneId(at)) {
        continue;
      }
      nearest = std::pair{at.X, at.Y};
      shortest = distance;
    }
  }
  return nearest;
}

// The map cell of the player's sector; null without a map or a sector on it.
std::shared_ptr<game::Vec2IntRef> ScriptedSectorCellOf(const game::SpUserWrapper& user) {
  // Goes by the sector and not by the current scene, so distances are measured from the same cell
  // while the player is out on the map or in another location.
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::SpMapWrapperReadonly* map = user.Map();
  const game::ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  return sector && map ? map->PositionOf(*sector) : nullptr;
}

// FreshForestCell from the cell `from` gives for the player (none without one), read from the
// model; none while the model is busy or holds no map.
std::optional<std::pair<int32_t, int32_t>> ReadFreshCell(
    const std::function<std::shared_ptr<game::Vec2IntRef>(const game::SpUserWrapper&)>& from,
    int64_t least, int64_t most, bool asking) {
  auto statics = core::App::Get<game::IStaticDataService>();
  // Holding the shared pointer here keeps the tables alive through the search, which works on
  // plain references to them.
  const std::shared_ptr<const game::StaticData> data = statics ? statics->Data() : nullptr;
  if (!statics || !data) return std::nullopt;
  std::optional<std::optional<std::pair<int32_t, int32_t>>> cell = ReadPlayer(
      [&](const game::SpUserWrapper& user) -> std::optional<std::pair<int32_t, int32_t>> {
        const game::SpMapWrapperReadonly* map = user.Map();
        // `from` is not called without a map, so it need not check for one itself.
        const std::shared_ptr<game::Vec2IntRef> at = map ? from(user) : nullptr;
        if (!at) return std::nullopt;
        return FreshForestCell(*map, *statics, *data, *at, least, most, asking);
      });
  // The two layers become one: a busy model, a missing starting cell and a search without a match
  // all look the same to the caller, who can only ask again later.
  return cell ? *cell : std::nullopt;
}

}  // namespace

// Picks the cell in three stages: the sector's own for `home`, otherwise the first PvE location
// the player already has on the map, otherwise the nearest fresh cell that asks nothing.
// `freshTile` leaves out the middle stage.
std::optional<std::pair<int32_t, int32_t>> ScriptedLocationCell(bool home, bool freshTile) {
  auto statics = core::App::Get<game::IStaticDataService>();
  const std::shared_ptr<const game::StaticData> data = statics ? statics->Data() : nullptr;
  std::optional<std::optional<std::pair<int32_t, int32_t>>> cell = ReadPlayer(
      [&](const game::SpUserWrapper& user) -> std::optional<std::pair<int32_t, int32_t>> {
        const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
        const game::SpMapWrapperReadonly* map = user.Map();
        const game::ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
        const std::shared_ptr<game::Vec2IntRef> sectorCell = ScriptedSectorCellOf(user);
        // A sector cell implies that both the scenes and the map are there, which is why the code
        // below uses them without further checks.
        if (!sectorCell) return std::nullopt;
        if (home) return std::pair{sectorCell->X, sectorCell->Y};
        for (const game::ISpSceneWrapperReadonly* scene : scenes->All()) {
          // The flag does not change during the loop, so this leaves it before the first scene is
          // looked at.
          if (freshTile) break;
          const std::shared_ptr<const game::SceneType>& type = scene->Type();
          // The sector itself, event locations and anything that is not PvE are no targets for a
          // ride. A scene that passes but has no position on the map is also passed over by the
          // test below.
          if (scene == sector || !type || !type->IsPve() || type->IsEvent()) continue;
          if (const std::shared_ptr<game::Vec2IntRef> at = map->PositionOf(*scene)) {
            return std::pair{at->X, at->Y};
          }
        }
        // Checked this late on purpose of the order above: the sector's cell and a known location
        // are found without the static tables, and only the search for a fresh cell needs them.
        if (!statics || !data) return std::nullopt;
        return FreshForestCell(*map, *statics, *data, *sectorCell, 0,
                               std::numeric_limits<int64_t>::max());
      });
  return cell ? *cell : std::nullopt;
}

// The counterpart of the fresh cell search in ScriptedLocationCell: nearest to the sector, with no
// distance limit, but among the locations whose type has visit requirements.
std::optional<std::pair<int32_t, int32_t>> ScriptedAskingCell() {
  return ReadFreshCell(ScriptedSectorCellOf, 0, std::numeric_limits<int64_t>::max(), true);
}

std::optional<std::pair<int32_t, int32_t>> ScriptedFreshCellBetween(
    std::pair<int32_t, int32_t> from, int32_t least, int32_t most) {
  // Squares the limits after widening them, so large distances do not overflow 32 bits. From 3 to
  // 5 cells becomes 9 to 25: an offset of (3, 4) gives 25 and is still in, (4, 4) gives 32 and is
  // out.
  return ScriptedFreshCellWithin(from, int64_t{least} * least, int64_t{most} * most);
}

// Takes squared limits, both inclusive, so a caller can name a distance that is no whole number of
// cells: a limit of 2 takes in the diagonal neighbour. The start cell is the caller's, yet a
// signed-in player with a map is still needed to tell which cells are fresh.
std::optional<std::pair<int32_t, int32_t>> ScriptedFreshCellWithin(std::pair<int32_t, int32_t> from,
                                                                   int64_t leastSquared,
                                                                   int64_t mostSquared) {
  return ReadFreshCell(
      [from](const game::SpUserWrapper&) {
        return std::make_shared<game::Vec2IntRef>(from.first, from.second);
      },
      leastSquared, mostSquared, false);
}

ScriptedPlayer::Step LeaveSceneStep(std::string name) {
  // The player's place in its current scene, for the exit.
  auto leave = []() -> std::shared_ptr<ScriptedPlayer::Pending> {
    std::optional<std::shared_ptr<game::SceneObjectPlace>> place =
        ReadPlayer([](const game::SpUserWrapper& user) -> std::shared_ptr<game::SceneObjectPlace> {
          const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
          const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
          std::shared_ptr<game::SceneObject> player = scene ? scene->Player() : nullptr;
          // The command outlives the read guard, so it gets a copy of the place instead of sharing
          // the object the model goes on changing.
          return player && player->Place ? player->Place->Clone() : nullptr;
        });
    // A hero not placed yet (its scene still coming in) is waited for: the server refuses an exit
    // without the place.
    if (!place || !*place) return nullptr;
    return StartedCommand(std::make_shared<game::MoveOutSceneCmd>(*place));
  };
  // There is no check, so the step ends when the command succeeds. A following step that needs the
  // player out on the map has to wait for that state itself.
  return {std::move(name), nullptr, leave, nullptr, nullptr, nullptr};
}

ScriptedPlayer::Step RideStep(std::string name, bool home) {
  auto ride = [home]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    // The cell is chosen anew at each attempt. No value makes the start answer null, so a ride
    // waits both for a busy model and for a cell to turn up.
    std::optional<std::pair<int32_t, int32_t>> cell = ScriptedLocationCell(home);
    if (!cell) return nullptr;
    return StartedCommand(std::make_shared<game::MoveToSceneCmd>(
        std::make_shared<game::Vec2IntRef>(cell->first, cell->second), false));
  };
  // The model shows the arrival by its own clock, which runs up to a grid step ahead of the
  // server's: the next command waits a little longer, so that the server has arrived too.
  auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  auto arrived = [since](const game::SpUserWrapper& user) -> std::optional<std::string> {
    // The arrival is looked for only until it is first seen. After that the stored time alone
    // decides, so the model's state is not asked again during the short wait.
    if (!*since) {
      const game::SpMapWrapperReadonly* map = user.Map();
      // Being out of a scene is not enough, since that is also true on the way; the ride is over
      // when no moving state is left.
      if (!map || !map->IsOutScene() || map->MovingState()) return std::nullopt;
      *since = std::chrono::steady_clock::now();
    }
    // An arrival first seen at 10.00 s holds from 10.30 s on. The steady clock is used so that a
    // change of the system time cannot shorten or stretch the wait.
    if (std::chrono::steady_clock::now() - **since < std::chrono::milliseconds(300)) {
      return std::nullopt;
    }
    // Cleared so that the same step, should it be started over, times its next arrival afresh
    // instead of finding the old one long past.
    since->reset();
    return "";
  };
  return {std::move(name), nullptr, ride, arrived, nullptr, nullptr};
}

// With no skip rule and no check, the step holds as soon as the command succeeds. What comes next
// must cope with a scene that is still loading, as LeaveSceneStep does by waiting for the player's
// place.
ScriptedPlayer::Step EnterSceneStep(std::string name) {
  return {std::move(name),
          nullptr,
          [] { return StartedCommand(std::make_shared<game::MoveInSceneCmd>()); },
          nullptr,
          nullptr,
          nullptr};
}

// One number serves as both x and y, so the requested square is centred on the map's diagonal: a
// cell of 50 with a reach of 10 asks for 40 to 60 on both axes.
ScriptedPlayer::Step LoadMapBlocksStep(int32_t sectorCell, int32_t reach) {
  auto label = std::make_shared<std::string>();
  auto load = [label, sectorCell, reach]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    auto pending = std::make_shared<ScriptedPlayer::Pending>();
    auto cmd = std::make_shared<game::GetMapBlocksCmd>(game::MapRect(
        sectorCell - reach, sectorCell - reach, sectorCell + reach, sectorCell + reach));
    // The counts are worded before the step is seen finished.
    const std::weak_ptr<game::GetMapBlocksCmd> weak = cmd;
    // The callback belongs to the command, so a strong pointer back to it would keep the command
    // alive through itself. The label is a plain string read on the main thread once `finished` is
    // set, hence it is written here, in the earlier callback.
    cmd->IfOk([weak, label, pending] {
      // If the command is gone the label stays empty, and the status line falls back to the step's
      // name.
      if (const auto held = weak.lock()) {
        const game::GetMapBlocksCmdOut& out = held->Output();
        *label = "load the map blocks: " + std::to_string(out.UserNotes.size()) + " camps, " +
                 std::to_string(out.LocationNotes.size()) + " locations, " +
                 std::to_string(out.MovingUserNotes.size()) + " travellers";
      }
      pending->ok = true;
    });
    // Sets `finished` last, after `ok` and the label, because the player looks at neither before
    // it. StartedCommand wires the same two flags but has no room for the label.
    cmd->IfFinished([pending] { pending->finished = true; });
    cmd->Execute();
    return pending;
  };
  return {"load the map blocks", nullptr, load, nullptr, label, nullptr};
}

ScriptedPlayer::Step HeroCraftingStep(std::string name, game::ItemRecipeId recipe,
                                      game::InventoryItemTypeId product) {
  // The hero's order runs in the normalization; the step holds once it is gone.
  auto craftedBefore = std::make_shared<int32_t>(0);
  return {std::move(name),
          [](const game::SpUserWrapper& user) -> std::optional<std::string> {
            // With an order already running, the check could not tell its product from the one
            // started here, so the step is skipped.
            if (HeroOrder(user)) return "the hero is crafting already";
            return std::nullopt;
          },
          [craftedBefore, recipe, product]() -> std::shared_ptr<ScriptedPlayer::Pending> {
            std::optional<int32_t> carried = ReadPlayer(
                [product](const game::SpUserWrapper& user) { return UnitsHeld(user, product); });
            // Without a starting count the check would have nothing to compare with, so the
            // command is not sent until the model could be read.
            if (!carried) return nullptr;
            *craftedBefore = *carried;
            return StartedCommand(std::make_shared<game::StartPlayerCraftingCmd>(recipe));
          },
          [craftedBefore, product](const game::SpUserWrapper& user) -> std::optional<std::string> {
            // The units are compared only after the order has left the list. This relies on the
            // model adding the product no later than it removes the order.
            if (HeroOrder(user)) return std::nullopt;
            const int32_t crafted = UnitsHeld(user, product) - *craftedBefore;
            // A wrong count fails the scenario rather than waiting. With 2 units before and 3
            // after the difference is 1 and the step holds; with 2 after, the run ends with "the
            // player got 0 units".
            if (crafted != 1) {
              return "the player got " + std::to_string(crafted) + " units of item " +
                     std::to_string(static_cast<int32_t>(product));
            }
            return "";
          },
          nullptr};
}

// The index of the storage's first slot holding at least `count` units of the type.
std::optional<int32_t> SlotHolding(const game::InventoryStorageWrapperReadonly& storage,
                                   game::InventoryItemTypeId typeId, int32_t count) {
  // One slot alone must hold the whole count, as a move command names a single source slot: stacks
  // of 3 and 2 do not answer a request for 5. Slots are tried in the order they are stored, which
  // need not be the order of their indexes.
  for (const auto& slot : storage.Storage()->Slots) {
    std::shared_ptr<game::InventoryItem> item;
    if (slot && storage.Storage()->Items.TryGetValue(slot->ItemId, item) && item &&
        item->TypeId == typeId && item->Count() >= count) {
      return slot->Index;
    }
  }
  return std::nullopt;
}

std::optional<std::string> CarriedStackCell(const game::SpUserWrapper& user,
                                            game::InventoryItemTypeId typeId,
                                            const std::string& panel) {
  // Turns a stack into the path of its cell on a panel, pockets before backpack. For a panel
  // called "Bag" and a stack in pocket slot 2 the answer is "Bag.PocketItems[2]".
  const game::IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) return std::nullopt;
  const auto pockets = inventory->Pockets();
  if (std::optional<int32_t> index = pockets ? SlotHolding(*pockets, typeId, 1) : std::nullopt) {
    return panel + ".PocketItems[" + std::to_string(*index) + "]";
  }
  const auto backpack = inventory->Backpack();
  if (std::optional<int32_t> index = backpack ? SlotHolding(*backpack, typeId, 1) : std::nullopt) {
    return panel + ".BackpackItems[" + std::to_string(*index) + "]";
  }
  // No value covers both a player without such a stack and one without an inventory.
  return std::nullopt;
}

ScriptedPlayer::Step WalkStep(
    std::string name, const std::function<std::shared_ptr<game::SceneObjectPlace>()>& place) {
  // Nothing is sent to move the player. The start finishes at once and the check lets time pass
  // until the model would accept the place; the command after the walk is what carries the new
  // place.
  return {std::move(name), nullptr, [] { return FinishedPending(true); }, Arrived(place), nullptr};
}

ScriptedPlayer::Step WalkBesideStep(
    std::string name, std::string what,
    std::function<std::shared_ptr<game::SceneObject>(const game::SpUserWrapper&)> object,
    const std::shared_ptr<std::shared_ptr<game::SceneObjectPlace>>& beside) {
  // Reads through the shared pointer when the check runs. Copying the place here would capture it
  // before the skip rule below has chosen it.
  ScriptedPlayer::Step step = WalkStep(std::move(name), [beside] { return *beside; });
  // The skip rule does double duty: it also picks the place to stand on, because it is the one
  // rule that sees the model right before the start. It must therefore run before anything reads
  // `beside`, and a caller can share that pointer with the command that follows.
  step.skip = [what = std::move(what), object = std::move(object),
               beside](const game::SpUserWrapper& user) -> std::optional<std::string> {
    const std::shared_ptr<game::SceneObject> target = object(user);
    const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const std::shared_ptr<game::SceneObject> hero = scene ? scene->Player() : nullptr;
    if (!target || !target->Place || !hero || !hero->Place) return what + " is not in the scene";
    const double x = target->Place->X();
    const double y = target->Place->Y();
    // The four straight neighbours of the target, taken from its own place. Whether one of them is
    // free is not asked here; the scene's validation in the check decides that.
    const std::pair<double, double> cells[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    const auto distance = [&hero](const std::pair<double, double>& cell) {
      return std::hypot(cell.first - hero->Place->X(), cell.second - hero->Place->Y());
    };
    const std::pair<double, double>* nearest = &cells[0];
    for (const auto& cell : cells) {
      // Target at (10, 10), hero at (4, 10): the distances are 7 to (11, 10), 5 to (9, 10) and
      // about 6.1 to the other two, so (9, 10) is chosen. On a tie the earlier entry of the list
      // stays.
      if (distance(cell) < distance(*nearest)) nearest = &cell;
    }
    *beside = game::SceneObjectPlace::Create(nearest->first, nearest->second);
    return std::nullopt;
  };
  return step;
}

// The chain runs from the hero's recipe over the bench to the kiln. Missing objects or goods make
// a step skip instead of fail, and the steps that depend on it skip in turn through the shared
// ids, which stay 0 until a step has found its object.
std::vector<ScriptedPlayer::Step> CraftingSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(
      HeroCraftingStep("craft the hero recipe", kScriptedHeroRecipe, kScriptedHeroProduct));

  const auto benchLoaded = [](const game::SpUserWrapper& user) {
    const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
    // The 2 goes with kScriptedBenchLoad: four logs make two runs, so the two numbers have to
    // change together. Runs the bench could already do count as well, which is why the load also
    // waits for the action to be taken.
    return bench && user.Crafting()->PendingIterationsCount(*bench) >= 2;
  };
  // The bench gets two more runs' worth of ingredients from the chest beside it (a boost of all
  // uses up what it holds): a move between two objects of the scene, within reach of each
  // other, so the player stays where it is.
  steps.push_back(
      {"load the bench with 4 pine logs from the chest",
       [](const game::SpUserWrapper& user) -> std::optional<std::string> {
         const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
         if (!bench) return "the scene has no bench";
         const auto chest = SectorObject(user, game::SceneObjectTypeId::SmallChest);
         const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
         const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
         const auto from = chest && sector ? sector->Storage(chest.get()) : nullptr;
         // Asks for one stack of four, the same question the start asks, so a chest with four logs
         // spread over several slots is skipped here instead of being tried in vain.
         if (!from || !SlotHolding(*from, game::InventoryItemTypeId::PineLog, kScriptedBenchLoad)) {
           return "the chest holds too few pine logs";
         }
         return std::nullopt;
       },
       []() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // The objects and slots are looked up again, because the guard of the skip rule is gone
         // and the model may have changed since. Only the finished command leaves the read.
         std::optional<std::shared_ptr<game::MoveItemCmd>> move =
             ReadPlayer([](const game::SpUserWrapper& user) -> std::shared_ptr<game::MoveItemCmd> {
               const auto bench = SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
               const auto chest = SectorObject(user, game::SceneObjectTypeId::SmallChest);
               const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
               const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
               const auto from = sector && chest ? sector->Storage(chest.get()) : nullptr;
               const auto to = sector && bench ? sector->Storage(bench.get()) : nullptr;
               if (!from || !to) return nullptr;
               const std::optional<int32_t> fromIndex =
                   SlotHolding(*from, game::InventoryItemTypeId::PineLog, kScriptedBenchLoad);
               const std::optional<int32_t> toIndex =
                   SlotTaking(*to, game::InventoryItemTypeId::PineLog);
               // No stack or no slot to take it answers null, and the step goes back to its skip
               // rule on the next turn, which can then give the reason on the status line.
               if (!fromIndex || !toIndex) return nullptr;
               auto cmd = std::make_shared<game::MoveItemCmd>();
               // Each end of the move is named by inventory, storage and slot index. Both ends lie
               // in the scene's inventory, and no player place is set, unlike in the kiln's load.
               cmd->From(sector->Id(), from->Id(), *fromIndex)
                   .To(sector->Id(), to->Id(), *toIndex)
                   .Count(kScriptedBenchLoad);
               return cmd;
             });
         // Two cases in one: the model could not be read, or it was read and gave no move. Both
         // are tried again.
         if (!move || !*move) return nullptr;
         return StartedCommand(*move);
       },
       MoveTaken(benchLoaded), nullptr, MoveLost(benchLoaded)});
  // The commands at the bench and at the kiln carry the player's place beside each: the
  // player walks between them first, in the time its speed needs.
  steps.push_back({"walk to the bench", nullptr, [] { return FinishedPending(true); },
                   Arrived(BesideBench), nullptr});
  // Shared by the start and the boost. 0 stands for a bench that was not started, which the
  // boost's skip rule relies on.
  auto benchId = std::make_shared<int32_t>(0);
  steps.push_back({"start the bench",
                   [](const game::SpUserWrapper& user) -> std::optional<std::string> {
                     const auto bench =
                         SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
                     if (!bench) return "the scene has no bench";
                     // Covers a bench without enough ingredients, for instance after the load was
                     // skipped; the run then goes on to the kiln.
                     if (!user.Crafting()->CanStart(*bench)) return "the bench cannot start";
                     return std::nullopt;
                   },
                   [benchId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     std::optional<int32_t> id = ReadPlayer([](const game::SpUserWrapper& user) {
                       const auto bench =
                           SectorObject(user, game::SceneObjectTypeId::CarpentersBench);
                       // 0 marks a bench that vanished between the skip rule and this read; the
                       // test below then retries instead of sending a command for it.
                       return bench ? bench->Id : 0;
                     });
                     if (!id || *id == 0) return nullptr;
                     *benchId = *id;
                     auto start = std::make_shared<game::StartBenchCraftingCmd>(*id);
                     // Sends the place the walk before this step waited for. Without that walk the
                     // player could be judged too far away to have reached it in time.
                     start->SetPlayerPlace(BesideBench());
                     return StartedCommand(start);
                   },
                   [benchId](const game::SpUserWrapper& user) -> std::optional<std::string> {
                     // Success of the command is not taken as proof: the step waits until the
                     // order for this bench shows in the model, because the boost's skip rule
                     // looks for that order.
                     if (!BenchOrder(user, *benchId)) return std::nullopt;
                     return "";
                   },
                   nullptr});
  auto benchBefore = std::make_shared<game::Resources>();
  // Empty until the check has worded it, so a failed boost is reported under the plain step name
  // and a successful one with the change in balance.
  auto benchLabel = std::make_shared<std::string>();
  steps.push_back(
      {"boost the bench with all",
       [benchId](const game::SpUserWrapper& user) -> std::optional<std::string> {
         // The id is 0 when the step before was skipped. A set id without an order means the order
         // is gone already, and there is nothing left to boost.
         if (*benchId == 0 || !BenchOrder(user, *benchId)) return "the bench did not start";
         return std::nullopt;
       },
       [benchId, benchBefore]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         // Read right before the command, so the difference worded later covers the boost and
         // nothing earlier. A retry overwrites it with a newer balance.
         std::optional<game::Resources> balance = ReadPlayer(PlayerBalance);
         if (!balance) return nullptr;
         *benchBefore = *balance;
         return StartedCommand(std::make_shared<game::BoostBenchCraftingCmd>(*benchId, true));
       },
       [benchId, benchBefore,
        benchLabel](const game::SpUserWrapper& user) -> std::optional<std::string> {
         const auto order = BenchOrder(user, *benchId);
         // A finished order may stay in the list or be gone from it; either way the boost is
         // through. Only a listed, unfinished order keeps the step waiting.
         if (order && !order->IsFinished()) return std::nullopt;
         *benchLabel =
             "boost the bench with all: " + BalanceChange(*benchBefore, PlayerBalance(user));
         return "";
       },
       benchLabel});

  // The kiln recycles what it holds: the pockets' pine logs go in first.
  const auto kilnLoaded = [](const game::SpUserWrapper& user) {
    const auto kiln = SectorObject(user, game::SceneObjectTypeId::SmeltingKiln);
    const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
    const auto storage = kiln && sector ? sector->Storage(kiln.get()) : nullptr;
    // A scene without the kiln or its storage reads as not loaded, so the move is not reported as
    // done there.
    if (!storage) return false;
    int32_t units = 0;
    for (const auto& [id, item] : storage->Storage()->Items) {
      if (item && item->TypeId == game::InventoryItemTypeId::PineLog) units += item->Count();
    }
    // At least and not exactly, because logs that lay in the kiln before the move are counted too.
    return units >= kScriptedKilnLoad;
  };
  // Stays 0 when the load is skipped, and the start, the boost and the collection then skip
  // themselves with the same reason.
  auto kilnId = std::make_shared<int32_t>(0);
  // Comes before the load and not just before the start, since the move into the kiln already
  // carries the place beside it.
  steps.push_back({"walk to the kiln", nullptr, [] { return FinishedPending(true); },
                   Arrived(BesideKiln), nullptr});
  steps.push_back(
      {"load the kiln with 5 pine logs",
       [](const game::SpUserWrapper& user) -> std::optional<std::string> {
         if (!SectorObject(user, game::SceneObjectTypeId::SmeltingKiln)) {
           return "the scene has no kiln";
         }
         // Adds up all storages of the player's inventory, while the start below looks for a
         // single stack of that size to move.
         if (UnitsCarried(user, game::InventoryItemTypeId::PineLog) < kScriptedKilnLoad) {
           return "the pockets hold too few pine logs";
         }
         return std::nullopt;
       },
       [kilnId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<std::shared_ptr<game::MoveItemCmd>> move = ReadPlayer(
             [kilnId](const game::SpUserWrapper& user) -> std::shared_ptr<game::MoveItemCmd> {
               const auto kiln = SectorObject(user, game::SceneObjectTypeId::SmeltingKiln);
               const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
               const game::IInventoryWrapperReadonly* sector = scene ? scene->Inventory() : nullptr;
               const game::IInventoryWrapperReadonly* own = user.Inventory();
               const auto to = sector && kiln ? sector->Storage(kiln.get()) : nullptr;
               if (!to || !own) return nullptr;
               for (const auto& storage : own->Storages()) {
                 for (const auto& slot : storage->Storage()->Slots) {
                   std::shared_ptr<game::InventoryItem> item;
                   // Passes over empty slots, other items and stacks smaller than the load, as one
                   // move draws from one slot. The first stack that fits is taken.
                   if (!slot || !storage->Storage()->Items.TryGetValue(slot->ItemId, item) ||
                       !item || item->TypeId != game::InventoryItemTypeId::PineLog ||
                       item->Count() < kScriptedKilnLoad) {
                     continue;
                   }
                   *kilnId = kiln->Id;
                   auto cmd = std::make_shared<game::MoveItemCmd>();
                   // The source lies in the player's inventory and the target in the scene's, so
                   // the two inventory ids differ. The logs go to slot index 0 of the kiln, and
                   // the id stored just above serves the three steps after this one.
                   cmd->From(own->Id(), storage->Id(), slot->Index)
                       .To(sector->Id(), to->Id(), 0)
                       .Count(kScriptedKilnLoad)
                       .SetPlayerPlace(BesideKiln());
                   return cmd;
                 }
               }
               return nullptr;
             });
         if (!move || !*move) return nullptr;
         return StartedCommand(*move);
       },
       MoveTaken(kilnLoaded), nullptr, MoveLost(kilnLoaded)});
  // No check here or in the boost: the next step follows as soon as the command succeeds, and the
  // collection at the end is where the effect has to show.
  steps.push_back({"start the kiln",
                   [kilnId](const game::SpUserWrapper&) -> std::optional<std::string> {
                     if (*kilnId == 0) return "the kiln was not loaded";
                     return std::nullopt;
                   },
                   [kilnId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     return StartedCommand(
                         std::make_shared<game::StartRecyclingCmd>(*kilnId, BesideKiln()));
                   },
                   nullptr, nullptr});
  steps.push_back({"boost the kiln with all",
                   [kilnId](const game::SpUserWrapper&) -> std::optional<std::string> {
                     if (*kilnId == 0) return "the kiln was not loaded";
                     return std::nullopt;
                   },
                   [kilnId]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     return StartedCommand(
                         std::make_shared<game::BoostRecyclingCmd>(*kilnId, true, BesideKiln()));
                   },
                   nullptr, nullptr});
  // Carries the balance from the collection's start to its check, where it is both the mark to
  // pass and the base of the worded change.
  auto collectBefore = std::make_shared<game::Resources>();
  auto collectLabel = std::make_shared<std::string>();
  steps.push_back({"collect the kiln's currency",
                   [kilnId](const game::SpUserWrapper&) -> std::optional<std::string> {
                     if (*kilnId == 0) return "the kiln was not loaded";
                     return std::nullopt;
                   },
                   [kilnId, collectBefore]() -> std::shared_ptr<ScriptedPlayer::Pending> {
                     std::optional<game::Resources> balance = ReadPlayer(PlayerBalance);
                     // Without a balance the check could not tell whether the currency arrived, so
                     // nothing is sent until one was read.
                     if (!balance) return nullptr;
                     *collectBefore = *balance;
                     return StartedCommand(
                         std::make_shared<game::CollectSoftCurrencyCmd>(*kilnId, BesideKiln()));
                   },
                   [collectBefore,
                    collectLabel](const game::SpUserWrapper& user) -> std::optional<std::string> {
                     const game::Resources after = PlayerBalance(user);
                     // Waits for the soft currency to rise above the earlier balance. From 100 to
                     // 100 it goes on waiting, at 140 it holds and the line says "+40 soft
                     // currency".
                     if (after.SoftCurrency <= collectBefore->SoftCurrency) return std::nullopt;
                     *collectLabel =
                         "collect the kiln's currency: " + BalanceChange(*collectBefore, after);
                     return "";
                   },
                   collectLabel});

  return steps;
}

game::Resources PlayerBalance(const game::SpUserWrapper& user) {
  // A player without an account gets default resources, so callers need no null check of their
  // own.
  return user.Account() ? user.Account()->Resources() : game::Resources();
}

// Rounds the difference and not the two balances, and names only what changed. Crystals from 10 to
// 7 and soft currency from 100 to 140 give "-3 crystals, +40 soft currency"; a change of 0.4 alone
// rounds to 0 and gives "no change".
std::string BalanceChange(const game::Resources& before, const game::Resources& after) {
  const auto signedAmount = [](int64_t amount) {
    // Only the plus is added by hand, as to_string writes the minus of a negative amount itself.
    return (amount >= 0 ? "+" : "") + std::to_string(amount);
  };
  std::string text;
  const int64_t crystals = std::llround(after.Crystals - before.Crystals);
  const int64_t soft = std::llround(after.SoftCurrency - before.SoftCurrency);
  if (crystals != 0) text += signedAmount(crystals) + " crystals";
  if (soft != 0) text += (text.empty() ? "" : ", ") + signedAmount(soft) + " soft currency";
  return text.empty() ? "no change" : text;
}

// Leaves out the scene's storages, which UnitsHeld adds. The kiln's load needs this narrower count
// because it moves logs from the player's own inventory.
int32_t UnitsCarried(const game::SpUserWrapper& user, game::InventoryItemTypeId typeId) {
  return UnitsIn(user.Inventory(), typeId);
}

// Makes a player with at most one step. The returned player keeps a reference to `output`, which
// has to outlive it, while the two shared values live on in the step's callbacks after this
// function returns.
ScriptedPlayer MakeStartPlayer(ConsoleOutput& output, bool answerHeroSelection) {
  // Frames the step waited for the window that the loading road's rule opens.
  auto waited = std::make_shared<int>(0);
  auto closing = std::make_shared<bool>(false);
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(
      {"answer the hero selection",
       [](const game::SpUserWrapper& user) -> std::optional<std::string> {
         // An open window settles it without asking the rule. With no window, the rule decides
         // between skipping and a start that waits for the window to open.
         if (HeroSelectionRequest()) return std::nullopt;
         if (!HeroSelectionDue(user)) return "the hero selection did not open";
         return std::nullopt;
       },
       [waited]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         const std::shared_ptr<core::IWindowRequest> request = HeroSelectionRequest();
         if (!request || !request->Id()) {
           // Counts attempts, not time: 300 of them answer null and the next one fails the step,
           // without a reason text. A turn in which the skip rule could not read the model does
           // not reach this count.
           if (++*waited <= kScriptedHeroSelectionFrames) return nullptr;
           return FinishedPending(false);
         }
         // The confirmation of the look the selection offers: the hero's own, with the first
         // avatar of its gender; the name stays.
         std::optional<std::shared_ptr<game::ChangeAppearanceCmd>> confirm = ReadPlayer(
             [](const game::SpUserWrapper& user) -> std::shared_ptr<game::ChangeAppearanceCmd> {
               auto statics = core::App::Get<game::IStaticDataService>();
               const auto data = statics ? statics->Data() : nullptr;
               const game::IUserHeroWrapperReadonly* hero = user.Hero();
               // Answers null inside a successful read, which the code below treats as final,
               // whereas a busy model is tried again.
               if (!data || !data->UserHero || !data->UserHero->Appearances || !hero) {
                 return nullptr;
               }
               const game::UserHeroGender gender = hero->Gender();
               const std::vector<int32_t>& avatars =
                   data->UserHero->Appearances->Of(gender).Avatars;
               // Guards the call of front below, which needs at least one avatar.
               if (avatars.empty()) return nullptr;
               auto cmd = std::make_shared<game::ChangeAppearanceCmd>();
               // Copies the hero's present look field by field, so the confirmation changes
               // nothing but the avatar, which is set to the first of the list for that gender.
               cmd->With([&](game::ChangeAppearanceIn& in) {
                 in.Gender = gender;
                 in.Avatar = static_cast<game::UserHeroAvatarTypeId>(avatars.front());
                 in.Skin = hero->SkinColor();
                 in.Haircut = hero->Haircut();
                 in.HaircutColor = hero->HaircutColor();
                 in.Tattoo = hero->Tattoo();
                 in.TattooColor = hero->TattooColor();
               });
               return cmd;
             });
         if (!confirm) return nullptr;
         // The model was read but had no tables, hero or avatar to confirm with, so the step fails
         // at once instead of waiting.
         if (!*confirm) return FinishedPending(false);
         return StartedCommand(*confirm);
       },
       // The selection closes itself once its appearance command is done.
       [closing](const game::SpUserWrapper&) -> std::optional<std::string> {
         const std::shared_ptr<core::IWindowRequest> request = HeroSelectionRequest();
         // The step is done when the window has left the popups, not when the command succeeded,
         // so that whatever runs next does not find it still open.
         if (!request) return "";
         // The exchange answers the old value, false the first time only, so a window that takes
         // several frames to go is asked to close once and then merely waited for.
         if (!std::exchange(*closing, true)) {
           if (const std::shared_ptr<core::INavigation> navigation = request->Navigation()) {
             navigation->Close();
           }
         }
         return std::nullopt;
       },
       nullptr, nullptr, true});
  // The scenario that chooses the hero itself leaves the selection open.
  if (!answerHeroSelection) steps.clear();
  // The start prints only what it answered.
  return ScriptedPlayer(output, "start", std::move(steps),
                        [](ScriptedPlayer&) { return ScriptedPlayer::Outcome::Reached; });
}

}  // namespace apps
