#include "apps/headless_client/map_scenario.h"

#include "base/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/console_map_views.h"
#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/screen_travel_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/static_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/map/map_view_model.h"
#include "game/view_models/modules/transports/navigation/transport_form_navigation.h"
#include "game/view_models/modules/transports/navigation/transport_tabs.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using MapRule = std::optional<std::string>;

constexpr const char* kMapTransportForm = "TransportForm";
// The question before entering a cleared location.
constexpr const char* kMapClearedQuestion = "Nothing is left to gather here. Enter anyway?";
// The served fuel item type, which charges the horse.
constexpr game::InventoryItemTypeId kMapFuel{40};
constexpr const char* kMapRechargePopup = "RechargeEnergyPopup";
// The question before a journey turns back.
constexpr const char* kMapTurnBackQuestion = "Turn back to where you set out from?";
// How far the far forest lies from the near one, in cells, when the pool covers every run the
// distance rules allow: a walk long enough to turn back from, a run within the first rule's price.
constexpr int32_t kMapFarCells = 10;
constexpr int32_t kMapFarthestCells = 20;

// The map HUD's speed-up while the pool covers its price: the journey runs fast (or is over).
// Skipped when the journey is over or the pool is short of the price.
ScriptedPlayer::Step MapSpeedUpStep(std::string name,
                                    const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  ScriptedPlayer::Step step =
      PressStep(std::move(name), kHudWindow, "MapHudViewModel.OnSpeedUp",
                [tapped](const SpUserWrapper& user) -> MapRule {
                  if (!*tapped) return "no cell was tapped";
                  const game::SpMapWrapperReadonly* map = user.Map();
                  if (!map) return std::nullopt;
                  const auto& moving = map->MovingState();
                  if ((moving && moving->IsMovingFast) || MapStandsAt(user, **tapped)) return "";
                  return std::nullopt;
                });
  step.skip = [](const SpUserWrapper& user) -> MapRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->MovingState()) return "the journey is over";
    if (map->MovingState()->IsMovingFast) return "the journey runs fast already";
    try {
      if (std::ceil(map->FastMovingEnergyPrice()) > map->EnergyPool()) {
        return "the energy pool is short of the speed-up's price";
      }
    } catch (const std::exception& e) {
      return std::string("no speed-up: ") + e.what();
    }
    return std::nullopt;
  };
  return step;
}

// The map HUD once the player stands on the map: the hero's name and level, the way into the scene
// it stands at open and no journey under way; the home button's visibility worded.
ScriptedPlayer::Step MapLookStep(const std::string& name) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = name;
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [name, detail](const SpUserWrapper&) -> MapRule {
    const ShownMember player = ReadMember(kHudWindow, "MapHudViewModel.PlayerName");
    const ShownMember level = ReadMember(kHudWindow, "MapHudViewModel.PlayerLvl");
    const ShownMember enter = ReadMember(kHudWindow, "MapHudViewModel.CanEnter");
    const ShownMember moving = ReadMember(kHudWindow, "MapHudViewModel.IsMoving");
    const ShownMember homeButton = ReadMember(kHudWindow, "MapHudViewModel.HomeButton.IsVisible");
    if (std::optional<MapRule> unshown =
            UnshownMember({&player, &level, &enter, &moving, &homeButton}))
      return *unshown;
    if (*player.value == "none" || *level.value == "none" || *enter.value != "true" ||
        *moving.value != "false") {
      return std::nullopt;
    }
    *detail = name + ": " + *player.value + ", " + *level.value +
              ", the way in open, home button " +
              (*homeButton.value == "true" ? "shown" : "hidden");
    return "";
  };
  return step;
}

// Whether the hero rides a transport, in the model.
bool MapMounted(const SpUserWrapper& user) {
  const game::ITransportsWrapperReadonly* transports = user.Transports();
  return transports && transports->IsMounted();
}

