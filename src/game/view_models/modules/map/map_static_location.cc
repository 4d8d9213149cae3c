/*
 * Answers what lies on a world-map cell, from the static tiled map and the player's own map. Both
 * tile lookups first check that the tiled map exists and has a positive size, and they return null
 * instead of failing. MapCellLookup::At joins the fixed location with the player's scene id.
 */
#include "game/view_models/modules/map/map_static_location.h"

#include <cstdint>
#include <stdexcept>

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

std::shared_ptr<const SceneType> StaticLocationAt(const IStaticDataService& statics,
                                                  const Vec2IntRef& position) {
  const auto data = statics.Data();
  if (!data || !data->PveScene || !data->PveScene->TiledMap) return nullptr;
  const auto& map = *data->PveScene->TiledMap;
  if (!map.Size || map.Size->X <= 0 || map.Size->Y <= 0) return nullptr;
  // The product is taken in 64 bits so that large sizes can't overflow. A 4 by 3 map with 11 tiles
  // is refused as a whole.
  if (static_cast<int64_t>(map.Size->X) * map.Size->Y > static_cast<int64_t>(map.Tiles.size())) {
    return nullptr;
  }
  return data->PveScene->GetStaticScene(statics, position);
}

std::shared_ptr<PveTile> PveTileAt(const IStaticDataService& statics, const Vec2IntRef& position) {
  const auto data = statics.Data();
  if (!data || !data->PveScene || !data->PveScene->TiledMap) return nullptr;
  const PveSceneTiledMap& tiles = *data->PveScene->TiledMap;
  if (!tiles.Size || tiles.Size->X <= 0 || tiles.Size->Y <= 0) return nullptr;
  // Unlike StaticLocationAt, a short tile list is accepted here, and only a cell past its end
  // gives null.
  try {
    return tiles.Tile(position);
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

MapCellLookup MapCellLookup::At(const IStaticDataService& statics,
                                const IGameplayModelReadonly& model, const Vec2IntRef* position) {
  MapCellLookup cell;
  cell.position = position;
  if (!position) return cell;
  cell.staticLocation = StaticLocationAt(statics, *position);
  if (const SpMapWrapperReadonly* map = model.User().Map()) cell.sceneId = map->SceneId(*position);
  return cell;
}

}  // namespace game
