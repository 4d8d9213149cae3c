#pragma once

// The player's world-map section as the local server keeps it ("md"), the served map tables
// (the static section "m") and the rules over them: where the hero stands, journeys with their
// times and energy, the leaving rules and the traces.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// A world-map cell.
struct Cell {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
  JSON_RECORD(Cell, JF(X, "x"), JF(Y, "y"));
};

// How a scene's cell became known: given by the server, or where a location was added.
enum class PositionKind : int32_t { Normal = 0, Virtual = 1 };

struct ScenePosition {
  Cell Position;
  int32_t Kind = static_cast<int32_t>(PositionKind::Normal);
  JSON_RECORD(ScenePosition, JF(Position, "p"), JF(Kind, "k"));
};

// One past move: by scenes (the owners and ids) or by cells (`From` and `To`).
struct MapTrace {
  std::optional<OwnerId> FromSceneOwner;
  int32_t FromSceneId = 0;
  std::optional<OwnerId> ToSceneOwner;
  int32_t ToSceneId = 0;
  std::optional<Cell> From;
  std::optional<Cell> To;
  JSON_RECORD(MapTrace, JF(FromSceneOwner, "f"), JF(FromSceneId, "r"), JF(ToSceneOwner, "t"),
              JF(ToSceneId, "o"), JF(From, "fr"), JF(To, "to"));
};

// The player's map position while it stands in a scene.
struct InSceneState {
  OwnerId SceneOwner;
  int32_t SceneId = 0;
  int64_t FromTime = 0;
  JSON_RECORD(InSceneState, JF(SceneOwner, "o"), JF(SceneId, "s"), JF(FromTime, "i"));
};

// Standing on the map at a location.
struct OutSceneState {
  OwnerId SceneOwner;
  int32_t SceneId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(OutSceneState, JF(SceneOwner, "o"), JF(SceneId, "s"), JF(PlayerPlace, "m"));
};

// A journey between two locations.
struct MovingState {
  OwnerId FromSceneOwner;
  int32_t FromSceneId = 0;
  OwnerId ToSceneOwner;
  int32_t ToSceneId = 0;
  int64_t DepartureTime = 0;
  int64_t ArriveTime = 0;
  bool IsMovingFast = false;
  std::optional<Place> PlayerPlace;
  std::optional<int32_t> TransportId;
  std::optional<Place> TransportPlace;
  JSON_RECORD(MovingState, JF(FromSceneOwner, "f"), JF(FromSceneId, "h"), JF(ToSceneOwner, "t"),
              JF(ToSceneId, "x"), JF(DepartureTime, "d"), JF(ArriveTime, "a"),
              JF(IsMovingFast, "k"), JF(PlayerPlace, "m"), JF(TransportId, "p"),
              JF(TransportPlace, "tp"));
};

// Waiting to be placed into a scene; only the server clears it.
struct PendingState {
  OwnerId SceneOwner;
  int32_t SceneId = 0;
  JSON_RECORD(PendingState, JF(SceneOwner, "o"), JF(SceneId, "s"));
};

enum class CampState : int32_t { Active = 0, ActiveMoving = 1, Removing = 2, Inactive = 3 };

struct MapSection {
  int32_t MapState = static_cast<int32_t>(CampState::Active);
  base::Dictionary<int32_t, ScenePosition> ScenePositions;  // by the player's scene id
  double Energy = 0;
  std::optional<std::vector<MapTrace>> Traces;  // oldest first
  // At most one of the three is set.
  std::optional<InSceneState> InScene;
  std::optional<OutSceneState> OutScene;
  std::optional<MovingState> Moving;
  std::optional<PendingState> Pending;
  std::optional<base::Dictionary<int32_t, int32_t>> EventsGivenTimes;
  std::optional<base::Dictionary<int32_t, int64_t>> EventsCreationTimes;

  // The cell of the player's scene `sceneId`; none when the map does not know it.
  std::optional<Cell> PositionOf(int32_t sceneId) const;
  // The first of the player's scenes at `cell`, in the positions' order.
  std::optional<int32_t> SceneAt(const Cell& cell) const;
  // Clears the in-scene, out-of-scene and travelling states (never the pending one).
  void Reset();
  JSON_RECORD_DECL(MapSection, JF(MapState, "m"), JF(ScenePositions, "s"), JF(Energy, "e"),
                   JF(Traces, "t"), JF(InScene, "ss"), JF(OutScene, "so"), JF(Moving, "sm"),
                   JF(Pending, "sp"), JF(EventsGivenTimes, "gt"), JF(EventsCreationTimes, "gd"));
};

