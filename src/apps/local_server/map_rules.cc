/*
 * Moves a player between scenes on the world map and answers the client's questions about what
 * stands or travels there. The hero is in one of three states kept in MapSection: inside a scene,
 * standing at it on the map, or under way. The commands and Arrive pass it from one to the next by
 * clearing the states with Reset and setting the new one. ApplyMapCommand dispatches a request,
 * and a refusal is thrown as a RuleFault, so checks come before changes. Journeys draw on a pool
 * of the hero's and transports' energy, which RefillEnergy restores over time. The note and block
 * answers read lists handed to them and leave player state alone.
 */
#include "apps/local_server/map_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

// Codes of the map's refusals.
constexpr int32_t kMapUnknownCode = 0;
constexpr int32_t kInvalidCurrentState = 154;
constexpr int32_t kLowEnergy = 158;
constexpr int32_t kAlreadyMovingFast = 160;
constexpr int32_t kDistanceTooLong = 165;
constexpr int32_t kHeroIsDead = 351;
constexpr int32_t kInvalidArriveTime = 501;
constexpr int32_t kEventSceneDoesNotExist = 503;
constexpr int32_t kRequiredSceneObjectMissing = 166;

// A static tile of this scene type gets no location built on demand: MoveToScene refuses it when
// no scene stands there.
constexpr int32_t kHomebaseSceneTypeId = 700;
constexpr int32_t kPlayerObjectType = 1;
// A tick is 100 nanoseconds here. The cancel limit in the map rows is in ticks while journey times
// are in milliseconds, so CancelMovement converts before comparing.
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kMsPerMinute = 60 * 1000;
constexpr int64_t kPveActiveMs = 60 * kMsPerMinute;  // a PvE location stays after an entry
// A remainder this small counts as paid while ReduceEnergy walks the transports, so floating-point
// residue does not reach the next one.
constexpr double kEnergyTolerance = 0.001;

// TargetPosition is optional so that a request without it can be told from one for cell (0, 0).
// RestoreEnergy asks for a paid refill of the pool before the journey's price is taken.
struct MoveToSceneInput {
  std::optional<Cell> TargetPosition;
  bool Fast = false;
  bool RestoreEnergy = false;
  JSON_RECORD(MoveToSceneInput, JF(TargetPosition, "p"), JF(Fast, "f"), JF(RestoreEnergy, "r"));
};

struct MoveFastInput {
  bool RestoreEnergy = false;
  JSON_RECORD(MoveFastInput, JF(RestoreEnergy, "r"));
};

struct MoveOutSceneInput {
  std::optional<Place> PlayerPlace;
  JSON_RECORD(MoveOutSceneInput, JF(PlayerPlace, "p"));
};

std::string CellText(const Cell& cell) {
  return "(" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")";
}

// Refuses with the invalid-state code when the hero is not in the map state the command needs.
void EnsureState(bool fact, const char* because) {
  if (!fact) throw RuleFault(kInvalidCurrentState, because);
}

Cell RequiredPositionOf(const MapSection& map, int32_t sceneId) {
  std::optional<Cell> cell = map.PositionOf(sceneId);
  if (!cell) {
    throw RuleFault(kMapUnknownCode,
                    "Position of a scene with id '" + std::to_string(sceneId) + "' was not found.");
  }
  return *cell;
}

// The reference points into the state's scenes, so do not keep it across a call to AddLocation or
// an erase from PveScenes.
Scene& RequiredScene(PlayerState& state, int32_t sceneId) {
  Scene* scene = state.Scenes.FindScene(sceneId);
  if (!scene) {
    throw RuleFault(kMapUnknownCode,
                    "Scene with id '" + std::to_string(sceneId) + "' was not found.");
  }
  return *scene;
}

// Being active is what lets a transport's energy count in the pool, be spent and be refilled by
// purchase. It also decides whether the transport may be taken from the sector.
bool IsActive(const Transport& transport) { return transport.ActivityInfo.has_value(); }

// Gives null for a type the static rows do not hold, so callers check it. MoveToScene relies on
// PickTransport having done so.
const TransportTypeRow* TypeOf(const Transport& transport) {
  return Rows().Transport.Type(transport.TypeId);
}

double TransportMaxEnergy(const Transport& transport) {
  const TransportTypeRow* type = TypeOf(transport);
  return type && type->EnergyInfo ? type->EnergyInfo->MaxEnergy : 0;
}

// The pool's full size and what it holds: the hero's and the active transports'.
double FullPool(const PlayerState& state) {
  // With a hero maximum of 100 and one active transport of maximum 50 the full pool is 150; an
  // inactive transport adds nothing.
  double full = LevelRowOf(state.Hero).MaxEnergy;
  for (const Transport& transport : state.Transports.Transports) {
    if (IsActive(transport)) full += TransportMaxEnergy(transport);
  }
  return full;
}

// The counterpart of FullPool for what can be spent now. Both go over the active transports, so a
// price can be compared with either figure.
double HeldPool(const PlayerState& state) {
  double held = state.Map.Energy;
  for (const Transport& transport : state.Transports.Transports) {
    if (IsActive(transport) && transport.EnergyInfo) held += transport.EnergyInfo->Energy;
  }
  return held;
}

// Spends `value` of the pool, the active transports' energy first.
void ReduceEnergy(PlayerState& state, double value) {
  // Paying 30 with one active transport holding 20 empties the transport and takes the other 10
  // from the hero. Nothing stops the hero's energy going below zero here, so callers compare the
  // price with the pool first. A price of 0, as for a walk, leaves the loop at once.
  double left = value;
  for (Transport& transport : state.Transports.Transports) {
    if (std::abs(left) <= kEnergyTolerance) break;
    if (!IsActive(transport) || !transport.EnergyInfo) continue;
    const double taken = std::min(transport.EnergyInfo->Energy, left);
    transport.EnergyInfo->Energy -= taken;
    left -= taken;
  }
  state.Map.Energy -= left;
}

// Pays the refill's price, then fills the hero's energy and every active transport's.
void BuyFullEnergy(PlayerState& state) {
  // Both callers run EnsureHasEnough before they change any state, because by the time this charge
  // is made a journey may already be partly written.
  Charge(state.Account, Rows().Map.EnergyRestoreCost);
  state.Map.Energy = LevelRowOf(state.Hero).MaxEnergy;
  for (Transport& transport : state.Transports.Transports) {
    if (IsActive(transport) && transport.EnergyInfo) {
      transport.EnergyInfo->Energy = TransportMaxEnergy(transport);
    }
  }
}

// The fast-travel price of a route: a journey home never costs more than a full pool; lowered by
// the energy effect, then raised to the next whole number.
double FastPrice(const PlayerState& state, const Cell& from, const Cell& to) {
  // From (0, 0) to (3, 4) is 5 cells; at 2.5 energy a cell that is 12.5, which becomes 13 when no
  // effect lowers it. The cap for the way home is applied before the effect, so the effect can
  // lower a capped price too. Rounding comes last, so the result is a whole number.
  double price = CellDistance(from, to) * Rows().Map.RunMapEnergyCostPerCell;
  if (std::optional<int32_t> at = state.Map.SceneAt(to); at && *at == state.Scenes.Sector.Id) {
    price = std::min(price, FullPool(state));
  }
  return std::ceil(AffectedEnergyPrice(state.Effects, price));
}

