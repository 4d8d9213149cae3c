#pragma once

// The static-data section of the PvE locations (key "p"): the tiled world map of PvE tiles, a
// torus that wraps in both directions.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct SceneType;

// The fixed location on a tile.
struct StaticPveTile final {
  game::SceneTypeId SceneTypeId{};

  JSON_RECORD(StaticPveTile, JF(SceneTypeId, "i"));
};

// A marker: event locations may appear on the tile.
struct EventPveTile final {
  JSON_RECORD(EventPveTile);
};

struct PveTile final {
  std::shared_ptr<StaticPveTile> StaticTile;
  std::shared_ptr<EventPveTile> EventTile;

  bool IsStatic() const noexcept { return StaticTile != nullptr; }
  bool IsEvent() const noexcept { return EventTile != nullptr; }
  bool IsEmpty() const noexcept { return !IsStatic() && !IsEvent(); }

  JSON_RECORD(PveTile, JF(StaticTile, "s"), JF(EventTile, "v"));
};

struct PveSceneTiledMap final {
  std::shared_ptr<Vec2IntRef> Size;    // tiles across and down; both positive
  std::shared_ptr<Vec2IntRef> Origin;  // the tile of map cell (0, 0)
  // Row by row: column c of row r at c + r * Size.X.
  std::vector<std::shared_ptr<PveTile>> Tiles;

  // The tile of a map cell, the map repeating every Size.X cells across and Size.Y down.
  // InvalidOperationException for a missing or non-positive size; std::out_of_range for a tile
  // past the end of a short array.
  const std::shared_ptr<PveTile>& Tile(int32_t x, int32_t y) const;
  const std::shared_ptr<PveTile>& Tile(const Vec2IntRef& position) const {
    return Tile(position.X, position.Y);
  }
  const std::shared_ptr<PveTile>& Tile(Vec2Int position) const {
    return Tile(position.X(), position.Y());
  }

  // The nearest cell in spiral order from (x, y), (x, y) first, whose tile is static with one of
  // the targets, in the spiral's unwrapped coordinates. The walk ends once it has covered
  // max(Size.X, Size.Y) cells in every direction, which meets every tile: none when no tile
  // holds a target.
  std::optional<Vec2Int> GetNearest(int32_t x, int32_t y,
                                    const std::unordered_set<SceneTypeId>& targets) const;

  JSON_RECORD(PveSceneTiledMap, JF(Size, "Size"), JF(Origin, "Origin"), JF(Tiles, "Tiles"));
};

struct StaticPveSceneData final {
  std::shared_ptr<PveSceneTiledMap> TiledMap;

  // The scene type of the fixed location on the cell's tile, through the scene section; none
  // when the tile has no fixed location or the type no row. The tiled map's failures for a map
  // without a positive size or with too few tiles, and InvalidOperationException without a map.
  std::shared_ptr<const SceneType> GetStaticScene(const IStaticDataService& service,
                                                  const Vec2IntRef& position) const;
  std::shared_ptr<const SceneType> GetStaticScene(const IStaticDataService& service,
                                                  Vec2Int position) const;

  JSON_RECORD_DECL(StaticPveSceneData, JF(TiledMap, "m"));
};

}  // namespace game
