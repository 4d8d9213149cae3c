#pragma once

// "Bank.TakeProgressivePrize": one step (day) of a purchased retention offer is taken; the
// server's answer carries the step's reward, which is claimed and announced.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct TakeProgressivePrizeIn final {
  int64_t OfferId = 0;
  int32_t Index = 0;

  JSON_RECORD(TakeProgressivePrizeIn, JF(OfferId, "i"), JF(Index, "d"));
};

struct TakeProgressivePrizeOut final {
  std::shared_ptr<UnitedPrize> Guaranteed;

  JSON_RECORD(TakeProgressivePrizeOut, JF(Guaranteed, "p"));
};

class TakeProgressivePrizeCmd final
    : public UserLogicCmd<TakeProgressivePrizeIn, TakeProgressivePrizeOut> {
 public:
  using In = TakeProgressivePrizeIn;
  using Out = TakeProgressivePrizeOut;

  TakeProgressivePrizeCmd(int64_t offerId, int32_t index);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // In order: the purchased offer (200), its progress (204), the step (0), the step available and
  // not taken (205).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The reward claimed without a report, the step taken, the offer dropped when every step is
  // taken, a ProgressivePrizeClaimedNotification queued and the storage's change queued. A step
  // a merge has already taken or removed gives nothing and asks for a full refresh.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