struct DistanceRuleRow {
  double ToEnergyCost = 0;
  int32_t ErrorCode = 0;
  std::vector<int32_t> SceneObjects;  // types the sector must hold, or a higher level of each
  JSON_RECORD(DistanceRuleRow, JF(ToEnergyCost, "d"), JF(ErrorCode, "e"), JF(SceneObjects, "s"));
};

struct MapSectionRows {
  double WalkMapSecondsCostPerCell = 0;
  double RunMapSecondsCostPerCell = 0;
  double RunMapEnergyCostPerCell = 0;
  PriceRow EnergyRestoreCost;
  PriceRow MovementCancelCost;
  int64_t MinTimeLeftThatAllowsCancelTicks = 0;
  std::vector<DistanceRuleRow> DistanceRequirements;  // searched in list order
  int32_t RequiredBuildingToLeaveSector = 0;
  JSON_RECORD(MapSectionRows, JF(WalkMapSecondsCostPerCell, "c"), JF(RunMapSecondsCostPerCell, "r"),
              JF(RunMapEnergyCostPerCell, "e"), JF(EnergyRestoreCost, "l"),
              JF(MovementCancelCost, "m"), JF(MinTimeLeftThatAllowsCancelTicks, "s"),
              JF(DistanceRequirements, "j"), JF(RequiredBuildingToLeaveSector, "q"));
};

// The map's server settings as the local server hands them out (game settings "m" and "t").
struct MapServerSettings {
  int32_t MoveOutSceneMinRequiredLevel = 1;
  int32_t MaxTracesCount = 10;
  bool YetAnotherNewRequirementsToLeaveSectorEnabled = true;
  bool NewRequirementsToLeaveSectorEnabled = false;
  bool NewTracesPositionsEnabled = true;
  int32_t TrackedBlocksLimitPerUser = 64;
};
const MapServerSettings& MapSettingsServed();

// One tile of the world's repeating PvE map: a static location type, an event tile, or empty.
struct StaticTileRow {
  int32_t SceneTypeId = 0;
  JSON_RECORD(StaticTileRow, JF(SceneTypeId, "i"));
};

struct PveTileRow {
  std::optional<StaticTileRow> Static;
  std::optional<EmptyPart> Event;
  JSON_RECORD(PveTileRow, JF(Static, "s"), JF(Event, "v"));
};

struct TiledMapRow {
  Cell Size;
  Cell Origin;                    // the tile index of cell (0, 0)
  std::vector<PveTileRow> Tiles;  // row by row

  // The tile of `cell`; none when the table is shorter than its size.
  const PveTileRow* Tile(const Cell& cell) const;
  JSON_RECORD(TiledMapRow, JF(Size, "Size"), JF(Origin, "Origin"), JF(Tiles, "Tiles"));
};

struct PveSectionRows {
  TiledMapRow TiledMap;
  JSON_RECORD(PveSectionRows, JF(TiledMap, "m"));
};

// The Euclidean distance of two cells, in cells.
double CellDistance(const Cell& from, const Cell& to);
// Milliseconds of `cells` cells at `secondsPerCell`, halves away from zero.
int64_t TravelMs(double cells, double secondsPerCell);

struct PlayerState;
struct CommandAnswer;
struct Scene;
struct Neighbour;
struct NeighbourNote;
struct NeighbourJourney;
struct Account;
struct AllianceRecord;

// Adds a PvE location of `sceneTypeId` at `cell` under the player's next scene and container ids.
Scene& AddLocation(PlayerState& state, int32_t sceneTypeId, const Cell& cell);
// The event tile nearest `from` that holds none of the player's scenes; none when every one does.
std::optional<Cell> NearestFreeEventCell(const PlayerState& state, const Cell& from);

