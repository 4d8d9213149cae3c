#pragma once

// "Raids.RaidUser": the player sets off to raid another player's camp. The raid starts at once,
// before the reply (the own raid opened, the protection dropped, PvP on, the map waiting to be
// placed at the target); the reply brings the server's time of the raid, from which the PvP
// switch's timeout and the target's new protection count. A rejection takes the start back.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct RaidUserIn final {
  int64_t TargetUserId = 0;

  JSON_RECORD(RaidUserIn, JF(TargetUserId, "i"));
};

struct RaidUserOut final {
  std::optional<base::DateTime> Now;  // the server's time of the raid

  JSON_RECORD(RaidUserOut, JF(Now, "n"));
};

class RaidUserCmd final : public UserLogicCmd<RaidUserIn, RaidUserOut> {
 public:
  using In = RaidUserIn;
  using Out = RaidUserOut;

  explicit RaidUserCmd(int64_t targetUserId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the target's note cached, no own raid, no cooldown on the target, an attack left,
  // no PvP scene, out of scene on the map (154), the target not an alliance mate, its PvP on,
  // its thief's table, its level, and its protection over by the server-corrected clock.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The own raid at the normalized now and the map pending at the location it stands at; the
  // raid part's and the map's OnChanged are queued.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // PvP may be switched off DisableTimeout after the server's raid time; the target's note is
  // protected OfflineProtectionTime after it. A reply without its time applies nothing and asks
  // the next poll for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Only the target's protection: the whole state brought the rest.
  void EditOnFullUserRefresh(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  // The reply's time, or none (logged, the whole state asked for).
  std::optional<base::DateTime> ReplyTime(const Out& output);
  void ProtectTarget(IGameplayModel& model, int64_t targetId, base::DateTime now) const;

  In _input;
  EntityId _placeOwner;
  int32_t _placeSceneId = 0;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _statics = core::PullRequired<IStaticDataService>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
