#pragma once

// A GoogleTest fixture over a fixed-step engine host whose clock the test drives: RunFrame(dt)
// and RunFrames(n), the console's messages in `console`, and the process-wide engine state
// (resources, the component registry, layer and sorting-layer names, the screen, the input
// buttons, the global shader keywords and floats, the text measurer, application facts) restored
// at the end.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/console.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/host.h"

namespace platform::engine::test {

// A clock that moves only when told; sleeping moves it to the wake time.
class DrivenFrameClock final : public IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return now; }
  void SleepUntil(std::chrono::steady_clock::time_point time) override {
    if (time > now) now = time;
  }
  std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
};

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;
  // Ends the host before the test's own members go (their hooks may write into them).
  void TearDown() override;

  // One frame of `deltaTime` seconds; the clock moves by as much.
  void RunFrame(float deltaTime = 1.0f / 30);
  void RunFrames(int count, float deltaTime = 1.0f / 30);
  // The console's messages that hold `text`.
  std::vector<std::string> ConsoleWith(const std::string& text) const;

  std::shared_ptr<DrivenFrameClock> clock = std::make_shared<DrivenFrameClock>();
  std::vector<std::string> console;
  std::optional<Host> host;

 private:
  ComponentRegistry::Contents _registry = ComponentRegistry::Shared().Save();
  std::optional<base::EventSubscription<ConsoleMessageType, const std::string&>> _consoleCapture;
};

}  // namespace platform::engine::test
