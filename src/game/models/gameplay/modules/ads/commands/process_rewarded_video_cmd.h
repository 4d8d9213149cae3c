#pragma once

// "Ads.ProcessRewardedVideoUntrusted": sent once the platform's ad service reports a rewarded
// video as watched. The request names what the video was for; nothing changes before the reply,
// which carries the grant: it is applied, the kind's watch time recorded and the next session
// chest's reminder planned.

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "json/record.h"

namespace game {

struct ProcessRewardedVideoIn final {
  AdsRequest Request;

  JSON_RECORD(ProcessRewardedVideoIn, JF(Request, "x"));
};

struct ProcessRewardedVideoOut final {
  AdsResponse Response;

  JSON_RECORD(ProcessRewardedVideoOut, JF(Response, "x"));
};

class ProcessRewardedVideoUntrustedCmd final
    : public UserLogicCmd<ProcessRewardedVideoIn, ProcessRewardedVideoOut> {
 public:
  using In = ProcessRewardedVideoIn;
  using Out = ProcessRewardedVideoOut;

  explicit ProcessRewardedVideoUntrustedCmd(const AdsRequest& request);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // EnsureCanWatch at the normalization time.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Watch, then the session chest's reminder: at the next midnight of the normalization time
  // when today's session chests are all given, else after the static session chest period.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