// The distance rules' refusal of a route, when it breaks one.
void ValidateDistance(const PlayerState& state, const Cell& from, const Cell& to,
                      const Transport* transport) {
  // The fast price serves as the measure of distance even for a walk, which itself costs nothing.
  // The effects that lower the price therefore also widen how far the player may go.
  const double price = FastPrice(state, from, to);
  const DistanceRuleRow* rule = nullptr;
  // The first row whose limit covers the price is taken, so the rows have to be in rising order of
  // ToEnergyCost. With limits 50, 100 and 200, a price of 80 selects the 100 row, and a price of
  // 201 selects none and is refused.
  for (const DistanceRuleRow& candidate : Rows().Map.DistanceRequirements) {
    if (candidate.ToEnergyCost >= price) {
      rule = &candidate;
      break;
    }
  }
  if (!rule) throw RuleFault(kDistanceTooLong, "Distance is too long.");
  // Reach is built from maximum energies, not from what is held now, and is compared with the
  // row's limit and not with the price. A price of 80 under the 100 row is refused to a hero whose
  // maximum is 90, unless the chosen transport adds at least 10.
  double reach = LevelRowOf(state.Hero).MaxEnergy;
  if (transport) reach += TransportMaxEnergy(*transport);
  if (rule->ToEnergyCost > reach) throw RuleFault(rule->ErrorCode, "Distance is too long.");
  // Each object type the row lists must stand on the sector, matched by its exact type id. An
  // empty list asks for nothing.
  for (int32_t typeId : rule->SceneObjects) {
    bool held = false;
    for (const auto& [id, object] : state.Scenes.Sector.Objects) held |= object.TypeId == typeId;
    if (!held) throw RuleFault(rule->ErrorCode, "Distance is too long.");
  }
}

// The refusal of a visit to a location of `sceneTypeId` whose requirements name an object type the
// sector holds neither of nor of a higher level of.
void ValidateVisitRequirements(const PlayerState& state, int32_t sceneTypeId) {
  // A type without a row, without PvE info or without object requirements is open to everyone, so
  // each missing link ends the check without a refusal.
  const SceneTypeRow* type = Rows().SceneType(sceneTypeId);
  if (!type || !type->PveInfo || !type->PveInfo->Requirements ||
      !type->PveInfo->Requirements->SceneObjects) {
    return;
  }
  // Every required type must be met, and the first one missing names itself in the refusal. One
  // object can satisfy several requirements.
  for (const PveRequiredObjectRow& required : *type->PveInfo->Requirements->SceneObjects) {
    bool held = false;
    for (const auto& [id, object] : state.Scenes.Sector.Objects) {
      held |= object.TypeId == required.TypeId || LeadsTo(required.TypeId, object.TypeId);
    }
    if (!held) {
      throw RuleFault(kRequiredSceneObjectMissing,
                      "Object '" + ObjectTypeName(required.TypeId) + "' is not present on sector.");
    }
  }
}

bool Reaches(const PlayerState& state, const Cell& from, const Cell& to,
             const Transport* transport) {
  // Turns the distance refusal into a yes or no, so that PickTransport can try the next transport.
  // Exceptions other than RuleFault still pass through.
  try {
    ValidateDistance(state, from, to, transport);
    return true;
  } catch (const RuleFault&) {
    return false;
  }
}

// The first building whose stable names the transport decides the answer. An upgrade whose Finish
// equals now counts as done, so the transport may leave at that very millisecond.
bool StableUpgrading(const Scene& scene, int32_t transportId, int64_t now) {
  for (const auto& [id, object] : scene.Objects) {
    if (object.Building && object.Building->Stable &&
        object.Building->Stable->TransportId == transportId) {
      return object.Saleable && object.Saleable->Upgrade && object.Saleable->Upgrade->Finish > now;
    }
  }
  return false;
}

// The transport the player takes from the location it stands at, or none (it walks).
Transport* PickTransport(PlayerState& state, const Scene& at, const Cell& from, const Cell& to,
                         int64_t now) {
  // The hero must be standing out of a scene, since OutScene is read unchecked; MoveToScene makes
  // sure of it before calling.
  const OutSceneState& out = *state.Map.OutScene;
  for (Transport& transport : state.Transports.Transports) {
    // A transport qualifies when it stands at the same scene of the same owner as the hero.
    // Requiring a type row here is what lets MoveToScene read the transport's walking speed
    // without a further check.
    if (!transport.AtSceneState || !(transport.AtSceneState->SceneOwner == out.SceneOwner) ||
        transport.AtSceneState->SceneId != out.SceneId || !TypeOf(transport)) {
      continue;
    }
    if (!Reaches(state, from, to, &transport)) continue;
    if (StableUpgrading(at, transport.Id, now)) continue;
    // At the sector only an active transport is taken, while away from it any transport standing
    // there will do. The first that passes wins, so the order of the list matters.
    if (at.Id != state.Scenes.Sector.Id || IsActive(transport)) return &transport;
  }
  return nullptr;
}

// MoveToScene calls this after any new location is added, so the destination already has a
// position to record.
void AddTrace(PlayerState& state, const MovingState& journey) {
  MapSection& map = state.Map;
  const MapServerSettings& settings = MapSettingsServed();
  if (!map.Traces) map.Traces.emplace();
  MapTrace trace;
  // A trace is written either as two cells or as two owner and scene pairs, depending on the
  // setting. RemoveTrace matches by the same setting, so the two must change together.
  if (settings.NewTracesPositionsEnabled) {
    trace.From = map.PositionOf(journey.FromSceneId);
    trace.To = map.PositionOf(journey.ToSceneId);
  } else {
    trace.FromSceneOwner = journey.FromSceneOwner;
    trace.FromSceneId = journey.FromSceneId;
    trace.ToSceneOwner = journey.ToSceneOwner;
    trace.ToSceneId = journey.ToSceneId;
  }
  map.Traces->push_back(trace);
  // New traces go to the back, so the oldest are dropped from the front: with a limit of 10 and 11
  // held, one goes. A negative limit is treated as 0 and keeps none.
  const size_t limit = static_cast<size_t>(std::max(settings.MaxTracesCount, 0));
  if (map.Traces->size() > limit) {
    map.Traces->erase(map.Traces->begin(), map.Traces->begin() + static_cast<std::ptrdiff_t>(
                                                                     map.Traces->size() - limit));
  }
}

}  // namespace

// A new PvE location of `sceneTypeId` at `cell`, under the state's next scene and container ids.
Scene& AddLocation(PlayerState& state, int32_t sceneTypeId, const Cell& cell) {
  Scene scene;
  // Both counters are advanced as they are read, so the ids are not handed out twice. ActiveUntil
  // stays unset here; entering the location sets it, and Arrive drops a location left behind
  // without it.
  scene.Id = state.Scenes.NextSceneId++;
  scene.TypeId = sceneTypeId;
  scene.Template = SceneTemplateRef{"pine_forest", "pine_forest_f1"};
  scene.SizeX = 32;
  scene.SizeY = 32;
  scene.ExitOffset = 2;
  scene.Inventory.Id = state.Inventories.NextInventoryId++;
  const int32_t id = scene.Id;
  state.Scenes.PveScenes.push_back(std::move(scene));
  // The position is stored apart from the scene and has to be set with it: SceneAt and PositionOf
  // look only here, so without it the location could not be found on the map.
  state.Map.ScenePositions.Set(id,
                               ScenePosition{cell, static_cast<int32_t>(PositionKind::Virtual)});
  // The reference is to the element in the list, good for changes made straight away but not to be
  // held while further locations are added.
  return state.Scenes.PveScenes.back();
}

std::optional<Cell> NearestFreeEventCell(const PlayerState& state, const Cell& from) {
  const TiledMapRow& map = Rows().Pve.TiledMap;
  // The tile pattern repeats across the map, so going the longer side of the pattern in every
  // direction covers it fully. A pattern of 100 by 50 gives a reach of 100, a square of 201 by 201
  // cells. With an empty pattern no tile is found and the result is none.
  const int32_t reach = std::max(map.Size.X, map.Size.Y);
  std::optional<Cell> best;
  double bestDistance = 0;
  for (int32_t dy = -reach; dy <= reach; ++dy) {
    for (int32_t dx = -reach; dx <= reach; ++dx) {
      const Cell cell{from.X + dx, from.Y + dy};
      const PveTileRow* tile = map.Tile(cell);
      // The scan for a scene comes last because it walks all the positions; this way it runs just
      // for event tiles.
      if (!tile || !tile->Event || state.Map.SceneAt(cell)) continue;
      const double distance = CellDistance(from, cell);
      // The strict comparison keeps the first of equally near cells, so a tie goes to the lower Y
      // and then the lower X, and the same state gives the same cell.
      if (!best || distance < bestDistance) {
        best = cell;
        bestDistance = distance;
      }
    }
  }
  return best;
}

