#pragma once

// The long-poll service of the gameplay model: one open long poll per game-server segment the
// model needs. Modules fill a request as it starts (OnStarting) and take its reply (OnSucceed) or
// failure (OnError). The user thread gives it a turn on every tick (TryStart), and the user
// command queue holds it off while a command runs (Allowed).

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "base/event_handlers.h"
#include "core/models/network/failover.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/map/map_tracking_block.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"
#include "json/record.h"

namespace game {

// The tracked map's part of a long poll: the blocks it follows, with the hashes last received.
struct MapRefreshInput final {
  std::vector<MapTrackingBlock> TrackedBlocks;

  JSON_RECORD(MapRefreshInput, JF(TrackedBlocks, "b"));
};

// The tracked map's part of a long-poll reply, also the answer to a blocks request: the blocks
// whose contents changed, with their new hashes, and the players' camps, the locations and the
// journeys in the tracked blocks. An absent list counts as empty.
struct MapRefreshOutput final {
  std::optional<std::vector<MapTrackingBlock>> Blocks;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;
  std::optional<std::vector<std::shared_ptr<LocationNote>>> LocationNotes;
  std::optional<std::vector<std::shared_ptr<MovingUserNote>>> MovingUserNotes;

  JSON_RECORD(MapRefreshOutput, JF(Blocks, "b"), JF(UserNotes, "n"), JF(LocationNotes, "l"),
              JF(MovingUserNotes, "m"));
};

// The long-poll request: the user envelope (filled for the player's segment by the player's
// model), the tracked map blocks, the failover counters, the chat rooms and the alliance.
struct AutoRefreshInput : UserRequestDto<> {
  std::optional<MapRefreshInput> MapRefresh;
  std::optional<core::FailoverStatisticsDto> FailoverStatistics;
  std::optional<ChatRefreshInput> ChatRefresh;
  std::optional<AllianceRequestDto<>> AllianceRefresh;

  JSON_RECORD_BASE(AutoRefreshInput, UserRequestDto<>, JF(MapRefresh, "map"),
                   JF(FailoverStatistics, "failstats"), JF(ChatRefresh, "chat"),
                   JF(AllianceRefresh, "alliance"));
};

// The long-poll reply: the user envelope and each module's news.
struct AutoRefreshOutput : UserResponseDto<> {
  std::optional<MapRefreshOutput> MapRefresh;
  std::optional<ChatRefreshOutput> ChatRefresh;
  std::optional<AllianceResponseDto<>> AllianceRefresh;

  JSON_RECORD_BASE(AutoRefreshOutput, UserResponseDto<>, JF(MapRefresh, "map"),
                   JF(ChatRefresh, "chat"), JF(AllianceRefresh, "alliance"));
};

class IAutoRefresh {
 public:
  virtual ~IAutoRefresh() = default;

  // False while a user command runs: no long poll starts and no long-poll reply is merged. True
  // after construction. Any thread.
  virtual bool Allowed() const = 0;
  virtual void SetAllowed(bool value) = 0;
  // Asks for the player's whole state with the next poll built. False after construction; set
  // when the held state can no longer be trusted, cleared when a full update is merged. Any
  // thread.
  virtual bool ForceRefreshRequired() const = 0;
  virtual void SetForceRefreshRequired(bool value) = 0;

  // Counted: the segment is polled from the first Enable to the matching last Disable.
  virtual void Enable(int32_t segmentId) = 0;
  virtual void Disable(int32_t segmentId) = 0;
  // The enabled segments, in the order they were first enabled.
  virtual std::shared_ptr<const std::vector<int32_t>> SegmentIds() const = 0;
  // The user thread's turn, under the tick's edit guard.
  virtual void TryStart() = 0;

  // Raised while a long-poll request is being built, with the model, the request and the segment
  // it goes to; then with its reply, or with its failure. Each under the model's edit guard.
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, int32_t> OnStarting;
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput&> OnSucceed;
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, const std::exception_ptr&> OnError;
};

}  // namespace game