// The mount HUD's dismount at the hero's place: it holds once the model and the HUD show the hero
// on foot. The model ends the dismount by its own clock, which runs up to a grid step ahead of the
// server's: the step holds a little later, so that the mount after it finds the server's hero
// idle too. Skipped when the hero rides nothing.
ScriptedPlayer::Step MapDismountStep(std::string name) {
  auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  ScriptedPlayer::Step step = GestureStep(
      std::move(name),
      []() -> Gesture {
        std::optional<std::shared_ptr<game::SceneObjectPlace>> place = ReadPlayer(MapHeroPlace);
        if (!place) return {"the model is busy", true};
        if (!*place) return {"the hero stands nowhere"};
        const ShownMember mounted = ReadMember(kHudWindow, "MountHud.Mounted");
        if (!mounted.problem.empty()) return {mounted.problem, mounted.later};
        if (*mounted.value != "true") return {"the mount HUD shows no rider yet", true};
        return PressMember(kHudWindow, "MountHud.Dismount", *place);
      },
      [since](const SpUserWrapper& user) -> MapRule {
        if (!*since) {
          if (MapMounted(user)) return std::nullopt;
          const ShownMember mounted = ReadMember(kHudWindow, "MountHud.Mounted");
          if (!mounted.problem.empty()) return mounted.later ? MapRule() : mounted.problem;
          if (*mounted.value != "false") return std::nullopt;
          *since = std::chrono::steady_clock::now();
        }
        if (std::chrono::steady_clock::now() - **since < kMapServerMargin) return std::nullopt;
        since->reset();
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> MapRule {
    if (MapMounted(user)) return std::nullopt;
    return "the hero rides nothing";
  };
  return step;
}

// The mount HUD's mount: its bar runs, then the model and the HUD show the hero riding.
ScriptedPlayer::Step MapMountStep(std::string name) {
  return PressStep(std::move(name), kHudWindow, "MountHud.Mount",
                   [](const SpUserWrapper& user) -> MapRule {
                     if (!MapMounted(user)) return std::nullopt;
                     const ShownMember mounted = ReadMember(kHudWindow, "MountHud.Mounted");
                     if (!mounted.problem.empty()) {
                       return mounted.later ? MapRule() : mounted.problem;
                     }
                     return *mounted.value == "true" ? MapRule("") : std::nullopt;
                   });
}

// The stable of the player's current scene; null without one.
const game::SceneObject* MapStable(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return nullptr;
  for (const auto& [id, object] : *objects) {
    if (object && object->IsStable()) return object.get();
  }
  return nullptr;
}

// When the horse's charge runs out, in the model; none without the transport or its charge.
std::optional<base::DateTime> MapChargedUntil(const SpUserWrapper& user, int32_t transportId) {
  const game::ITransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return std::nullopt;
  for (const std::shared_ptr<game::Transport>& transport : transports->All()) {
    if (transport && transport->Id == transportId && transport->ActivityInfo) {
      return transport->ActivityInfo->UntilTime;
    }
  }
  return std::nullopt;
}

// The far forest, off the cell the player stands at: the nearest fresh forest tile whose run
// costs more than the pool holds (with kMapFarMargin for what the pool regains before the
// speed-up) and no more than the full pool, so that the speed-up goes through the recharge popup;
// while the pool is as full as that (no such tile), the nearest kMapFarCells to kMapFarthestCells
// off, whose run it covers. None while the player stands nowhere on the map or holds no such tile.
constexpr double kMapFarMargin = 1;
std::optional<MapTarget> MapFarTarget() {
  struct Standing {
    std::pair<int32_t, int32_t> at;
    double held = 0;
    double full = 0;
  };
  std::optional<std::optional<Standing>> standing =
      ReadPlayer([](const SpUserWrapper& user) -> std::optional<Standing> {
        const game::SpMapWrapperReadonly* map = user.Map();
        if (!map || !map->IsOutScene()) return std::nullopt;
        const std::shared_ptr<game::Vec2IntRef> cell =
            map->PositionOf(map->Data().OutSceneState->SceneId);
        if (!cell) return std::nullopt;
        return Standing{{cell->X, cell->Y}, map->EnergyPool(), map->FullEnergyPool()};
      });
  if (!standing || !*standing) return std::nullopt;
  const Standing& from = **standing;
  auto statics = core::App::Get<game::IStaticDataService>();
  const std::shared_ptr<const game::StaticData> data = statics ? statics->Data() : nullptr;
  const double perCell = data && data->Map ? data->Map->RunMapEnergyCostPerCell : 0;
  if (perCell > 0 && from.full > from.held + kMapFarMargin) {
    // A run of d cells costs ⌈d × perCell⌉: more than the pool once d × perCell passes its whole
    // part, within the full pool while d × perCell is at most that.
    const double least = std::floor(from.held + kMapFarMargin) / perCell;
    const double most = from.full / perCell;
    const auto leastSquared = static_cast<int64_t>(std::floor(least * least)) + 1;
    const auto mostSquared = static_cast<int64_t>(std::floor(most * most));
    if (leastSquared <= mostSquared) {
      if (std::optional<MapTarget> far =
              MapTargetOf(ScriptedFreshCellWithin(from.at, leastSquared, mostSquared)))
        return far;
    }
  }
  return MapTargetOf(ScriptedFreshCellBetween(from.at, kMapFarCells, kMapFarthestCells));
}

// The map HUD's speed-up whatever the pool holds. With the pool short of the price the recharge
// popup opens, and the step holds once it shows the pool, the refill's price in crystals and
// whether the crystals cover it; when the pool covers the price after all, the journey runs fast at
// once, and the step's line says so.
ScriptedPlayer::Step MapSpeedUpOrRechargeStep(
    const std::string& name, const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = PressStep(
      name, kHudWindow, "MapHudViewModel.OnSpeedUp",
      [name, detail, tapped](const SpUserWrapper& user) -> MapRule {
        if (!*tapped) return "no cell was tapped";
        if (WindowViewModel(kMapRechargePopup)) {
          const ShownMember energy = ReadMember(kMapRechargePopup, "CurrentEnergy");
          const ShownMember price = ReadMember(kMapRechargePopup, "Price");
          const ShownMember enough = ReadMember(kMapRechargePopup, "IsEnough");
          if (std::optional<MapRule> unshown = UnshownMember({&energy, &price, &enough})) {
            return *unshown;
          }
          *detail = name + ": the recharge popup shows the pool " + *energy.value +
                    ", the refill for " + *price.value + " crystals, which the crystals " +
                    (*enough.value == "true" ? "cover" : "fall short of");
          return "";
        }
        const game::SpMapWrapperReadonly* map = user.Map();
        if (!map) return std::nullopt;
        const auto& moving = map->MovingState();
        if (!(moving && moving->IsMovingFast) && !MapStandsAt(user, **tapped)) return std::nullopt;
        *detail = name + ": the pool covered the price after all, sped up at once";
        return "";
      });
  step.detail = detail;
  step.skip = [](const SpUserWrapper& user) -> MapRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->MovingState()) return "the journey is over";
    if (map->MovingState()->IsMovingFast) return "the journey runs fast already";
    return std::nullopt;
  };
  return step;
}