namespace {

// The refusals in this method all come before AddLocation, the first change to the state, so a
// refused request leaves no half-made journey or unused location. Keep new checks above that
// point.
CommandAnswer MoveToScene(PlayerState& state, int64_t accountId, const RawJson& raw, int64_t now) {
  const MoveToSceneInput input = ReadRuleInput<MoveToSceneInput>(raw);
  if (!input.TargetPosition) {
    throw RuleFault(kMapUnknownCode, "Invalid input: target position is not specified.");
  }
  MapSection& map = state.Map;
  EnsureState(map.OutScene.has_value(), "The user must be out of scene.");
  const Cell from = RequiredPositionOf(map, map.OutScene->SceneId);
  const Cell to = *input.TargetPosition;
  const PveTileRow* tile = Rows().Pve.TiledMap.Tile(to);
  const std::optional<int32_t> sceneId = map.SceneAt(to);
  // Called just for its refusal: a position whose scene is gone is reported as missing instead of
  // being taken as a destination.
  if (sceneId) RequiredScene(state, *sceneId);
  // With no scene at the target, a static tile is the one kind that can have a location made for
  // it. Past this check, a missing scene id implies that tile and tile->Static are both set, and
  // the code below reads them on that ground.
  if (!sceneId && !(tile && tile->Static)) {
    throw RuleFault(kEventSceneDoesNotExist, "Couldn't get a scene at " + CellText(to) + ".");
  }
  Scene& departure = RequiredScene(state, map.OutScene->SceneId);
  Transport* transport = PickTransport(state, departure, from, to, now);
  if (!tile || (!tile->Static && !tile->Event)) {
    throw RuleFault(kMapUnknownCode, "Empty tile at " + CellText(to) + ".");
  }
  if (!sceneId && tile->Static && tile->Static->SceneTypeId == kHomebaseSceneTypeId) {
    throw RuleFault(kMapUnknownCode, "Cannot move to nonexistent homebase.");
  }
  // A tile may be static and event at once. Without a scene it is still refused, because event
  // locations are not created by travelling to them.
  if (!sceneId && tile->Event) {
    throw RuleFault(kEventSceneDoesNotExist, "Cannot move to nonexistent event tile.");
  }
  ValidateVisitRequirements(
      state, sceneId ? RequiredScene(state, *sceneId).TypeId : tile->Static->SceneTypeId);
  ValidateDistance(state, from, to, transport);
  // Walking is free of energy, though the distance rules have just been applied to it as well.
  const double price = input.Fast ? FastPrice(state, from, to) : 0;
  // A requested refill is paid before the price is taken, so the price is measured against the
  // full pool. The funds for it are checked here too, ahead of any change.
  const double available = input.RestoreEnergy ? FullPool(state) : HeldPool(state);
  if (available < price) throw RuleFault(kLowEnergy, "Low energy level.");
  if (input.RestoreEnergy) EnsureHasEnough(state.Account, Rows().Map.EnergyRestoreCost);

  std::optional<std::string> added;
  int32_t destination = 0;
  if (sceneId) {
    destination = *sceneId;
  } else {
    Scene& location = AddLocation(state, tile->Static->SceneTypeId, to);
    destination = location.Id;
    // The new scene is turned into JSON at once and sent with the answer, because the client does
    // not hold a location made just now.
    added = json::ToJsonStr(location);
  }
  // A fast journey uses the map's run rate even with a transport. Otherwise the transport's own
  // walking rate applies, or the map's when the hero goes on foot.
  const double seconds = input.Fast ? Rows().Map.RunMapSecondsCostPerCell
                                    : (transport ? TypeOf(*transport)->WalkMapSecondsCostPerCell
                                                 : Rows().Map.WalkMapSecondsCostPerCell);
  MovingState journey;
  journey.FromSceneOwner = map.OutScene->SceneOwner;
  journey.FromSceneId = map.OutScene->SceneId;
  journey.ToSceneOwner = PlayerState::OwnerOf(accountId);
  journey.ToSceneId = destination;
  journey.DepartureTime = now;
  // Five cells at 30 seconds each add 150000 ms to the departure. The normalized value is both
  // stored and sent, so client and server hold the same arrival.
  journey.ArriveTime = NormalizeTime(now + TravelMs(CellDistance(from, to), seconds));
  journey.IsMovingFast = input.Fast;
  if (transport) journey.TransportId = transport->Id;
  // Reset clears OutScene, so the journey copies its starting scene beforehand. Setting Moving
  // after it keeps the three states exclusive.
  map.Reset();
  map.Moving = journey;
  // The refill has to come before the price is taken; the other way round it would give back the
  // energy just spent.
  if (input.RestoreEnergy) BuyFullEnergy(state);
  ReduceEnergy(state, price);
  // The transport keeps its own record of both ends. ReturnHome uses the start to put it back and
  // Arrive uses the end to set it down.
  if (transport) {
    TransportMoving moving;
    moving.FromSceneOwner = transport->AtSceneState->SceneOwner;
    moving.FromSceneId = transport->AtSceneState->SceneId;
    moving.ToSceneOwner = journey.ToSceneOwner;
    moving.ToSceneId = destination;
    transport->AtSceneState.reset();
    transport->MovingState = moving;
  }
  AddTrace(state, journey);
  if (const Scene* target = state.Scenes.FindScene(destination)) {
    const int32_t type = target->TypeId;
    // Counts journeys by the destination's scene type: the first to a type sets 1, later ones add
    // 1.
    auto counted = state.Stats.SceneMovements.find(type);
    state.Stats.SceneMovements.Set(
        type, counted == state.Stats.SceneMovements.end() ? 1 : counted->second + 1);
  }
  std::string output = R"({"a":)" + std::to_string(journey.ArriveTime) + R"(,"d":)" +
                       std::to_string(journey.DepartureTime);
  if (added) output += R"(,"s":)" + *added;
  return {output + "}"};
}

// Turns the rest of a walk into a run without moving the hero's place on the route. Say 250 of
// 1000 seconds have passed and the whole route takes 200 seconds to run. The price is 75% of the
// full fast price, 150 seconds remain, and the departure is set 50 seconds back. The new span is
// 200 seconds, again a quarter done.
CommandAnswer MoveFast(PlayerState& state, const RawJson& raw, int64_t now) {
  const MoveFastInput input = ReadRuleInput<MoveFastInput>(raw);
  MapSection& map = state.Map;
  EnsureState(map.Moving.has_value(), "Invalid current state");
  MovingState& journey = *map.Moving;
  if (journey.IsMovingFast) throw RuleFault(kAlreadyMovingFast, "Player already moving fast");
  const Cell from = RequiredPositionOf(map, journey.FromSceneId);
  const Cell to = RequiredPositionOf(map, journey.ToSceneId);
  const double total = static_cast<double>(journey.ArriveTime - journey.DepartureTime) / 1000.0;
  const double elapsed = static_cast<double>(now - journey.DepartureTime) / 1000.0;
  const double remaining = static_cast<double>(journey.ArriveTime - now) / 1000.0;
  // Both values are divisors below, so a journey of no length or one already due is refused here.
  // The arrival itself is made by Arrive.
  if (total <= 0 || remaining <= 0) throw RuleFault(kInvalidCurrentState, "Invalid current state");
  // The share is not rounded up again, so a full price of 41 with a quarter of the way gone costs
  // 30.75.
  const double price = FastPrice(state, from, to) * (1 - elapsed / total);
  const double available = input.RestoreEnergy ? FullPool(state) : HeldPool(state);
  if (available < price) throw RuleFault(kLowEnergy, "Low energy level.");
  if (input.RestoreEnergy) EnsureHasEnough(state.Account, Rows().Map.EnergyRestoreCost);
  const double run = CellDistance(from, to) * Rows().Map.RunMapSecondsCostPerCell;
  const double leftRun = (1 - elapsed / total) * run;
  // The run time the covered part stands for. It works out as the elapsed fraction of the whole
  // run: 250 * (150 / 750) is 50 seconds.
  const double completedRun = elapsed * (leftRun / remaining);
  if (input.RestoreEnergy) BuyFullEnergy(state);
  ReduceEnergy(state, price);
  // TravelMs with one cell serves to turn seconds into whole milliseconds. The departure is moved
  // into the past because progress is drawn from the two times alone.
  journey.DepartureTime = now - TravelMs(1, completedRun);
  journey.ArriveTime = NormalizeTime(now + TravelMs(1, leftRun));
  journey.IsMovingFast = true;
  return {R"({"a":)" + std::to_string(journey.ArriveTime) + R"(,"d":)" +
          std::to_string(journey.DepartureTime) + "}"};
}

// The journey ends where it began.
void ReturnHome(PlayerState& state) {
  // Copied by value, since Reset destroys the journey that the following lines still read. The
  // hero must be moving when this is called.
  const MovingState journey = *state.Map.Moving;
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{journey.FromSceneOwner, journey.FromSceneId, std::nullopt};
  if (journey.TransportId) {
    // The transport goes back with the hero, or it would stay under way and PickTransport could
    // not find it at the scene.
    if (Transport* transport = state.Transports.Find(*journey.TransportId);
        transport && transport->MovingState) {
      transport->AtSceneState = TransportAtScene{transport->MovingState->FromSceneOwner,
                                                 transport->MovingState->FromSceneId};
      transport->MovingState.reset();
    }
  }
}

// The last trace of the journey leaves the list.
void RemoveTrace(PlayerState& state, const MovingState& journey) {
  // Takes the journey as an argument because Moving is already cleared when CancelMovement calls
  // it. In cell mode both scenes must still have their positions, so no location may be removed
  // before this.
  MapSection& map = state.Map;
  if (!map.Traces) return;
  const std::optional<Cell> from = map.PositionOf(journey.FromSceneId);
  const std::optional<Cell> to = map.PositionOf(journey.ToSceneId);
  const bool byCells = MapSettingsServed().NewTracesPositionsEnabled;
  // Searches from the newest trace, so an older trip over the same route keeps its trace.
  for (auto trace = map.Traces->rbegin(); trace != map.Traces->rend(); ++trace) {
    const bool matches = byCells ? trace->From == from && trace->To == to
                                 : trace->FromSceneOwner == journey.FromSceneOwner &&
                                       trace->FromSceneId == journey.FromSceneId &&
                                       trace->ToSceneOwner == journey.ToSceneOwner &&
                                       trace->ToSceneId == journey.ToSceneId;
    if (matches) {
      // A reverse iterator's base is the element after the one it refers to. Stepping once more
      // before taking the base gives a forward iterator to the matched trace itself.
      map.Traces->erase(std::next(trace).base());
      return;
    }
  }
}

// Puts the hero and its transport back at the start for a fee. The energy spent on the journey is
// not returned, and a location created for it stays on the map.
CommandAnswer CancelMovement(PlayerState& state, int64_t now) {
  MapSection& map = state.Map;
  EnsureState(map.Moving.has_value(), "The user must be moving.");
  const int64_t spanTicks = Rows().Map.MinTimeLeftThatAllowsCancelTicks;
  // A limit of 100000000 ticks is 10 seconds: with exactly 10000 ms left the request is refused,
  // with 10001 ms it is accepted.
  if ((map.Moving->ArriveTime - now) * kTicksPerMillisecond <= spanTicks) {
    throw RuleFault(kInvalidArriveTime,
                    "Arrives in less (or equal) than " + SpanText(spanTicks) + ".");
  }
  // Charged after the checks and before the journey is undone, so the cancel is paid for before it
  // takes effect.
  Charge(state.Account, Rows().Map.MovementCancelCost);
  const MovingState journey = *map.Moving;
  ReturnHome(state);
  RemoveTrace(state, journey);
  return {};
}

CommandAnswer MoveInScene(PlayerState& state, int64_t accountId, int64_t now) {
  MapSection& map = state.Map;
  EnsureState(map.OutScene.has_value(), "The user must be out of scene.");
  // Copied because Reset clears OutScene, while the owner, scene and place are needed afterwards.
  const OutSceneState out = *map.OutScene;
  Scene& scene = RequiredScene(state, out.SceneId);
  const bool sector = scene.Id == state.Scenes.Sector.Id;
  map.Reset();
  map.InScene = InSceneState{out.SceneOwner, out.SceneId, now};
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, scene.TypeId));
  // Away from the sector the hero arrives mounted on the first transport standing at this scene.
  // In the sector none is mounted.
  if (!sector) {
    for (const Transport& transport : state.Transports.Transports) {
      if (transport.AtSceneState && transport.AtSceneState->SceneOwner == out.SceneOwner &&
          transport.AtSceneState->SceneId == out.SceneId) {
        state.Transports.MountedTransportId = transport.Id;
        break;
      }
    }
  }
  // The hero's object stands at the place the journey gave, else at the scene's start.
  const int32_t middleX = scene.SizeX / 2;  // whole cells
  // The later sources override the earlier ones: the middle of the scene, then the sector's start
  // place, then the place carried by the journey. For a 32 by 32 location from AddLocation the
  // middle is (16, 16).
  const int32_t middleY = scene.SizeY / 2;
  Place place{Position{static_cast<double>(middleX), static_cast<double>(middleY)}, 0};
  if (sector && state.Scenes.StartPlayerPlace) place = *state.Scenes.StartPlayerPlace;
  if (out.PlayerPlace) place = *out.PlayerPlace;
  // An object of this player left in the scene is removed first, so that the scene does not hold
  // the hero twice. The static rows must have the player's object type, as its row is read without
  // a check.
  if (SceneObject* stale = scene.PlayerOf(accountId)) RemoveObject(scene, stale->Id);
  SceneObject& player = AddObject(scene, *Rows().Object(kPlayerObjectType), place, now);
  player.Graphic.reset();
  player.Player = PlayerPart{accountId};
  std::string output = R"({"p":)" + json::ToJsonStr(player);
  if (!sector) {
    // Each entry starts a new active hour, 3600000 ms from now. Having ActiveUntil set also keeps
    // the location in the list when the hero later travels away from it. The sector gets no such
    // time.
    scene.ActiveUntil = now + kPveActiveMs;
    output += R"(,"a":)" + std::to_string(*scene.ActiveUntil);
  }
  return {output + R"(,"f":)" + std::to_string(now) + "}"};
}

