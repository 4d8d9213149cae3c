#pragma once

// The long poll's request and reply, as the modules fill and read them (the service itself is in
// auto_refresh_interfaces.h).

#include <memory>
#include <optional>
#include <vector>

#include "core/models/network/failover.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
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

}  // namespace game