// The recharge popup's refill: the popup closes and the journey runs fast, the refill's crystals
// paid (worded on the step's line). Skipped when no recharge popup is open.
ScriptedPlayer::Step MapRechargeStep(const std::string& name,
                                     const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  auto before = std::make_shared<game::Resources>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step =
      PressStep(name, kMapRechargePopup, "OnRechargeClick",
                [name, before, detail, tapped](const SpUserWrapper& user) -> MapRule {
                  if (!*tapped) return "no cell was tapped";
                  if (WindowViewModel(kMapRechargePopup)) return std::nullopt;
                  const game::SpMapWrapperReadonly* map = user.Map();
                  if (!map) return std::nullopt;
                  const auto& moving = map->MovingState();
                  if (!(moving && moving->IsMovingFast) && !MapStandsAt(user, **tapped)) {
                    return std::nullopt;
                  }
                  *detail = name + ": " + BalanceChange(*before, PlayerBalance(user));
                  return "";
                });
  step.detail = detail;
  step.skip = [before](const SpUserWrapper& user) -> MapRule {
    if (!WindowViewModel(kMapRechargePopup)) return "no recharge popup is open";
    *before = PlayerBalance(user);
    return std::nullopt;
  };
  return step;
}

// The map HUD's cancel of the journey under way, once the HUD offers it (the question answered
// by the scenario's rule): the hero stands at `origin` again, the cancel's crystals paid and the
// journey's trace removed. Skipped without a journey.
ScriptedPlayer::Step MapTurnBackStep(const std::string& name,
                                     const std::shared_ptr<std::optional<MapTarget>>& origin) {
  struct Before {
    game::Resources balance;
    size_t traces = 0;
  };
  auto before = std::make_shared<Before>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      name,
      [before]() -> Gesture {
        const ShownMember can = ReadMember(kHudWindow, "MapHudViewModel.IsCanCancelMovement");
        if (!can.problem.empty()) return {can.problem, can.later};
        if (*can.value != "true") return {"the map HUD offers no cancel yet", true};
        // The journey's trace comes with the server's answer to the walk, after the journey
        // began in the model: what the cancel takes back is counted once it is in.
        std::optional<bool> traced = ReadPlayer([&](const SpUserWrapper& user) {
          const game::SpMapWrapperReadonly* map = user.Map();
          if (!map || !map->MovingState() || map->Traces().empty()) return false;
          const auto from = map->PositionOf(map->MovingState()->FromSceneId);
          const auto to = map->PositionOf(map->MovingState()->ToSceneId);
          const auto& last = map->Traces().back();
          if (!from || !to || !last || !last->IsFrom(*from) || !last->IsTo(*to)) return false;
          before->balance = PlayerBalance(user);
          before->traces = map->Traces().size();
          return true;
        });
        if (!traced || !*traced) return {"the journey's trace is not in yet", true};
        return PressMember(kHudWindow, "MapHudViewModel.OnCancel");
      },
      [name, before, detail, origin](const SpUserWrapper& user) -> MapRule {
        if (!*origin) return "no cell to turn back to";
        if (!MapStandsAt(user, **origin)) return std::nullopt;
        const game::Resources after = PlayerBalance(user);
        if (after.Crystals >= before->balance.Crystals) return std::nullopt;
        const size_t traces = user.Map()->Traces().size();
        if (traces >= before->traces) {
          return "the journey's trace is kept (" + std::to_string(traces) + " traces)";
        }
        *detail = name + ": back where the journey set out, " +
                  BalanceChange(before->balance, after) + ", its trace removed";
        return "";
      });
  step.detail = detail;
  step.skip = [before](const SpUserWrapper& user) -> MapRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->MovingState()) return "no journey is under way";
    before->balance = PlayerBalance(user);
    before->traces = map->Traces().size();
    return std::nullopt;
  };
  return step;
}