// The event scene type a player is given on leaving its sector, and how long it stays active.
constexpr int32_t kLeavingEventSceneTypeId = 901;
constexpr int64_t kLeavingEventActiveMs = 24 * 60 * kMsPerMinute;

// On leaving the sector a player holding no event location is given one at the free event tile
// nearest the sector, as a treasure map gives it, active for a day: the answer's "e" and "s"
// parts, or nothing.
std::string GiveLeavingEvent(PlayerState& state, int64_t now) {
  // A single event location still held, whatever its type, means no new one is given.
  for (const Scene& scene : state.Scenes.PveScenes) {
    const SceneTypeRow* held = Rows().SceneType(scene.TypeId);
    if (held && held->IsEvent()) return {};
  }
  const SceneTypeRow* event = Rows().SceneType(kLeavingEventSceneTypeId);
  const std::optional<Cell> home = state.Map.PositionOf(state.Scenes.Sector.Id);
  const std::optional<Cell> cell = home ? NearestFreeEventCell(state, *home) : std::nullopt;
  // The checks on the row, the sector's position and the free cell all precede AddLocation, so
  // giving nothing also changes nothing.
  if (!event || !event->IsEvent() || !cell) return {};
  Scene& location = AddLocation(state, kLeavingEventSceneTypeId, *cell);
  location.ActiveUntil = now + kLeavingEventActiveMs;
  MapSection& map = state.Map;
  if (!map.EventsGivenTimes) map.EventsGivenTimes.emplace();
  // The count starts at 1 for the first gift and rises by one with each further one; the creation
  // time below is overwritten with the latest.
  auto given = map.EventsGivenTimes->find(kLeavingEventSceneTypeId);
  map.EventsGivenTimes->Set(kLeavingEventSceneTypeId,
                            (given == map.EventsGivenTimes->end() ? 0 : given->second) + 1);
  if (!map.EventsCreationTimes) map.EventsCreationTimes.emplace();
  map.EventsCreationTimes->Set(kLeavingEventSceneTypeId, now);
  // These are members without the enclosing braces: MoveOutScene adds them, so that an empty
  // string still makes a valid empty object.
  return R"("e":[)" + json::ToJsonStr(location) + R"(],"s":{")" + std::to_string(location.Id) +
         R"(":)" + json::ToJsonStr(*cell) + "}";
}

