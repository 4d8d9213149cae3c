/*
 * Builds the fixed set of neighbours a new world starts with and looks neighbours up by user id.
 * Three camps come from a shared helper, while the traveller and the two alliance leaders are
 * filled in by hand because they have no camp cell. The JSON definitions of several player
 * sections, declared in the header, also live here.
 */
#include "apps/local_server/social_records.h"

#include <tuple>

#include "json/record_define.h"

// ---- Raids ----

JSON_RECORD_DEFINE(local_server::RaidsSection);

namespace local_server {

// ---- Neighbours ----

namespace {

// The kind of scene a neighbour's journey aims at: the first PvE location type.
constexpr int32_t kJourneyTargetSceneTypeId = 1;
// The kind of scene a journey leaves from: a home sector.
constexpr int32_t kHomeSectorSceneTypeId = 700;

// Fills only what camps share; alliance, PvP and table flags keep their defaults for the caller to
// set. The social id derives from the id: 9001 gives "um9001".
Neighbour Camp(int64_t id, Cell cell, CampState state, const char* name, int32_t level,
               int32_t avatar) {
  Neighbour neighbour;
  NeighbourNote& note = neighbour.Note;
  note.Id = id;
  note.SocialId = "um" + std::to_string(id);
  note.SectorPosition = cell;
  note.MapState = static_cast<int32_t>(state);
  note.Name = name;
  note.Level = level;
  note.AvatarTypeId = avatar;
  return neighbour;
}

}  // namespace

std::vector<Neighbour> SeededNeighbours() {
  std::vector<Neighbour> neighbours;
  // The reference points into the vector, so finish with it before the next emplace_back, which
  // may reallocate.
  Neighbour& ash = neighbours.emplace_back(Camp(9001, {95, 100}, CampState::Active, "Ash", 3, 3));
  ash.Note.AllianceId = kNeighboursAllianceId;
  ash.Note.IsPvpEnabled = true;
  ash.Note.HasThiefsTable = true;
  Neighbour& birch =
      neighbours.emplace_back(Camp(9002, {110, 105}, CampState::Active, "Birch", 2, 1002));
  birch.Note.GenderId = 1;
  birch.Note.AllianceId = kNeighboursAllianceId;
  birch.Note.HasThiefsTable = true;
  Neighbour& cedar =
      neighbours.emplace_back(Camp(9003, {130, 130}, CampState::Inactive, "Cedar", 4, 5));
  cedar.Note.IsPvpEnabled = true;
  cedar.Note.HasThiefsTable = true;
  Neighbour traveller;
  traveller.Note.Id = 9004;
  traveller.Note.SocialId = "um9004";
  traveller.Note.MapState = static_cast<int32_t>(CampState::ActiveMoving);
  traveller.Note.Name = "Dune";
  traveller.Note.Level = 2;
  // Positional order matters: from, to, both scene types, departure, arrival. Swapping neighbours
  // of the same type still compiles.
  traveller.Journey = NeighbourJourney{Cell{90, 100},          Cell{115, 102},
                                       kHomeSectorSceneTypeId, kJourneyTargetSceneTypeId,
                                       1'800'000'000'000,      1'900'000'000'000};
  neighbours.push_back(std::move(traveller));
  // The leaders of the closed and the full alliance, who show no camp on the map.
  for (const auto& [id, name, level, alliance] :
       {std::tuple{kClosedAllianceLeaderId, "Elm", 6, kClosedAllianceId},
        std::tuple{kFullAllianceLeaderId, "Fir", 5, kFullAllianceId}}) {
    Neighbour leader;
    leader.Note.Id = id;
    leader.Note.SocialId = "um" + std::to_string(id);
    leader.Note.Name = name;
    leader.Note.Level = level;
    leader.Note.AvatarTypeId = 2;
    leader.Note.AllianceId = alliance;
    neighbours.push_back(std::move(leader));
  }
  return neighbours;
}

// Linear scan returning the first match. The pointer aims into the caller's vector and dangles
// once that vector reallocates or is destroyed.
const Neighbour* FindNeighbour(const std::vector<Neighbour>& neighbours, int64_t id) {
  for (const Neighbour& neighbour : neighbours) {
    if (neighbour.Note.Id == id) return &neighbour;
  }
  return nullptr;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::PlayerAllianceSection);

JSON_RECORD_DEFINE(local_server::PlayerChatSection);

JSON_RECORD_DEFINE(local_server::PlayerRatingsSection);
