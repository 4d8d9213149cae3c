#pragma once

// The long-poll service of the gameplay model, as the transport sees it.

#include <cstdint>
#include <optional>

#include "base/event_handlers.h"
#include "core/models/network/failover.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/protocol/user_envelope.h"
#include "json/record.h"

namespace game {

// The long-poll request: the user envelope and the failover counters the transport adds. Its
// map, chat and alliance parts belong to the gameplay model.
struct AutoRefreshInput : UserRequestDto<> {
  std::optional<core::FailoverStatisticsDto> FailoverStatistics;

  JSON_RECORD_BASE(AutoRefreshInput, UserRequestDto<>, JF(FailoverStatistics, "failstats"));
};

class IAutoRefresh {
 public:
  virtual ~IAutoRefresh() = default;

  // False while a user command runs: no long poll starts and no long-poll reply is merged. True
  // after construction.
  virtual bool Allowed() const = 0;
  virtual void SetAllowed(bool value) = 0;

  // Raised on the user thread while a long-poll request is being built, with the model, the
  // request and the segment it goes to.
  base::MulticastEvent<IGameplayModel&, AutoRefreshInput&, int32_t> OnStarting;
};

}  // namespace game