CommandAnswer MoveOutScene(PlayerState& state, int64_t accountId, const RawJson& raw, int64_t now) {
  ReadRuleInput<MoveOutSceneInput>(raw);
  MapSection& map = state.Map;
  EnsureState(map.InScene.has_value(), "The user must be in scene.");
  Scene& scene = RequiredScene(state, map.InScene->SceneId);
  const bool sector = scene.Id == state.Scenes.Sector.Id;
  // The level limit holds for leaving the sector alone, and just while the setting is on. Other
  // scenes may be left at any level.
  if (sector && MapSettingsServed().YetAnotherNewRequirementsToLeaveSectorEnabled &&
      state.Hero.Level < MapSettingsServed().MoveOutSceneMinRequiredLevel) {
    throw RuleFault(kMapUnknownCode, "Cannot move out scene.");
  }
  // Stands ahead of the raid branch, so a dead hero cannot end a raid by this command either.
  if (state.Hero.BattleParameters.IsDead) throw RuleFault(kHeroIsDead, "The hero is dead.");

  if (IsPvpScene(state, scene.Id)) {
    // Leaving the raided camp ends the raid: the hero stands at its own sector on the map.
    state.Hero.WatchedBySceneObjects.reset();
    state.Hero.IsSneaking = false;
    FinishRaid(state, accountId, now);
    // A part of the reply cannot drop the camp's scene: the whole state follows.
    CommandAnswer answer{R"({"t":)" + std::to_string(now) + "}"};
    answer.fullNext = true;
    return answer;
  }
  state.Hero.WatchedBySceneObjects.reset();
  state.Hero.IsSneaking = false;
  state.Transports.MountedTransportId.reset();
  // The hero's object exists in a scene only while the hero is inside. MoveInScene adds a new one
  // on the next entry.
  if (SceneObject* player = scene.PlayerOf(accountId)) RemoveObject(scene, player->Id);
  // The location the hero stands at: a group's entrance, else the scene itself.
  int32_t exitId = scene.Id;
  // Inside a group the hero comes out at the entrance scene, whichever of the group's scenes it
  // left from. If no group has the id, the scene itself remains the exit.
  if (scene.GroupId) {
    for (const ScenesGroup& group : state.Scenes.PveGroups) {
      if (group.Id == *scene.GroupId) exitId = group.EntranceId;
    }
  }
  const OwnerId owner = PlayerState::OwnerOf(accountId);
  map.Reset();
  map.OutScene = OutSceneState{owner, exitId, std::nullopt};
  // Transports left in this scene are moved to the exit with the hero. PickTransport compares
  // their scene with OutScene, so one left at an inner scene could not be taken for the next
  // journey.
  for (Transport& transport : state.Transports.Transports) {
    if (transport.AtSceneState && transport.AtSceneState->SceneOwner == owner &&
        transport.AtSceneState->SceneId == scene.Id) {
      transport.AtSceneState = TransportAtScene{owner, exitId};
    }
  }
  return {"{" + (sector ? GiveLeavingEvent(state, now) : std::string()) + "}"};
}

struct LocationNoteRecord {
  int64_t Id = 0;
  int32_t SegmentId = 0;
  int64_t Revision = 1;
  std::string Name;
  std::optional<Cell> Pos;
  JSON_RECORD(LocationNoteRecord, JF(Id, "i"), JF(SegmentId, "g"), JF(Revision, "v"), JF(Name, "a"),
              JF(Pos, "m"));
};

// Used in both directions: the client sends the digests it last received for a block, and the
// server answers with the current ones when they differ.
struct TrackedBlock {
  int32_t Id = 0;
  int64_t MapHash = 0;
  int64_t MovingUsersHash = 0;
  JSON_RECORD(TrackedBlock, JF(Id, "i"), JF(MapHash, "m"), JF(MovingUsersHash, "u"));
};

struct TrackedBlocksRecord {
  std::vector<TrackedBlock> Blocks;
  JSON_RECORD(TrackedBlocksRecord, JF(Blocks, "b"));
};

// Notes are handed out by square blocks of 20 cells a side. Changing this changes the block ids,
// which the client computes for itself and sends in its request.
constexpr int32_t kBlockCells = 20;
constexpr int32_t kMapCells = 400;

// The world map's one location.
const std::vector<LocationNoteRecord>& TheLocations() {
  // Built on the first call and shared from then on. Cell (102, 96) lies in block column 5 and row
  // 4.
  static const std::vector<LocationNoteRecord> locations = [] {
    LocationNoteRecord location;
    location.Id = 9101;
    location.Name = "Old mill";
    location.Pos = Cell{102, 96};
    return std::vector<LocationNoteRecord>{location};
  }();
  return locations;
}

// The neighbour's journey as the map hands it out ("MovingUserNote"): its user id and the leg
// under way at `now`.
std::string MovingNoteJson(const Neighbour& neighbour, int64_t now) {
  // Joins two JSON objects by dropping the leading brace of the leg's own text, so the leg must
  // have at least one member. The neighbour must have a journey.
  return R"({"u":)" + std::to_string(neighbour.Note.Id) + "," +
         json::ToJsonStr(TravellerLegAt(*neighbour.Journey, now)).substr(1);
}

// Rounds down for negative cells too: -1 and -20 give block -1, and -21 gives -2. Plain division
// would put -1 into block 0 and make that block nearly twice as wide.
int32_t FloorBlock(int32_t cell) {
  return cell >= 0 ? cell / kBlockCells : -((-cell + kBlockCells - 1) / kBlockCells);
}

// Whether the traveller's route from `From` to `To` passes through the block.
bool Crosses(const NeighbourJourney& traveller, int32_t blockId) {
  // Samples the straight route at about every half cell: a distance of 5 gives 10 steps and 11
  // points, both ends included. At least one step is kept so that a route with equal ends does not
  // divide by zero. Time plays no part, so a traveller belongs to the same blocks throughout its
  // journey.
  const double steps = std::max(1.0, std::ceil(CellDistance(traveller.From, traveller.To) * 2));
  for (double step = 0; step <= steps; ++step) {
    const double t = step / steps;
    const Cell at{static_cast<int32_t>(
                      std::floor(traveller.From.X + t * (traveller.To.X - traveller.From.X))),
                  static_cast<int32_t>(
                      std::floor(traveller.From.Y + t * (traveller.To.Y - traveller.From.Y)))};
    if (BlockIdOf(at) == blockId) return true;
  }
  return false;
}

