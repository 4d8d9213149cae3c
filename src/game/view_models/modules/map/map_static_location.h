#pragma once

// The fixed PvE location of a world-map cell's tile, as the map's information blocks name it, and
// what those blocks read of a cell.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct PveTile;

// The scene type of the tile's fixed location; none when the tile has none, its type has no row
// or the static data holds no whole tiled map.
std::shared_ptr<const SceneType> StaticLocationAt(const IStaticDataService& statics,
                                                  const Vec2IntRef& position);

// The tile of the PvE tiled map at the cell; none when the static data holds no tiled map of a
// positive size or the tile lies past the end of a short tile list.
std::shared_ptr<PveTile> PveTileAt(const IStaticDataService& statics, const Vec2IntRef& position);

// What the location and scene blocks read of one map cell, looked up once for both: the tile's
// fixed location and the first of the player's scenes there (the map's SceneId). Read under the
// guard it was made under; `position` is the caller's.
struct MapCellLookup {
  const Vec2IntRef* position = nullptr;
  std::shared_ptr<const SceneType> staticLocation;
  std::optional<int32_t> sceneId;

  // Nothing but the null cell without a position.
  static MapCellLookup At(const IStaticDataService& statics, const IGameplayModelReadonly& model,
                          const Vec2IntRef* position);
};

}  // namespace game