// The first slot of the hero's pockets holding a stack of another type than `other`, with the
// type it holds; none while the model is busy or no slot holds one.
struct MapHeroStack {
  int32_t index = 0;
  game::InventoryItemTypeId typeId{};
};
std::optional<MapHeroStack> MapPocketStack(game::InventoryItemTypeId other) {
  std::optional<std::optional<MapHeroStack>> slot =
      ReadPlayer([other](const SpUserWrapper& user) -> std::optional<MapHeroStack> {
        const game::IInventoryWrapperReadonly* inventory = user.Inventory();
        const auto pockets = inventory ? inventory->Pockets() : nullptr;
        if (!pockets) return std::nullopt;
        for (const auto& held : pockets->Storage()->Slots) {
          std::shared_ptr<game::InventoryItem> item;
          if (held && pockets->Storage()->Items.TryGetValue(held->ItemId, item) && item &&
              item->TypeId != other) {
            return MapHeroStack{held->Index, item->TypeId};
          }
        }
        return std::nullopt;
      });
  return slot ? *slot : std::nullopt;
}

// The static tiles the tiles' layer shows in the camera's rectangle, as their markers show them:
// how many, how many of a Tower and of those locked, how many dangerous for the hero; none while
// the map's view or a tile's marker shows no value yet.
struct MapTilesShown {
  int32_t shown = 0;
  int32_t towers = 0;
  int32_t lockedTowers = 0;
  int32_t dangerous = 0;
};
constexpr int32_t kMapTowerType = 600;
std::optional<MapTilesShown> MapTilesInView() {
  auto* map = dynamic_cast<game::MapViewModel*>(WindowViewModel(kMapWindow));
  auto statics = core::App::Get<game::IStaticDataService>();
  const std::shared_ptr<const game::StaticData> data = statics ? statics->Data() : nullptr;
  if (!map || !data || !data->PveScene || !data->PveScene->TiledMap) return std::nullopt;
  const game::PveSceneTiledMap& tiles = *data->PveScene->TiledMap;
  MapTilesShown shown;
  for (const game::Vec2Int& cell :
       ConsoleMapTileCells(tiles, map->CurrentRect.GetViewProperty()->Value())) {
    const std::string window = MapTileWindow(cell.X(), cell.Y());
    const ShownMember locked = ReadMember(window, "IsLocked");
    const ShownMember dangerous = ReadMember(window, "IsDangerous");
    const ShownMember position = ReadMember(window, "Position");
    if (!locked.value || !dangerous.value || !position.value) return std::nullopt;
    // A marker not refreshed at its cell yet.
    if (*position.value != "(" + std::to_string(cell.X()) + ", " + std::to_string(cell.Y()) + ")")
      return std::nullopt;
    ++shown.shown;
    if (static_cast<int32_t>(tiles.Tile(cell.X(), cell.Y())->StaticTile->SceneTypeId) ==
        kMapTowerType) {
      ++shown.towers;
      if (*locked.value == "true") ++shown.lockedTowers;
    }
    if (*dangerous.value == "true") ++shown.dangerous;
  }
  return shown;
}

