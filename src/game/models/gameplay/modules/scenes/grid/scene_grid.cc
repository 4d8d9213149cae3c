#include "game/models/gameplay/modules/scenes/grid/scene_grid.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/app/services.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SceneGridLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneGrid");
  return log;
}

// Tiles of the size, or the empty refusing tiles (with the error logged) for a size out of bounds.
std::shared_ptr<SceneGridTiles> NewTiles(int32_t width, int32_t height, const Scene* scene) {
  if (SceneGridTiles::IsValidSize(width, height)) {
    return std::make_shared<SceneGridTiles>(width, height);
  }
  if (scene) {
    SceneGridLog().ErrorFormat(
        "Scene {0} of {1} x {2} cells is out of the grid's bounds: every placement is refused.",
        scene->Id, width, height);
  } else {
    SceneGridLog().ErrorFormat(
        "A grid of {0} x {1} cells is out of bounds: every placement is refused.", width, height);
  }
  return std::make_shared<SceneGridTiles>();
}

// The side of the window over tiles of the size: 0 for the empty grid of a size out of bounds.
int32_t WindowSide(int32_t width, int32_t height, int32_t side) noexcept {
  return SceneGridTiles::IsValidSize(width, height) ? side : 0;
}

// Place for an object of the scene's records: an object whose tile cannot be computed is left
// off the grid, logged, and a full refresh asked for.
void PlaceRecordedObject(SceneGrid& grid, const Scene& scene, const SceneObject& sceneObject) {
  try {
    grid.Place(sceneObject);
  } catch (const std::exception& e) {
    SceneGridLog().ErrorFormat(
        "Object {0} ({1}) of scene {2} is left off the grid: {3}; a full refresh is required",
        sceneObject.Id, static_cast<int32_t>(sceneObject.TypeId), scene.Id, e.what());
    if (auto autoRefresh = core::Pull<IAutoRefresh>().Get()) {
      autoRefresh->SetForceRefreshRequired(true);
    }
  }
}

}  // namespace

SceneGrid::SceneGrid(int32_t width, int32_t height)
    : SceneGrid(NewTiles(width, height, nullptr), Vec2Int::Zero, WindowSide(width, height, width),
                WindowSide(width, height, height)) {}

SceneGrid::SceneGrid(std::shared_ptr<SceneGridTiles> tiles, Vec2Int position, int32_t width,
                     int32_t height)
    : SceneGridReadOnly(std::move(tiles), position, width, height) {}

SceneGrid::SceneGrid(const Scene& scene)
    : SceneGrid(NewTiles(scene.SizeX, scene.SizeY, &scene), Vec2Int::Zero,
                WindowSide(scene.SizeX, scene.SizeY, scene.SizeX),
                WindowSide(scene.SizeX, scene.SizeY, scene.SizeY)) {
  if (Tiles()->RefusesPlacement()) return;
  if (scene.SceneObjects) {
    for (const auto& [id, sceneObject] : *scene.SceneObjects) {
      if (sceneObject) PlaceRecordedObject(*this, scene, *sceneObject);
    }
  }
  // The border overwrites whatever the objects set; a negative offset closes nothing.
  SceneGridTiles& tiles = *Tiles();
  const int32_t rows = std::min(scene.ExitOffset, tiles.Height());
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t x = 0; x < tiles.Width(); ++x) {
      tiles.Set(x, i, SceneGridTile::Closed);
      tiles.Set(x, tiles.Height() - 1 - i, SceneGridTile::Closed);
    }
  }
  const int32_t columns = std::min(scene.ExitOffset, tiles.Width());
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t y = 0; y < tiles.Height(); ++y) {
      tiles.Set(j, y, SceneGridTile::Closed);
      tiles.Set(tiles.Width() - 1 - j, y, SceneGridTile::Closed);
    }
  }
}

void SceneGrid::SetTile(double x, double y, SceneGridTile tile) noexcept {
  SetTile(TruncateToInt32(x), TruncateToInt32(y), tile);
}

void SceneGrid::SetTile(const Vec2DoubleRef& position, SceneGridTile tile) noexcept {
  SetTile(position.X, position.Y, tile);
}

template <class TChange>
void SceneGrid::Mark(const SceneObject& sceneObject, TChange&& change) {
  if (sceneObject.IsMob() || sceneObject.IsPlayer() || !sceneObject.Place) return;
  const auto data = Data();
  const auto type = TypeOf(data.get(), sceneObject);
  if (!type) return;
  const SceneGridTile kind = SceneGridTileExtensions::TileFor(*type, sceneObject.Place->Angle);
  const SceneGridReadOnly covered = SubGrid(*type, *sceneObject.Place);
  SceneGridTiles& tiles = *Tiles();
  // Only the covered cells inside the tile array are written.
  const int64_t x0 = std::max<int64_t>(covered.Left(), 0);
  const int64_t y0 = std::max<int64_t>(covered.Top(), 0);
  const int64_t x1 = std::min<int64_t>(covered.Right(), tiles.Width());
  const int64_t y1 = std::min<int64_t>(covered.Bottom(), tiles.Height());
  for (int64_t x = x0; x < x1; ++x) {
    for (int64_t y = y0; y < y1; ++y) tiles.Set(x, y, change(tiles.Get(x, y), kind));
  }
}

void SceneGrid::Place(const SceneObject& sceneObject) {
  Mark(sceneObject, SceneGridTileExtensions::With);
}

void SceneGrid::Remove(const SceneObject& sceneObject) {
  try {
    Mark(sceneObject, SceneGridTileExtensions::Without);
  } catch (const core::LogicException&) {
    // Its tile cannot be computed, so it was never marked (Mark fails before its first write):
    // there is nothing to clear.
  }
}

}  // namespace game
