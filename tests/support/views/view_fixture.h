#pragma once

// A fixture for the view framework: the view-model test application (real queues, the test
// thread as main thread) under a fixed-step engine host whose update phase runs the view-model
// frame, so that a member set in one frame reaches its bindings at that frame's dispatch. It
// registers the view components and the test bindings, keeps a layer service with one "UI" layer
// whose root is `uiRoot` and captures the log and the engine console. The process-wide engine state
// is restored at the end, as EngineFixture does.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/console.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/view_models/view_model_test_app.h"
#include "support/views/fixed_layer_service.h"

namespace core::test {

class ViewFixture : public ViewModelTestApp {
 protected:
  ViewFixture();
  ~ViewFixture() override;
  void SetUp() override;
  // Ends the host (its objects' hooks) before the application stops.
  void TearDown() override;

  // One engine frame; its update phase runs the view-model frame.
  void RunFrame(float deltaTime = 1.0f / 30);
  // The console's messages that hold `text`.
  std::vector<std::string> ConsoleWith(const std::string& text) const;
  // Whether a log entry of that level holds `text`.
  bool Logged(logging::LoggingLevel level, const std::string& text) const {
    return logs.Contains(level, text);
  }

  std::shared_ptr<platform::engine::test::DrivenFrameClock> clock =
      std::make_shared<platform::engine::test::DrivenFrameClock>();
  std::optional<platform::engine::Host> host;
  std::shared_ptr<platform::engine::GameObject> uiRoot;  // the UI layer's root, on engine layer 5
  std::shared_ptr<FixedLayerService> layers = std::make_shared<FixedLayerService>();
  test_support::LogCapture logs;
  std::vector<std::string> console;  // the engine console's messages

 private:
  platform::engine::ComponentRegistry::Contents _registry =
      platform::engine::ComponentRegistry::Shared().Save();
  std::optional<ScopedService<ILayerService>> _layerSlot;
  std::optional<base::EventSubscription<platform::engine::ConsoleMessageType, const std::string&>>
      _consoleCapture;
};

}  // namespace core::test