// The map as its view shows it once the player stands on the map: centred on the cell the
// player stands at, the camera's rectangle written, the player's camp among the camps; the
// counts of the marker maps worded on the step's line.
ScriptedPlayer::Step MapViewStep(const std::string& name) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = name;
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check = [name, detail](const SpUserWrapper& user) -> MapRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->IsOutScene()) return std::nullopt;
    const std::shared_ptr<game::Vec2IntRef> at =
        map->PositionOf(map->Data().OutSceneState->SceneId);
    if (!at) return "the map holds no cell for the place the player stands at";
    const ShownMember position = ReadMember(kMapWindow, "CurrentPosition");
    const ShownMember rect = ReadMember(kMapWindow, "CurrentRect");
    if (std::optional<MapRule> unshown = UnshownMember({&position, &rect})) return *unshown;
    const std::string cell = "(" + std::to_string(at->X) + ", " + std::to_string(at->Y) + ")";
    if (*position.value != cell) return std::nullopt;
    const int32_t camps = ShownRows(kMapWindow, "UserScenes");
    if (camps <= 0) return std::nullopt;
    // The player's own camp among them, once its block came in and its view refreshed it.
    const ShownMember own =
        ReadMember(kMapWindow, "UserScenes[" + std::to_string(user.Id()) + "].IsCurrentUser");
    if (!own.value || *own.value != "true") return std::nullopt;
    // The remembered moves, a new player's first among them.
    const int32_t traces = ShownRows(kMapTracesWindow, "TracesList");
    if (traces <= 0) return std::nullopt;
    // The tiles in view: every Tower locked; those of a location dangerous for the hero counted.
    const std::optional<MapTilesShown> tiles = MapTilesInView();
    if (!tiles) return std::nullopt;
    if (tiles->towers == 0) return "the camera shows no Tower tile";
    if (tiles->lockedTowers < tiles->towers) return std::nullopt;
    *detail = name + ": at " + cell + ", showing " + *rect.value + ", " + std::to_string(camps) +
              " camps (the player's own among them), " +
              std::to_string(ShownRows(kMapWindow, "MovingUsers")) + " journeys, " +
              std::to_string(ShownRows(kMapWindow, "MapEvents")) + " events, " +
              std::to_string(traces) + " past moves, " + std::to_string(tiles->shown) +
              " tiles with " + std::to_string(tiles->towers) + " Tower locked and " +
              std::to_string(tiles->dangerous) + " dangerous";
    return "";
  };
  return step;
}

// A place button of the map HUD tapped: the map recentres on its target. A tap that reached the
// map while its own blocks request was under way leaves it where it was (the map takes the
// answer for its own), so the button is tapped again after kMapRetapChecks checks, as a person
// taps again when nothing happened. Skipped while the button is hidden.
constexpr int kMapRetapChecks = 60;
ScriptedPlayer::Step MapRecentreStep(const std::string& name, const std::string& button) {
  auto detail = std::make_shared<std::string>();
  auto checks = std::make_shared<int>(0);
  const std::string path = "MapHudViewModel." + button;
  ScriptedPlayer::Step step =
      PressStep(name, kHudWindow, path + ".OnClick",
                [name, path, detail, checks](const SpUserWrapper&) -> MapRule {
                  const ShownMember target = ReadMember(kHudWindow, path + ".TargetPosition");
                  const ShownMember position = ReadMember(kMapWindow, "CurrentPosition");
                  if (std::optional<MapRule> unshown = UnshownMember({&target, &position}))
                    return *unshown;
                  if (*position.value != *target.value) {
                    if (++*checks % kMapRetapChecks == 0) {
                      const Gesture again = PressMember(kHudWindow, path + ".OnClick");
                      if (!again.problem.empty() && !again.later) return again.problem;
                    }
                    return std::nullopt;
                  }
                  *detail = name + ": the map centred on " + *target.value;
                  // A countdown button words its timer too.
                  const ShownMember timer = ReadMember(kHudWindow, path + ".TimerText");
                  if (timer.value) *detail += ", its timer " + *timer.value;
                  return "";
                });
  step.detail = detail;
  step.skip = [path](const SpUserWrapper&) -> MapRule {
    const ShownMember visible = ReadMember(kHudWindow, path + ".IsVisible");
    if (!visible.problem.empty()) return visible.problem;
    if (*visible.value != "true") return "the button is hidden";
    return std::nullopt;
  };
  return step;
}

