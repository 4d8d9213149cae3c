#pragma once

// Sends the player's answer to the rate-the-app prompt ("RateApp"); the server answers with the
// time it recorded, and the answer and that time go into the player's data. A failure records
// nothing.

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/app_rate/app_rate_id.h"
#include "json/record.h"

namespace game {

struct RateAppIn {
  AppRateId RateId = AppRateId::Later;

  JSON_RECORD(RateAppIn, JF(RateId, "r"));
};

struct RateAppOut {
  base::DateTime Time;

  JSON_RECORD(RateAppOut, JF(Time, "t"));
};

class RateAppCmd final : public GameLogicCmd<RateAppIn, RateAppOut> {
 public:
  using In = RateAppIn;
  using Out = RateAppOut;

  explicit RateAppCmd(AppRateId rate);

 protected:
  In OnStart() override { return _request; }
  // Under the gameplay model's edit guard: AppRate.Show(the sent answer, the server's time).
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