// A 64-bit FNV-1a digest of the notes' texts: it changes exactly when one of them does.
int64_t NotesHash(const std::vector<std::string>& texts) {
  // An empty list gives 0, which is also the default in TrackedBlock, so an empty block the client
  // has no digest for is not sent. The texts are hashed one after another, so their order matters
  // as well as their content. Unsigned arithmetic makes the overflow well defined.
  if (texts.empty()) return 0;
  uint64_t hash = 14695981039346656037ull;
  for (const std::string& text : texts) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  }
  return static_cast<int64_t>(hash);
}

}  // namespace

std::optional<Cell> MapSection::PositionOf(int32_t sceneId) const {
  auto found = ScenePositions.find(sceneId);
  if (found == ScenePositions.end()) return std::nullopt;
  return found->second.Position;
}

// Walks the positions and returns the first scene at the cell, so two scenes should not share one.
std::optional<int32_t> MapSection::SceneAt(const Cell& cell) const {
  for (const auto& [id, position] : ScenePositions) {
    if (position.Position == cell) return id;
  }
  return std::nullopt;
}

// Leaves the hero in no state at all. Callers set the new state right afterwards and copy what
// they need of the old one beforehand.
void MapSection::Reset() {
  InScene.reset();
  OutScene.reset();
  Moving.reset();
}

const PveTileRow* TiledMapRow::Tile(const Cell& cell) const {
  // The tiles form a pattern repeated in both directions. The remainder of a negative number is
  // negative in C++, so the size is added: with width 100 and origin 0, X of -1 gives column 99.
  // An empty size is ruled out first because it would be a division by zero.
  if (Size.X <= 0 || Size.Y <= 0) return nullptr;
  int32_t i = (cell.X + Origin.X) % Size.X;
  if (i < 0) i += Size.X;
  int32_t j = (cell.Y + Origin.Y) % Size.Y;
  if (j < 0) j += Size.Y;
  // Tiles are stored row by row: at width 100, column 3 of row 2 is index 203. A list shorter than
  // the size promises gives null instead of a read past its end.
  const size_t index =
      static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(Size.X);
  return index < Tiles.size() ? &Tiles[index] : nullptr;
}

int32_t BlockIdOf(const Cell& cell) {
  // The column goes in the upper 16 bits and the row in the lower: cell (102, 96) gives 5 and 4,
  // so the id is 327684. Unsigned values make the shift well defined for negative columns, and the
  // mask stops a negative row from overwriting the column's bits.
  const uint32_t bx = static_cast<uint32_t>(FloorBlock(cell.X));
  const uint32_t by = static_cast<uint32_t>(FloorBlock(cell.Y));
  return static_cast<int32_t>((bx << 16) | (by & 0xFFFFu));
}

// The traveller goes back and forth for ever, and its position follows from the clock alone, with
// nothing stored. At two and a half legs the leg number is 2, so it is on the outward way, having
// departed at the start of leg 2. Odd legs swap the ends. Within one leg the result is the same,
// which keeps the block digests steady between turns.
NeighbourJourney TravellerLegAt(const NeighbourJourney& route, int64_t now) {
  const int64_t leg =
      now >= 0 ? now / kTravellerLegMs : -((-now + kTravellerLegMs - 1) / kTravellerLegMs);
  NeighbourJourney under = route;
  if (leg % 2 != 0) {
    std::swap(under.From, under.To);
    std::swap(under.FromSceneTypeId, under.ToSceneTypeId);
  }
  under.Departure = leg * kTravellerLegMs;
  under.Arrival = under.Departure + kTravellerLegMs;
  return under;
}

// Accounts without a player or without a sector position are passed over, as they have no camp to
// draw on the map.
std::vector<NeighbourNote> PlayerCampNotes(const std::vector<Account>& accounts) {
  std::vector<NeighbourNote> camps;
  for (const Account& account : accounts) {
    if (!account.Player) continue;
    const PlayerState& player = *account.Player;
    std::optional<Cell> sector = player.Map.PositionOf(player.Scenes.Sector.Id);
    if (!sector) continue;
    NeighbourNote& camp = camps.emplace_back();
    camp.Id = account.Id;
    camp.SocialId = account.SocialId();
    camp.SectorPosition = sector;
    camp.MapState = player.Map.MapState;
    camp.Name = player.Hero.Name;
    camp.Level = player.Hero.Level;
  }
  return camps;
}

std::vector<Neighbour> WithAccountNotes(const std::vector<Neighbour>& neighbours,
                                        const std::vector<Account>& accounts) {
  // Works on a copy, so the world's own list is unchanged. Unlike PlayerCampNotes this keeps
  // players without a sector position, since these notes are also looked up by id. No journey is
  // set for them here.
  std::vector<Neighbour> noted = neighbours;
  for (const Account& account : accounts) {
    if (!account.Player) continue;
    const PlayerState& player = *account.Player;
    NeighbourNote& note = noted.emplace_back().Note;
    note.Id = account.Id;
    note.SocialId = account.SocialId();
    note.Revision = player.Revision;
    note.SectorPosition = player.Map.PositionOf(player.Scenes.Sector.Id);
    note.MapState = player.Map.MapState;
    note.Name = player.Hero.Name;
    note.Level = player.Hero.Level;
    if (player.Alliance) note.AllianceId = player.Alliance->AllianceId;
  }
  return noted;
}

// Sends just the blocks whose content differs from the digests the client reports. The two camp
// lists are joined without comparison, so a camp should be in one of them only.
std::string MapBlocksAnswer(const std::vector<Neighbour>& neighbours,
                            const std::vector<NeighbourNote>& playerCamps,
                            const std::string& request, int64_t now) {
  std::optional<TrackedBlocksRecord> tracked;
  try {
    // An empty request body is read as an empty object, which tracks no blocks. Other parse errors
    // become the map's own refusal.
    tracked = json::FromJsonStr<TrackedBlocksRecord>(request.empty() ? std::string("{}") : request);
  } catch (const std::exception& e) {
    throw RuleFault(kMapUnknownCode, std::string("Invalid input: ") + e.what());
  }
  std::vector<std::string> blocks;
  std::vector<std::string> camps;
  std::vector<std::string> locations;
  std::vector<std::string> travellers;
  std::vector<int64_t> travellersSent;
  for (const TrackedBlock& block : tracked ? tracked->Blocks : std::vector<TrackedBlock>{}) {
    std::vector<std::string> inBlock;
    std::vector<std::string> campsIn;
    std::vector<std::string> locationsIn;
    for (const Neighbour& neighbour : neighbours) {
      const NeighbourNote& camp = neighbour.Note;
      if (camp.SectorPosition && BlockIdOf(*camp.SectorPosition) == block.Id) {
        campsIn.push_back(json::ToJsonStr(camp));
      }
    }
    for (const NeighbourNote& camp : playerCamps) {
      if (camp.SectorPosition && BlockIdOf(*camp.SectorPosition) == block.Id) {
        campsIn.push_back(json::ToJsonStr(camp));
      }
    }
    for (const LocationNoteRecord& location : TheLocations()) {
      if (location.Pos && BlockIdOf(*location.Pos) == block.Id) {
        locationsIn.push_back(json::ToJsonStr(location));
      }
    }
    // Camps and locations share one digest, with camps first. The order has to stay fixed, because
    // a different order would change the digest with nothing new to show.
    inBlock = campsIn;
    inBlock.insert(inBlock.end(), locationsIn.begin(), locationsIn.end());
    std::vector<std::string> movingIn;
    std::vector<const Neighbour*> crossing;
    for (const Neighbour& traveller : neighbours) {
      if (traveller.Journey && Crosses(*traveller.Journey, block.Id)) {
        movingIn.push_back(MovingNoteJson(traveller, now));
        crossing.push_back(&traveller);
      }
    }
    const TrackedBlock hashed{block.Id, NotesHash(inBlock), NotesHash(movingIn)};
    // Both digests must match for the block to be left out. If either differs, the block's camps,
    // locations and travellers are all sent again in full.
    if (hashed.MapHash == block.MapHash && hashed.MovingUsersHash == block.MovingUsersHash) {
      continue;
    }
    blocks.push_back(json::ToJsonStr(hashed));
    camps.insert(camps.end(), campsIn.begin(), campsIn.end());
    locations.insert(locations.end(), locationsIn.begin(), locationsIn.end());
    // A route may cross several requested blocks. It counts in the digest of each, but its note
    // goes into the answer once.
    for (const Neighbour* traveller : crossing) {
      if (std::find(travellersSent.begin(), travellersSent.end(), traveller->Note.Id) !=
          travellersSent.end()) {
        continue;
      }
      travellersSent.push_back(traveller->Note.Id);
      travellers.push_back(MovingNoteJson(*traveller, now));
    }
  }
  // The items are already JSON. A text longer than the opening bracket means an item has been
  // written, so a comma is due.
  const auto list = [](const std::vector<std::string>& items) {
    std::string text = "[";
    for (const std::string& item : items) text += (text.size() > 1 ? "," : "") + item;
    return text + "]";
  };
  return R"({"b":)" + list(blocks) + R"(,"n":)" + list(camps) + R"(,"l":)" + list(locations) +
         R"(,"m":)" + list(travellers) + "}";
}

