#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/auto_refresh.h"
#include "logging/log_manager.h"

namespace game {

// One long poll of a segment: no retries, aborted by the transport after 45 s. The request's
// FullRefreshRequired is the service's flag when the poll was built; `starting` fills the rest
// while the request is built.
class AutoRefreshCmd final : public GameLogicCmd<AutoRefreshInput, AutoRefreshOutput> {
 public:
  static constexpr int32_t AbortTimeoutMs = 45000;

  AutoRefreshCmd(int32_t segmentId, bool forceRefreshRequired,
                 std::function<void(AutoRefreshInput&)> starting)
      : _forceRefreshRequired(forceRefreshRequired), _starting(std::move(starting)) {
    SetServerMethod("AutoRefresh");
    SetTimeout(AbortTimeoutMs);
    SetFailover(false);
    SetSegment(segmentId);
  }

 protected:
  AutoRefreshInput OnStart() override {
    static logging::ILog& log = logging::LogManager::GetLogger("AutoRefreshCmd");
    log.Debug("AutoRefresh: Started");
    AutoRefreshInput input;
    input.FullRefreshRequired = _forceRefreshRequired;
    if (_starting) _starting(input);
    return input;
  }
  OkStatus OnOk(const AutoRefreshOutput& /*output*/) override { return OkStatus::Default; }

 private:
  const bool _forceRefreshRequired;
  const std::function<void(AutoRefreshInput&)> _starting;
};

}  // namespace game
