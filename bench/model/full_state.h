// A player's full state for the read-and-merge benchmark: every part of UserGameData present and
// every member of the records filled, lists and maps with many entries, so that the text the JSON
// library writes from it is a reply the reader reads whole, with nothing to skip.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "game/models/gameplay/user_game_data.h"

namespace bench {

// How many entries the generated lists and maps hold.
struct FullStateSize {
  int32_t ObjectsPerScene = 0;  // in each of the three fixed scenes and the PvE scenes
  int32_t PveScenes = 0;
  int32_t Entries = 0;  // in every other list and map of the parts
};

std::shared_ptr<game::UserGameData> GenerateFullState(const FullStateSize& size);

// Each part's presence (1 or 0) and the entries of its lists and maps, by part and member, in
// declaration order. Two states with equal counts hold the same shape.
using PartCounts = std::vector<std::pair<std::string_view, int64_t>>;
PartCounts CountParts(const game::UserGameData& data);

}  // namespace bench