struct AllianceNotesRequest {
  std::optional<std::vector<int64_t>> AllianceIds;
  JSON_RECORD(AllianceNotesRequest, JF(AllianceIds, "i"));
};

namespace {

struct NotesRequest {
  std::optional<std::vector<int64_t>> UserIds;
  std::optional<std::vector<int64_t>> LocationIds;
  std::optional<std::vector<int64_t>> AllianceIds;
  JSON_RECORD(NotesRequest, JF(UserIds, "u"), JF(LocationIds, "l"), JF(AllianceIds, "a"));
};

struct UserNotesRequest {
  std::optional<std::vector<int64_t>> UserIds;
  std::optional<std::vector<std::string>> UserSocialIds;
  JSON_RECORD(UserNotesRequest, JF(UserIds, "u"), JF(UserSocialIds, "s"));
};

// The JSON list of the records `find` knows of the ids, once per record, in the order asked.
template <class Id, class Find>
std::string NotesList(const std::optional<std::vector<Id>>& ids, std::vector<int64_t>& sent,
                      Find find) {
  // Ids the finder does not know are left out without an error. The caller owns `sent`, and
  // passing the same list to a second call also removes repeats between the two.
  std::string list;
  for (const Id& id : ids ? *ids : std::vector<Id>{}) {
    std::optional<std::pair<int64_t, std::string>> found = find(id);
    if (!found || std::find(sent.begin(), sent.end(), found->first) != sent.end()) continue;
    sent.push_back(found->first);
    list += (list.empty() ? "" : ",") + found->second;
  }
  return "[" + list + "]";
}

// The finders of the notes lists: the record's id and JSON, or none.
auto CampById(const std::vector<Neighbour>& neighbours) {
  // The finder holds a reference to the list, so it may be used only while that list exists; here
  // it is consumed within the same statement.
  return [&neighbours](int64_t id) -> std::optional<std::pair<int64_t, std::string>> {
    const Neighbour* found = FindNeighbour(neighbours, id);
    if (!found) return std::nullopt;
    return std::pair{id, json::ToJsonStr(found->Note)};
  };
}

auto CampBySocialId(const std::vector<Neighbour>& neighbours) {
  return
      [&neighbours](const std::string& socialId) -> std::optional<std::pair<int64_t, std::string>> {
        for (const Neighbour& neighbour : neighbours) {
          if (neighbour.Note.SocialId == socialId) {
            // Returns the numeric id along with the note, so that NotesList recognizes a user
            // already sent by id.
            return std::pair{neighbour.Note.Id, json::ToJsonStr(neighbour.Note)};
          }
        }
        return std::nullopt;
      };
}

std::optional<std::pair<int64_t, std::string>> LocationById(int64_t id) {
  for (const LocationNoteRecord& location : TheLocations()) {
    if (location.Id == id) return std::pair{location.Id, json::ToJsonStr(location)};
  }
  return std::nullopt;
}

auto AllianceById(const std::vector<AllianceRecord>& alliances) {
  return [&alliances](int64_t id) -> std::optional<std::pair<int64_t, std::string>> {
    const AllianceRecord* found = FindAlliance(alliances, id);
    if (!found) return std::nullopt;
    return std::pair{id, AllianceNoteJson(*found)};
  };
}

}  // namespace

std::string AllianceNotesAnswer(const std::vector<AllianceRecord>& alliances,
                                const std::string& request) {
  const auto asked = ReadRuleInput<AllianceNotesRequest>(RawJson{request});
  std::vector<int64_t> sent;
  return R"({"a":)" + NotesList(asked.AllianceIds, sent, AllianceById(alliances)) + "}";
}

std::string NotesAnswer(const std::vector<Neighbour>& neighbours,
                        const std::vector<AllianceRecord>& alliances, const std::string& request) {
  const auto asked = ReadRuleInput<NotesRequest>(RawJson{request});
  // Each kind has its own list of sent ids, because a user, a location and an alliance may bear
  // the same number.
  std::vector<int64_t> users;
  std::vector<int64_t> locations;
  std::vector<int64_t> sentAlliances;
  return R"({"u":)" + NotesList(asked.UserIds, users, CampById(neighbours)) + R"(,"l":)" +
         NotesList(asked.LocationIds, locations, LocationById) + R"(,"a":)" +
         NotesList(asked.AllianceIds, sentAlliances, AllianceById(alliances)) + "}";
}

std::string UserNotesAnswer(const std::vector<Neighbour>& neighbours, const std::string& request) {
  const auto asked = ReadRuleInput<UserNotesRequest>(RawJson{request});
  // One list of sent ids for both lookups: a user asked for by id and by social id appears once,
  // among those found by id.
  std::vector<int64_t> sent;
  std::string byId = NotesList(asked.UserIds, sent, CampById(neighbours));
  std::string bySocialId = NotesList(asked.UserSocialIds, sent, CampBySocialId(neighbours));
  // Splices two lists into one: "[A]" loses its closing bracket, "[B]" its opening one, and a
  // comma joins them into "[A,B]". The comma is added only when both sides hold an item, so "[A]"
  // with "[]" stays "[A]".
  byId.pop_back();
  if (byId.size() > 1 && bySocialId.size() > 2) byId += ",";
  return R"({"z":)" + byId + bySocialId.substr(1) + "}";
}

std::optional<std::string> UserNoteJson(const std::vector<Neighbour>& neighbours, int64_t id) {
  const Neighbour* found = FindNeighbour(neighbours, id);
  return found ? std::optional<std::string>(json::ToJsonStr(found->Note)) : std::nullopt;
}

