#pragma once

// The tracked part of the world map: the map blocks the client follows under the rectangle the
// map screen shows, every block's last hashes, and the map's size with the rectangle of missing
// cells. One instance lives in the composite model. It has no lock of its own: every operation
// runs under the model's edit guard (reads under its read guard).

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_tracking_block.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class IAutoRefresh;
class ServerSettingsService;
struct AutoRefreshInput;
struct AutoRefreshOutput;
struct MapRefreshInput;
struct MapRefreshOutput;

class TrackedMapWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // How long a received map size stays fresh.
  static inline const base::TimeSpan MapSizeUpdatePeriod = base::TimeSpan::FromMinutes(5);

  // After the map size or the blocks' contents changed. Subscribed through the read-only face,
  // hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"TrackedMapWrapper.OnChanged"};

  // The map's size and the rectangle of cells missing from it, as last received; null before.
  const std::shared_ptr<MapRect>& MapSize() const noexcept { return _mapSizeRect; }
  const std::shared_ptr<MapRect>& Missing() const noexcept { return _missingRect; }
  // The zero date until the first size arrives.
  base::DateTime LastMapSizeSetTime() const noexcept { return _lastMapSizeSetTime; }
  // Whether the size is older than MapSizeUpdatePeriod (strictly).
  bool IsMapSizeUpdateRequired() const;

  // Every block ever tracked, with its last hashes.
  const base::Dictionary<int32_t, MapTrackingBlock>& Blocks() const noexcept { return _blocks; }
  // The ids of the blocks tracked now, in the order they were tracked.
  const std::vector<int32_t>& TrackedBlocks() const noexcept { return _trackedBlocks; }

  // Floor division of each coordinate (or of one value) by the block size.
  static MapRect ConvertRectToBlockRect(const MapRect& rect, int32_t blockSize);
  static int32_t ConvertPosToBlockPos(int32_t i, int32_t blockSize);
  // Every block cell of the rectangle's block rectangle: x outer, y inner, both inclusive.
  static std::vector<Vec2Int> GetBlocks(const MapRect& rect, int32_t blockSize);

 protected:
  explicit TrackedMapWrapperReadonly(IGameplayModel& model);

  // Pulled by the constructor.
  core::Dep<IAutoRefresh> _autoRefresh;
  core::Dep<ServerSettingsService> _serverSettings;
  core::Dep<ITimeService> _time;
  base::DateTime _lastMapSizeSetTime;
  std::shared_ptr<MapRect> _mapSizeRect;
  std::shared_ptr<MapRect> _missingRect;
  base::Dictionary<int32_t, MapTrackingBlock> _blocks;
  std::vector<int32_t> _trackedBlocks;
  std::unordered_set<int32_t> _tracked;
};

class TrackedMapWrapper final : public TrackedMapWrapperReadonly {
 public:
  // Call Subscribe once the wrapper is owned by a shared_ptr.
  explicit TrackedMapWrapper(IGameplayModel& model);

  // Adds the two long-poll handlers; nothing without the long-poll service. Removed on release.
  void Subscribe();

  // Merges an answer: the players' camps and the locations into their notes, the journeys of the
  // changed blocks (UpdateMovingUsers), then each changed block's new hashes.
  void Process(const MapRefreshOutput& output);
  // When the answer names changed blocks: the journeys held for those blocks that the answer no
  // longer lists are removed, then the answer's journeys are stored.
  void UpdateMovingUsers(const MapRefreshOutput& output);

  // The blocks under the rectangle become the tracked ones and are returned for loading; none
  // when all of them are tracked already. ArgumentException "rect too big" for more blocks than
  // TrackedBlocksLimitPerUser (the tracked set kept, the new blocks already stored).
  std::optional<MapRefreshInput> BuildAndTrack(const MapRect& rect);
  // Stores both rectangles, stamps the time and queues OnChanged.
  void SetMapSize(std::shared_ptr<MapRect> size, std::shared_ptr<MapRect> missing);
  void ClearTracked();
  // The ids of GetBlocks(rect, SectorBlockSize), in that order.
  std::vector<int32_t> GetTrackingBlocks(const MapRect& rect) const;
  // The stored block of each id, in order; a block never seen is stored with zero hashes.
  std::vector<MapTrackingBlock> GetTrackingBlocks(const std::vector<int32_t>& ids);

  // The long poll to the user's own segment carries the tracked blocks with their last hashes.
  void OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId);
  // A long-poll answer with a map part is merged (Process) and OnChanged queued.
  void OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& input,
                            AutoRefreshOutput& output);

 protected:
  void ReleaseManaged() override;

 private:
  base::HandlerId _startingHandler = 0;
  base::HandlerId _succeedHandler = 0;
};

}  // namespace game