// A tap on the tile of a location whose visit needs a building the sector lacks: its popup opens
// by its navigation, as the tile's tap opens it, and the step holds once it shows the way shut
// with the building it needs; that requirement's tap opens the main activity form and closes the
// popup. Skipped off the map or without such a tile.
constexpr const char* kMapActivityForm = "MainActivityForm";
ScriptedPlayer::Step MapAskingTapStep(const std::string& name,
                                      const std::shared_ptr<std::optional<MapTarget>>& tapped) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      name, kMapLocationPopup, [tapped] { OpenLocationPopup(*tapped); },
      [name, detail](const SpUserWrapper&) -> MapRule {
        const ShownMember fit = ReadMember(kMapLocationPopup, "FitRequirement");
        const ShownMember canMove = ReadMember(kMapLocationPopup, "CanMove");
        const ShownMember item = ReadMember(kMapLocationPopup, "ItemName");
        const ShownMember icon = ReadMember(kMapLocationPopup, "ItemTypeId.TypeId");
        if (std::optional<MapRule> unshown = UnshownMember({&fit, &canMove, &icon}))
          return *unshown;
        // The building's name shows no value until the popup has named it.
        if (*fit.value != "false" || !item.value || *item.value == "\"\"") return std::nullopt;
        if (*canMove.value != "false") return "the popup lets the hero go without the building";
        *detail = name + ": needs " + *item.value + " (item type " + *icon.value + ")";
        return "";
      });
  step.detail = detail;
  step.skip = [tapped](const SpUserWrapper& user) -> MapRule {
    const game::SpMapWrapperReadonly* map = user.Map();
    if (!map || !map->IsOutScene()) return "the player is not on the map";
    *tapped = MapTargetOf(ScriptedAskingCell());
    if (!*tapped) return "no tile of a location that needs a building";
    return std::nullopt;
  };
  return step;
}

}  // namespace

