#pragma once

// Refreshes the player's ban records of the rooms the player is in ("GetBanInfo"). A room whose
// record was stored less than BanInfoTimeout ago is fresh and not asked about; when every room is
// fresh, or the player has no rooms, nothing is sent and the command succeeds from the cache. The
// answer's records are stored stamped with the current time; no event is queued.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/time_service.h"
#include "json/record.h"

namespace game {

struct ChatGetBanInfoIn {
  std::vector<RoomId> RoomInfos;  // the rooms asked about

  JSON_RECORD(ChatGetBanInfoIn, JF(RoomInfos, "r"));
};

struct ChatGetBanInfoOut {
  std::optional<base::Dictionary<int64_t, BanRoomInfo>> RoomsInfos;  // by room id

  JSON_RECORD(ChatGetBanInfoOut, JF(RoomsInfos, "r"));
};

class ChatGetBanInfoCmd final : public GameLogicCmd<ChatGetBanInfoIn, ChatGetBanInfoOut> {
 public:
  using In = ChatGetBanInfoIn;
  using Out = ChatGetBanInfoOut;

  // How long a stored record counts as fresh.
  static constexpr base::TimeSpan BanInfoTimeout{base::TimeSpan::TicksPerMinute};

  ChatGetBanInfoCmd();

 protected:
  // Under a read guard (or the one this thread holds): the player's rooms without the fresh ones.
  PrepareStatus Prepare() override;
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
