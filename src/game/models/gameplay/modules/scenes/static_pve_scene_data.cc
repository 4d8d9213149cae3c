/*
 * Finds which fixed location lies on a cell of the repeating PvE map. GetStaticScene takes the map
 * through MapOf and the tile through Tile, then turns the tile's scene type id into its row with
 * StaticSceneOf. GetNearest walks outward through the same Tile, so both wrap coordinates alike.
 */
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"

#include <algorithm>

#include "base/exceptions.h"
#include "game/models/common/spiral.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticPveSceneData);

namespace game {
namespace {

// The remainder with the dividend's sign, made non-negative; in 64 bits so that no sum wraps.
int64_t Wrap(int64_t value, int64_t size) {
  // With size 5, -1 leaves the remainder -1 and becomes 4, while 7 gives 2.
  int64_t index = value % size;
  if (index < 0) index += size;
  return index;
}

const PveSceneTiledMap& MapOf(const StaticPveSceneData& data) {
  if (!data.TiledMap) throw base::InvalidOperationException("The PvE section has no tiled map.");
  return *data.TiledMap;
}

// The scene type of a static tile; none for another tile.
std::shared_ptr<const SceneType> StaticSceneOf(const std::shared_ptr<PveTile>& tile,
                                               const IStaticDataService& service) {
  if (!tile || !tile->StaticTile) return nullptr;
  return AsType(tile->StaticTile->SceneTypeId, service);
}

}  // namespace

const std::shared_ptr<PveTile>& PveSceneTiledMap::Tile(int32_t x, int32_t y) const {
  if (!Size || Size->X <= 0 || Size->Y <= 0) {
    throw base::InvalidOperationException("The PvE tiled map has no positive size.");
  }
  const int64_t originX = Origin ? Origin->X : 0;
  const int64_t originY = Origin ? Origin->Y : 0;
  // With size 4 by 3 and origin (1, 0), cell (-2, 4) gives i = Wrap(-1, 4) = 3 and j = Wrap(4, 3)
  // = 1, so the index is 3 + 1 * 4 = 7.
  const int64_t i = Wrap(x + originX, Size->X);
  const int64_t j = Wrap(y + originY, Size->Y);
  return Tiles.at(static_cast<size_t>(i + j * Size->X));
}

std::optional<Vec2Int> PveSceneTiledMap::GetNearest(
    int32_t x, int32_t y, const std::unordered_set<SceneTypeId>& targets) const {
  // Size is read for the reach before the first Tile call, so the check inside Tile would come too
  // late.
  if (!Size || Size->X <= 0 || Size->Y <= 0) {
    throw base::InvalidOperationException("The PvE tiled map has no positive size.");
  }
  const int64_t reach = std::max(Size->X, Size->Y);
  // A 3 by 2 map has reach 3, so the walk visits at most 7 * 7 = 49 cells.
  const int64_t cells = (2 * reach + 1) * (2 * reach + 1);
  Spiral spiral(x, y);
  for (int64_t step = 0; step < cells; ++step) {
    const auto& tile = Tile(spiral.X(), spiral.Y());
    if (tile && tile->StaticTile && targets.contains(tile->StaticTile->SceneTypeId)) {
      return Vec2Int(spiral.X(), spiral.Y());
    }
    spiral.Go(1);
  }
  return std::nullopt;
}

std::shared_ptr<const SceneType> StaticPveSceneData::GetStaticScene(
    const IStaticDataService& service, const Vec2IntRef& position) const {
  return StaticSceneOf(MapOf(*this).Tile(position), service);
}

std::shared_ptr<const SceneType> StaticPveSceneData::GetStaticScene(
    const IStaticDataService& service, Vec2Int position) const {
  return StaticSceneOf(MapOf(*this).Tile(position), service);
}

}  // namespace game