// The world map's players, as the game servers hand them out: the neighbours' camps and journeys,
// the camps of the world's accounts (`playerCamps`, the asking player's own among them) and the
// map's locations, by the map blocks (squares of 20 × 20 cells) a client tracks. "GetMapBlocks"
// and the long poll's "map" part: for each tracked block whose hashes differ from the ones the
// client sent, the block with its new hashes and the notes in it; `request` is the part's JSON
// ({"b": [{"i": id, "m": hash, "u": hash}, ...]}). A traveller's journey is its leg under way at
// `now` (TravellerLegAt).
std::string MapBlocksAnswer(const std::vector<Neighbour>& neighbours,
                            const std::vector<NeighbourNote>& playerCamps,
                            const std::string& request, int64_t now);
// The public camp record of each account of the world whose player has a sector on the map: its
// name, level, sector cell and map state, in the accounts' order.
std::vector<NeighbourNote> PlayerCampNotes(const std::vector<Account>& accounts);
// How long one leg of a traveller's shuttle lasts.
inline constexpr int64_t kTravellerLegMs = 10 * 60 * 1000;
// The leg of the traveller's shuttle between the route's two cells under way at `now`: legs of
// kTravellerLegMs from the Unix epoch on, from `From` to `To` in the even ones and back in the
// odd ones, each with its own departure and arrival.
NeighbourJourney TravellerLegAt(const NeighbourJourney& route, int64_t now);
// The neighbours with a record of each of the world's players beside them (its name, level, camp
// and alliance, its revision the player's), as the notes queries answer them.
std::vector<Neighbour> WithAccountNotes(const std::vector<Neighbour>& neighbours,
                                        const std::vector<Account>& accounts);
// "GetMapSize": the map's rectangle, 400 × 400 cells, and an empty missing rectangle.
std::string MapSizeAnswer();
// "GetAllianceNotes": the public record of each asked alliance of the world, once each, in the
// order asked; ids of no known alliance are left out.
std::string AllianceNotesAnswer(const std::vector<AllianceRecord>& alliances,
                                const std::string& request);
// "Notes.GetNotes": the records of the asked neighbours ("u"), locations ("l") and alliances
// ("a"), each list in the order asked, once per id; unknown ids are left out.
std::string NotesAnswer(const std::vector<Neighbour>& neighbours,
                        const std::vector<AllianceRecord>& alliances, const std::string& request);
// "GetUserNotes": the records of the neighbours asked by user id ("u") and then by account id
// ("s"), under "z", once per player; unknown ids are left out.
std::string UserNotesAnswer(const std::vector<Neighbour>& neighbours, const std::string& request);
// The record of the neighbour `id` as JSON; none for a player the world has no record of.
std::optional<std::string> UserNoteJson(const std::vector<Neighbour>& neighbours, int64_t id);
// The sign-in reply's notes members, without braces: "un", every neighbour's record, and "an",
// the records of the alliances they and the player (of `playerAllianceId`) belong to, once each.
std::string SignInNotesMembers(const std::vector<Neighbour>& neighbours,
                               const std::vector<AllianceRecord>& alliances,
                               std::optional<int64_t> playerAllianceId);
// The ids and levels of the neighbours, in the world's order.
std::vector<std::pair<int64_t, int32_t>> WorldPlayerLevels(
    const std::vector<Neighbour>& neighbours);
// The public records ("UserNote") of the neighbours among `userIds`, as JSON texts in the
// neighbours' order.
std::vector<std::string> CampNotesOf(const std::vector<Neighbour>& neighbours,
                                     const std::vector<int64_t>& userIds);
// The id of the block holding `cell`: the block coordinates floored, (bx << 16) | (by & 0xFFFF).
int32_t BlockIdOf(const Cell& cell);

bool IsMapCommand(std::string_view serverMethod);
// Applies "MapManager.MoveToScene", "MoveFast", "CancelMovement", "MoveInScene" or
// "MoveOutScene" with its input at `now`; a refusal is a RuleFault.
CommandAnswer ApplyMapCommand(PlayerState& state, int64_t accountId, std::string_view serverMethod,
                              const RawJson& input, int64_t now);

// The pool's energy with time from `from` to `to` (milliseconds): the hero's refills at its
// level's rate up to its maximum; the transports' only over the part of the span that began with
// the hero's full.
void RefillEnergy(PlayerState& state, int64_t from, int64_t to);
// The time the journey under way arrives; none without one.
std::optional<int64_t> ArrivalTime(const PlayerState& state);
// The journey ends at its destination: the hero stands there with the journey's place, its
// transport with it; a PvE departure without an end of its own is removed.
void Arrive(PlayerState& state, int64_t accountId);

}  // namespace local_server