ScriptedPlayer MakeMapScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  // The question before entering a location the player cleared is answered with its Ok.
  steps.push_back(AnswerStep({"AlertPopup", kMapClearedQuestion, "#1", 4}));
  // The question before a journey turns back is answered with its Ok.
  steps.push_back(AnswerStep({"AlertPopup", kMapTurnBackQuestion, "#1", 4}));

  steps.push_back(MapLeaveStep("leave the sector"));
  steps.push_back(MapOpenStep("open the map"));
  steps.push_back(MapLookStep("look at the map HUD"));
  steps.push_back(MapViewStep("look at the map"));
  // A location the sector lacks the building for: its popup, and on to the building's craft.
  auto asking = std::make_shared<std::optional<MapTarget>>();
  steps.push_back(MapAskingTapStep("tap the quarry", asking));
  ScriptedPlayer::Step required =
      PressStep("tap the required building", kMapLocationPopup, "OnRequirementClick",
                [](const SpUserWrapper&) -> MapRule {
                  if (WindowViewModel(kMapLocationPopup) || !WindowViewModel(kMapActivityForm)) {
                    return std::nullopt;
                  }
                  return "";
                });
  required.skip = [](const SpUserWrapper&) -> MapRule {
    if (!WindowViewModel(kMapLocationPopup)) return "no location popup is open";
    return std::nullopt;
  };
  steps.push_back(std::move(required));
  ScriptedPlayer::Step closeActivity = PressStep("close the activity form", kMapActivityForm,
                                                 "Close", WindowClosed(kMapActivityForm));
  closeActivity.skip = [](const SpUserWrapper&) -> MapRule {
    if (!WindowViewModel(kMapActivityForm)) return "no activity form is open";
    return std::nullopt;
  };
  steps.push_back(std::move(closeActivity));
  auto forest = std::make_shared<std::optional<MapTarget>>();
  steps.push_back(MapTapStep(
      "tap the near forest", [] { return MapTargetCell(false); }, forest));
  steps.push_back(MapWalkStep("walk to the near forest", forest));
  steps.push_back(MapJourneyStep("watch the journey", forest));
  steps.push_back(MapSpeedUpStep("speed up", forest));
  steps.push_back(MapArriveStep("arrive at the near forest", forest));
  steps.push_back(MapEnterStep("enter the forest"));
  auto dismounted = std::make_shared<bool>(false);
  ScriptedPlayer::Step dismount = MapDismountStep("dismount");
  dismount.check = [check = dismount.check, dismounted](const SpUserWrapper& user) -> MapRule {
    MapRule held = check(user);
    if (held && held->empty()) *dismounted = true;
    return held;
  };
  steps.push_back(std::move(dismount));
  ScriptedPlayer::Step mount = MapMountStep("mount");
  mount.skip = [dismounted](const SpUserWrapper&) -> MapRule {
    if (*dismounted) return std::nullopt;
    return "the hero did not dismount";
  };
  steps.push_back(std::move(mount));
  steps.push_back(MapLeaveStep("leave the forest"));
  steps.push_back(MapOpenStep("open the map again"));

  // On to the far forest, whose run the pool may not cover: through the recharge popup.
  auto far = std::make_shared<std::optional<MapTarget>>();
  steps.push_back(MapTapStep("tap the far forest", MapFarTarget, far));
  steps.push_back(MapWalkStep("walk to the far forest", far));
  steps.push_back(MapSpeedUpOrRechargeStep("speed up through the recharge", far));
  steps.push_back(MapRechargeStep("recharge", far));
  steps.push_back(MapArriveStep("arrive at the far forest", far));
  // A journey towards home, turned back at once.
  auto away = std::make_shared<std::optional<MapTarget>>();
  steps.push_back(MapTapStep(
      "tap the sector to turn back", [] { return MapTargetCell(true); }, away));
  steps.push_back(MapWalkStep("walk towards home", away));
  steps.push_back(MapTurnBackStep("turn back", far));
  steps.push_back(MapRecentreStep("recentre on the event", "ActiveEventButton"));
  steps.push_back(MapRecentreStep("recentre on home", "HomeButton"));

  auto home = std::make_shared<std::optional<MapTarget>>();
  steps.push_back(MapTapStep(
      "tap the sector", [] { return MapTargetCell(true); }, home));
  steps.push_back(MapWalkStep("walk home", home));
  steps.push_back(MapJourneyStep("watch the journey home", home));
  steps.push_back(MapSpeedUpStep("speed up home", home));
  steps.push_back(MapArriveStep("arrive home", home));
  steps.push_back(MapEnterStep("enter the sector"));

  // The stable's form, opened at the horse as the tap on the stable opens it.
  struct MapStableTap {
    int32_t objectId = 0;
    int32_t transportId = 0;
    std::shared_ptr<game::SceneObjectPlace> place;
  };
  auto stable = std::make_shared<MapStableTap>();
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the stable", kMapTransportForm,
      [stable] {
        std::make_shared<game::TransportFormNavigation>(
            stable->objectId, std::nullopt, stable->place,
            static_cast<int32_t>(game::TransportTabs::Horse))
            ->Open();
      },
      [opened](const SpUserWrapper&) -> MapRule {
        const ShownMember tabs = ReadMember(kMapTransportForm, "Tabs.TabsCount");
        const ShownMember count = ReadMember(kMapTransportForm, "Horse.Fuel.Slot.Count");
        const ShownMember required = ReadMember(kMapTransportForm, "Horse.Fuel.Slot.RequiredCount");
        const ShownMember short_ = ReadMember(kMapTransportForm, "Horse.Fuel.Slot.NotEnough");
        if (std::optional<MapRule> unshown = UnshownMember({&tabs, &count, &required, &short_}))
          return *unshown;
        if (*required.value == "0") return std::nullopt;
        *opened = "open the stable: " + *tabs.value + " tab, fuel " + *count.value + " of " +
                  *required.value + (*short_.value == "true" ? ", not enough" : ", enough") +
                  " (opened by its navigation, as the console scene shows no stable to tap)";
        return "";
      });
  open.detail = opened;
  open.skip = [stable](const SpUserWrapper& user) -> MapRule {
    const game::SceneObject* found = MapStable(user);
    if (!found) return "no stable in the sector";
    stable->objectId = static_cast<int32_t>(found->Id);
    stable->transportId = found->BuildingInfo->StableInfo->TransportId;
    stable->place = MapHeroPlace(user);
    return std::nullopt;
  };
  steps.push_back(std::move(open));

  // The hero's fuel stack double-tapped in the form's pockets: it goes onto the horse.
  struct MapFuelPut {
    int32_t carried = 0;
  };
  auto put = std::make_shared<MapFuelPut>();
  ScriptedPlayer::Step putFuel = GestureStep(
      "put the hero's fuel on the horse",
      [put]() -> Gesture {
        std::optional<std::optional<int32_t>> slot =
            ReadPlayer([put](const SpUserWrapper& user) -> std::optional<int32_t> {
              const game::IInventoryWrapperReadonly* inventory = user.Inventory();
              const auto pockets = inventory ? inventory->Pockets() : nullptr;
              put->carried = UnitsCarried(user, kMapFuel);
              return pockets ? SlotHolding(*pockets, kMapFuel, 1) : std::nullopt;
            });
        if (!slot) return {"the model is busy", true};
        if (!*slot) return {"the hero's pockets hold no fuel"};
        return DoubleTapCell(kMapTransportForm,
                             "Inventory.PocketItems[" + std::to_string(**slot) + "]");
      },
      [put](const SpUserWrapper& user) -> MapRule {
        if (UnitsCarried(user, kMapFuel) >= put->carried) return std::nullopt;
        return "";
      });
  putFuel.skip = [](const SpUserWrapper& user) -> MapRule {
    const game::IInventoryWrapperReadonly* inventory = user.Inventory();
    const auto pockets = inventory ? inventory->Pockets() : nullptr;
    if (pockets && SlotHolding(*pockets, kMapFuel, 1)) return std::nullopt;
    return "the hero's pockets hold no fuel";
  };
  steps.push_back(std::move(putFuel));

  // The fuel cell's fill-up: the horse's charge runs out later.
  auto chargedUntil = std::make_shared<std::optional<base::DateTime>>();
  steps.push_back(GestureStep(
      "charge the horse",
      [stable, chargedUntil]() -> Gesture {
        std::optional<std::optional<base::DateTime>> until =
            ReadPlayer([stable](const SpUserWrapper& user) {
              return MapChargedUntil(user, stable->transportId);
            });
        if (!until) return {"the model is busy", true};
        *chargedUntil = *until;
        return PressMember(kMapTransportForm, "Horse.Fuel.OnFillUpClicked");
      },
      [stable, chargedUntil](const SpUserWrapper& user) -> MapRule {
        const std::optional<base::DateTime> until = MapChargedUntil(user, stable->transportId);
        if (!until || (*chargedUntil && *until <= **chargedUntil)) return std::nullopt;
        return "";
      }));

  // The bags tab, and a stack of the hero's pockets double-tapped into the horse's bag.
  steps.push_back(PressStep("select the bags tab", kMapTransportForm,
                            "Horse.Tabs.Tabs[1].OnTabClick",
                            MemberShows(kMapTransportForm, "Horse.Tabs.SelectedTab", "1")));
  struct MapBagLoad {
    game::InventoryItemTypeId typeId{0};
    int32_t carried = 0;
  };
  auto load = std::make_shared<MapBagLoad>();
  auto loaded = std::make_shared<std::string>();
  ScriptedPlayer::Step bag = GestureStep(
      "load the horse's bag",
      [load]() -> Gesture {
        const std::optional<MapHeroStack> slot = MapPocketStack(kMapFuel);
        if (!slot) return {"the hero's pockets hold nothing but fuel"};
        std::optional<int32_t> carried =
            ReadPlayer([&](const SpUserWrapper& user) { return UnitsCarried(user, slot->typeId); });
        if (!carried) return {"the model is busy", true};
        load->typeId = slot->typeId;
        load->carried = *carried;
        return DoubleTapCell(kMapTransportForm,
                             "Inventory.PocketItems[" + std::to_string(slot->index) + "]");
      },
      [load, loaded](const SpUserWrapper& user) -> MapRule {
        if (UnitsCarried(user, load->typeId) >= load->carried) return std::nullopt;
        const int32_t rows = ShownRows(kMapTransportForm, "Horse.EquipmentInfo.Bags1Slots");
        if (rows <= 0) return std::nullopt;
        *loaded = "load the horse's bag: " +
                  std::to_string(load->carried - UnitsCarried(user, load->typeId)) +
                  " of item type " + game::ToString(load->typeId) + " in its " +
                  std::to_string(rows) + " cells";
        return "";
      });
  bag.detail = loaded;
  steps.push_back(std::move(bag));
  steps.push_back(
      PressStep("close the form", kMapTransportForm, "Close", WindowClosed(kMapTransportForm)));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "map asks for the whole state";
  check.reached = "map reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "map", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
