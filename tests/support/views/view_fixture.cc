/*
 * Brings the engine host up around the view-model application and takes both down in a fixed
 * order. The constructor prepares what needs no running application: console capture, host,
 * component registrations and the layer slot. SetUp then adds the scene objects, and RunFrame
 * drives everything: clock, host, driver component, Frame().
 */
#include "support/views/view_fixture.h"

#include <chrono>
#include <functional>
#include <utility>

#include "core/views/view_components.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "support/views/test_bindings.h"

namespace core::test {

namespace {

// Runs the view-model frame in the engine's update phase.
class ViewModelFrameDriver final : public platform::engine::Component {
 public:
  explicit ViewModelFrameDriver(std::function<void()> frame) : _frame(std::move(frame)) {}

 protected:
  void OnUpdate() override { _frame(); }

 private:
  std::function<void()> _frame;
};

}  // namespace

ViewFixture::ViewFixture() {
  _consoleCapture.emplace(platform::engine::Console::MessageLogged.SubscribeScoped(
      [this](platform::engine::ConsoleMessageType, const std::string& message) {
        console.push_back(message);
      }));
  platform::engine::HostOptions options;
  options.applicationVersion = "1.89";
  options.timing = platform::engine::HostOptions::Timing::FixedStep;
  host.emplace(std::move(options), clock);
  RegisterViewComponents(platform::engine::ComponentRegistry::Shared());
  RegisterTestBindings(platform::engine::ComponentRegistry::Shared());
  _layerSlot.emplace(layers);
}

void ViewFixture::SetUp() {
  ViewModelTestApp::SetUp();
  // Added after the base SetUp, because the driver calls Frame() on the application in each
  // update.
  host->CreateObject("ViewFrame")->AddComponent<ViewModelFrameDriver>([this] { Frame(); });
  uiRoot = host->CreateObject("UI");
  uiRoot->SetLayer(5);
  layers->AddLayer(2, uiRoot);
}

void ViewFixture::TearDown() {
  uiRoot.reset();
  host.reset();
  ViewModelTestApp::TearDown();
}

ViewFixture::~ViewFixture() {
  // Empty already after a TearDown, where this reset does nothing.
  host.reset();
  _layerSlot.reset();
  // Leftover work runs while the test components are still registered and the console is still
  // captured.
  platform::engine::MainThreadQueue::Shared().Drain();
  platform::engine::Resources::Clear();
  // The saved contents come from a member initialiser, which ran before the constructor body
  // registered anything, so this drops those registrations.
  platform::engine::ComponentRegistry::Shared().Restore(std::move(_registry));
  platform::engine::Screen::ResetForTesting();
  platform::engine::Input::ResetForTesting();
  platform::engine::LayerNames::ResetForTesting();
  _consoleCapture.reset();
}

std::vector<std::string> ViewFixture::ConsoleWith(const std::string& text) const {
  std::vector<std::string> found;
  for (const auto& message : console) {
    if (message.find(text) != std::string::npos) found.push_back(message);
  }
  return found;
}

void ViewFixture::RunFrame(float deltaTime) {
  // The clock moves before the frame runs, so the frame sees the new time; the default step adds
  // about 33.3 ms.
  clock->now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<float>(deltaTime));
  host->RunFrame(deltaTime);
}

}  // namespace core::test
