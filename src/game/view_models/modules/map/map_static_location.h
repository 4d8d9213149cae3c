#pragma once

// The fixed PvE location of a world-map cell's tile, as the map's information blocks name it.

#include <memory>

#include "game/models/common/vec2_int_ref.h"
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

}  // namespace game
