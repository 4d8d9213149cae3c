/*
 * Keeps the blocks under the client's map view in step with the server. BuildAndTrack turns a
 * rectangle of cells into block ids and makes them the tracked set. From then on each long poll to
 * the user's segment sends those blocks with their last hashes, and Process merges the answer and
 * stores the new hashes for the next poll. _trackedBlocks (order) and _tracked (lookup) hold the
 * same ids, so they must change together.
 */
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"

#include <unordered_set>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/auto_refresh_hooks.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/map_block_utils.h"
#include "game/models/gameplay/modules/map/tracked_map_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/sign_in_credentials.h"

namespace game {
namespace {

// Built-in division truncates toward zero, which would put cells -1 and 1 into the same block 0.
// With divisor 10, -1 gives quotient 0 and remainder -1, so the result becomes -1, while -10
// divides exactly and stays -1. The divisor must not be zero.
int32_t TrackedFloorDiv(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

// The services are the application's: a model built without them (a
// stand-in) tracks nothing through the long poll, and the reads that need one fail with the
// service's absence.
TrackedMapWrapperReadonly::TrackedMapWrapperReadonly(IGameplayModel& model)
    : GameplayWrapper(model),
      _autoRefresh(ServiceHandle(), /*required=*/false),
      _serverSettings(ServiceHandle(), /*required=*/false),
      _time(ServiceHandle(), /*required=*/false) {}

TrackedMapWrapper::TrackedMapWrapper(IGameplayModel& model) : TrackedMapWrapperReadonly(model) {}

bool TrackedMapWrapperReadonly::IsMapSizeUpdateRequired() const {
  const std::shared_ptr<ITimeService> time = _time.Get();
  if (!time) throw base::InvalidOperationException("The tracked map has no time service.");
  // Before the first SetMapSize the stamp is the zero date, so a present-day clock gives true.
  return _lastMapSizeSetTime + MapSizeUpdatePeriod < time->UtcNow();
}

MapRect TrackedMapWrapperReadonly::ConvertRectToBlockRect(const MapRect& rect, int32_t blockSize) {
  return MapRect(ConvertPosToBlockPos(rect.X1, blockSize), ConvertPosToBlockPos(rect.Y1, blockSize),
                 ConvertPosToBlockPos(rect.X2, blockSize),
                 ConvertPosToBlockPos(rect.Y2, blockSize));
}

int32_t TrackedMapWrapperReadonly::ConvertPosToBlockPos(int32_t i, int32_t blockSize) {
  return TrackedFloorDiv(i, blockSize);
}

std::vector<Vec2Int> TrackedMapWrapperReadonly::GetBlocks(const MapRect& rect, int32_t blockSize) {
  const MapRect blocks = ConvertRectToBlockRect(rect, blockSize);
  std::vector<Vec2Int> cells;
  // The counters are 64-bit because a 32-bit one could not step past an upper bound of INT32_MAX.
  // With block size 10, the rectangle (-5, 0) to (12, 9) gives x from -1 to 1 and y 0, three
  // cells; an inverted rectangle gives none.
  for (int64_t x = blocks.X1; x <= blocks.X2; ++x) {
    for (int64_t y = blocks.Y1; y <= blocks.Y2; ++y) {
      cells.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
  }
  return cells;
}

void TrackedMapWrapper::Subscribe() {
  SubscribeAutoRefreshHooks(_autoRefresh.Get(), *this, _startingHandler, _succeedHandler);
}

void TrackedMapWrapper::ReleaseManaged() {
  // The handlers are removed before the base release, so that no poll calls into a wrapper already
  // released.
  ReleaseAutoRefreshHooks(_autoRefresh.Get(), _startingHandler, _succeedHandler);
  TrackedMapWrapperReadonly::ReleaseManaged();
}

std::optional<MapRefreshInput> TrackedMapWrapper::BuildAndTrack(const MapRect& rect) {
  // The inner call maps the rectangle to ids, the outer one maps the ids to copies of the stored
  // blocks.
  std::vector<MapTrackingBlock> list = GetTrackingBlocks(GetTrackingBlocks(rect));
  const std::shared_ptr<ServerSettingsService> settings = _serverSettings.Get();
  const auto limits = settings ? settings->Get<TrackedMapSettings>() : nullptr;
  if (!limits) {
    throw base::InvalidOperationException("The tracked map has no TrackedMapSettings.");
  }
  // The cast keeps the comparison signed. A count equal to the limit passes: with a limit of 20,
  // 20 blocks are accepted and 21 refused.
  if (static_cast<int64_t>(list.size()) > limits->TrackedBlocksLimitPerUser) {
    throw base::ArgumentException("rect too big");
  }
  // This tests for a subset, not for equality. With 1, 2 and 3 tracked, a view of 1 and 2 returns
  // nothing and leaves all three tracked; an empty list also counts as tracked.
  bool allTracked = true;
  for (const MapTrackingBlock& block : list) {
    if (!_tracked.contains(block.Id)) {
      allTracked = false;
      break;
    }
  }
  if (allTracked) return std::nullopt;
  // The new set replaces the old one instead of joining it: with 1 and 2 tracked, a list of 2 and
  // 3 leaves 2 and 3. The whole list is returned, block 2 included.
  _trackedBlocks.clear();
  _tracked.clear();
  for (const MapTrackingBlock& block : list) {
    if (_tracked.insert(block.Id).second) _trackedBlocks.push_back(block.Id);
  }
  MapRefreshInput input;
  input.TrackedBlocks = std::move(list);
  return input;
}

void TrackedMapWrapper::SetMapSize(std::shared_ptr<MapRect> size,
                                   std::shared_ptr<MapRect> missing) {
  _mapSizeRect = std::move(size);
  _missingRect = std::move(missing);
  const std::shared_ptr<ITimeService> time = _time.Get();
  if (!time) throw base::InvalidOperationException("The tracked map has no time service.");
  // This stamp makes IsMapSizeUpdateRequired return false for the next five minutes.
  _lastMapSizeSetTime = time->UtcNow();
  OnChanged.Enqueue();
}

// The stored blocks and their hashes stay, so a block tracked again later resumes from its last
// hashes. Until then the long poll carries no map part.
void TrackedMapWrapper::ClearTracked() {
  _trackedBlocks.clear();
  _tracked.clear();
}

std::vector<int32_t> TrackedMapWrapper::GetTrackingBlocks(const MapRect& rect) const {
  std::vector<int32_t> ids;
  for (const Vec2Int& cell : GetBlocks(rect, MapBlockUtils::SectorBlockSize)) {
    ids.push_back(MapBlockUtils::GetBlockId(cell));
  }
  return ids;
}

std::vector<MapTrackingBlock> TrackedMapWrapper::GetTrackingBlocks(
    const std::vector<int32_t>& ids) {
  std::vector<MapTrackingBlock> blocks;
  blocks.reserve(ids.size());
  for (const int32_t id : ids) {
    MapTrackingBlock block;
    if (!_blocks.TryGetValue(id, block)) {
      block = MapTrackingBlock(id, 0, 0);
      _blocks.Set(id, block);
    }
    blocks.push_back(block);
  }
  return blocks;
}

void TrackedMapWrapper::OnAutoRefreshStarting(IGameplayModel& /*model*/, AutoRefreshInput& input,
                                              int32_t segmentId) {
  if (_trackedBlocks.empty()) return;
  const std::shared_ptr<ServerSettingsService> settings = _serverSettings.Get();
  const auto credentials = settings ? settings->Get<SignInCredentials>() : nullptr;
  // Polls to other segments leave without a map part. A missing service or missing credentials end
  // the same way here, whereas BuildAndTrack throws when its settings are absent.
  if (!credentials || credentials->SegmentId != segmentId) return;
  MapRefreshInput refresh;
  // The hashes are looked up anew for each poll, so they include what the latest Process stored.
  refresh.TrackedBlocks = GetTrackingBlocks(_trackedBlocks);
  input.MapRefresh = std::move(refresh);
}

void TrackedMapWrapper::OnAutoRefreshSucceed(IGameplayModel& /*model*/, AutoRefreshInput& /*input*/,
                                             AutoRefreshOutput& output) {
  if (!output.MapRefresh) return;
  Process(*output.MapRefresh);
  // Process queues no event itself, so it is done here, once the merge is complete.
  OnChanged.Enqueue();
}

void TrackedMapWrapper::Process(const MapRefreshOutput& output) {
  IGameplayModel& model = Model();
  model.UserNotes().Update(output.UserNotes);
  model.LocationNotes().Update(output.LocationNotes);
  UpdateMovingUsers(output);
  // An answer without a block list still updates the user and location notes above.
  if (!output.Blocks) return;
  for (const MapTrackingBlock& block : *output.Blocks) _blocks.Set(block.Id, block);
}

void TrackedMapWrapper::UpdateMovingUsers(const MapRefreshOutput& output) {
  if (!output.Blocks || output.Blocks->empty()) return;
  IMovingUserNoteWrapper& journeys = Model().MovingUserNotes();
  std::vector<int32_t> blockIds;
  blockIds.reserve(output.Blocks->size());
  for (const MapTrackingBlock& block : *output.Blocks) blockIds.push_back(block.Id);
  // If journeys of users 7 and 9 are held in changed block 3 and the answer lists only 9, then 7
  // is removed and 9 updated. An answer with changed blocks but no journey list leaves this set
  // empty, so every journey held for those blocks is removed.
  std::unordered_set<int64_t> listed;
  if (output.MovingUserNotes) {
    for (const auto& note : *output.MovingUserNotes) {
      if (note) listed.insert(note->UserId);
    }
  }
  // The query's result is a dictionary of its own: removing from the cache leaves it whole.
  for (const auto& [userId, note] :
       journeys.GetByBlockIds(blockIds, MapBlockUtils::SectorBlockSize)) {
    if (!listed.contains(userId)) journeys.Remove(userId);
  }
  journeys.Update(output.MovingUserNotes);
}

}  // namespace game
