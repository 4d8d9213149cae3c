#pragma once

#include <string_view>

#include "core/app/service.h"
#include "platform/engine/profiler.h"

namespace game {

// Start does nothing; Stop ends the engine profiler's registration of the calling thread. Any
// thread.
class Profiler final : public core::Service, public platform::engine::IProfiler {
 public:
  Profiler() = default;
  void Start(std::string_view name, std::string_view threadName) override;
  void Stop() override;
};

}  // namespace game