// Gives two members without braces, for the caller to place in a larger object. The player's own
// alliance is listed first, and alliances shared by several neighbours are reduced to one by
// NotesList.
std::string SignInNotesMembers(const std::vector<Neighbour>& neighbours,
                               const std::vector<AllianceRecord>& alliances,
                               std::optional<int64_t> playerAllianceId) {
  std::string users;
  std::vector<int64_t> allianceIds;
  if (playerAllianceId) allianceIds.push_back(*playerAllianceId);
  for (const Neighbour& neighbour : neighbours) {
    users += (users.empty() ? "" : ",") + json::ToJsonStr(neighbour.Note);
    if (neighbour.Note.AllianceId) allianceIds.push_back(*neighbour.Note.AllianceId);
  }
  std::vector<int64_t> sent;
  return R"("un":[)" + users + R"(],"an":)" +
         NotesList(std::optional(allianceIds), sent, AllianceById(alliances));
}

std::vector<std::pair<int64_t, int32_t>> WorldPlayerLevels(
    const std::vector<Neighbour>& neighbours) {
  std::vector<std::pair<int64_t, int32_t>> levels;
  levels.reserve(neighbours.size());
  for (const Neighbour& neighbour : neighbours) {
    levels.emplace_back(neighbour.Note.Id, neighbour.Note.Level);
  }
  return levels;
}

std::vector<std::string> CampNotesOf(const std::vector<Neighbour>& neighbours,
                                     const std::vector<int64_t>& userIds) {
  std::vector<std::string> notes;
  // The notes come in the order of the neighbours, not of the ids asked for, and an id given twice
  // still yields one note.
  for (const Neighbour& neighbour : neighbours) {
    if (std::find(userIds.begin(), userIds.end(), neighbour.Note.Id) != userIds.end()) {
      notes.push_back(json::ToJsonStr(neighbour.Note));
    }
  }
  return notes;
}

std::string MapSizeAnswer() {
  // The bounds are the last cell and not the count, so a map of 400 cells a side ends at 399.
  return R"({"m":{"x":0,"y":0,"v":)" + std::to_string(kMapCells - 1) + R"(,"u":)" +
         std::to_string(kMapCells - 1) + R"(},"s":{"x":0,"y":0,"v":0,"u":0}})";
}

const MapServerSettings& MapSettingsServed() {
  // A single instance with the default values, created on first use. Since it does not change,
  // traces are written and matched in the same form.
  static const MapServerSettings settings;
  return settings;
}

double CellDistance(const Cell& from, const Cell& to) {
  // Converted to double before subtracting, so cells far apart cannot overflow an integer. The
  // distance is a straight line: (0, 0) to (3, 4) is 5.
  const double dx = static_cast<double>(to.X) - from.X;
  const double dy = static_cast<double>(to.Y) - from.Y;
  return std::sqrt(dx * dx + dy * dy);
}

int64_t TravelMs(double cells, double secondsPerCell) {
  const double ms = std::round(cells * secondsPerCell * 1000.0);
  // Converting infinity or NaN to an integer is undefined, so such a result counts as no time at
  // all.
  return std::isfinite(ms) ? static_cast<int64_t>(ms) : 0;
}

bool IsMapCommand(std::string_view serverMethod) {
  // These names must match the ones ApplyMapCommand dispatches; a name added here alone would end
  // in its "Unknown method" refusal.
  return serverMethod == "MapManager.MoveToScene" || serverMethod == "MapManager.MoveFast" ||
         serverMethod == "MapManager.CancelMovement" || serverMethod == "MapManager.MoveInScene" ||
         serverMethod == "MapManager.MoveOutScene";
}

CommandAnswer ApplyMapCommand(PlayerState& state, int64_t accountId, std::string_view serverMethod,
                              const RawJson& input, int64_t now) {
  if (serverMethod == "MapManager.MoveToScene") return MoveToScene(state, accountId, input, now);
  if (serverMethod == "MapManager.MoveFast") return MoveFast(state, input, now);
  if (serverMethod == "MapManager.CancelMovement") return CancelMovement(state, now);
  if (serverMethod == "MapManager.MoveInScene") return MoveInScene(state, accountId, now);
  if (serverMethod == "MapManager.MoveOutScene") return MoveOutScene(state, accountId, input, now);
  throw RuleFault(kMapUnknownCode, "Unknown method " + std::string(serverMethod));
}

// The hero fills first, and the transports recover only in the time left after that. With 90 of
// 100 energy and 2 a minute, a span of 3 minutes gives the hero 96 and the transports nothing. A
// span of 10 minutes fills the hero in 5 and gives the transports the other 5. The same span must
// not be applied twice.
void RefillEnergy(PlayerState& state, int64_t from, int64_t to) {
  if (to <= from) return;
  const HeroLevelRow& level = LevelRowOf(state.Hero);
  double& energy = state.Map.Energy;
  int64_t fullFrom = from;  // when the hero's energy is full
  if (energy < level.MaxEnergy) {
    const double rate = level.EnergyRestorePerMinute;
    // A hero that is not full and does not recover never reaches the point where the transports
    // begin, so nothing changes.
    if (rate <= 0) return;
    const double minutesToFull = (level.MaxEnergy - energy) / rate;
    const double spanMinutes = static_cast<double>(to - from) / kMsPerMinute;
    if (minutesToFull > spanMinutes) {
      energy += spanMinutes * rate;
      return;
    }
    energy = level.MaxEnergy;
    // With 60 seconds to a unit, TravelMs turns minutes into milliseconds: 5 minutes give 300000.
    fullFrom = from + TravelMs(minutesToFull, 60);
  }
  const double fullMinutes = static_cast<double>(to - fullFrom) / kMsPerMinute;
  if (fullMinutes <= 0) return;
  // Transports recover whether active or not, each up to its type's maximum. Those without energy
  // of their own or without a type row are skipped.
  for (Transport& transport : state.Transports.Transports) {
    const TransportTypeRow* type = TypeOf(transport);
    if (!transport.EnergyInfo || !type || !type->EnergyInfo) continue;
    double& held = transport.EnergyInfo->Energy;
    held = std::min(type->EnergyInfo->MaxEnergy,
                    held + fullMinutes * type->EnergyInfo->RecoveryPerMinute);
  }
}

std::optional<int64_t> ArrivalTime(const PlayerState& state) {
  if (!state.Map.Moving) return std::nullopt;
  return state.Map.Moving->ArriveTime;
}

// The hero must be moving, and the time is not checked here: the caller compares it with
// ArrivalTime first. The journey is copied because Reset clears it.
void Arrive(PlayerState& state, int64_t accountId) {
  const MovingState journey = *state.Map.Moving;
  state.Map.Reset();
  state.Map.OutScene = OutSceneState{journey.ToSceneOwner, journey.ToSceneId, journey.PlayerPlace};
  if (journey.TransportId) {
    if (Transport* transport = state.Transports.Find(*journey.TransportId);
        transport && transport->MovingState) {
      transport->AtSceneState =
          TransportAtScene{transport->MovingState->ToSceneOwner, transport->MovingState->ToSceneId};
      transport->MovingState.reset();
    }
  }
  if (IsPvpScene(state, journey.ToSceneId)) {
    // A raider arriving at the camp enters it at once, as the client's arrival does.
    MoveInScene(state, accountId, journey.ArriveTime);
    // MoveInScene has just given the camp the active hour of an ordinary location, and this takes
    // it away again.
    state.Scenes.Pvp->ActiveUntil.reset();
  }
  // The scene id is looked up among this player's own scenes, so a departure from another owner's
  // scene must not reach the search.
  if (!(journey.FromSceneOwner == PlayerState::OwnerOf(accountId))) return;
  auto& pve = state.Scenes.PveScenes;
  auto departure = std::find_if(
      pve.begin(), pve.end(), [&](const Scene& scene) { return scene.Id == journey.FromSceneId; });
  // A location without ActiveUntil was not entered, so once the hero has gone elsewhere it leaves
  // the map. The position is removed first because its id is read through the iterator that the
  // erase makes invalid.
  if (departure != pve.end() && !departure->ActiveUntil) {
    state.Map.ScenePositions.Remove(departure->Id);
    pve.erase(departure);
  }
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::MapSection);
