/*
 * Runs an engine host on a clock the test moves by hand and collects the console's messages. The
 * constructor starts capturing before it creates the host, and the destructor takes the host down
 * before it restores the shared engine state, so one test's layers, input or components do not
 * reach the next.
 */
#include "support/engine/engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/shader.h"
#include "platform/engine/text.h"

namespace platform::engine::test {

EngineFixture::EngineFixture() {
  _consoleCapture.emplace(Console::MessageLogged.SubscribeScoped(
      [this](ConsoleMessageType, const std::string& message) { console.push_back(message); }));
  HostOptions options;
  options.applicationVersion = "1.89";
  options.timing = HostOptions::Timing::FixedStep;
  host.emplace(std::move(options), clock);
}

// Destroys the host while a derived fixture's members still exist; the destructor's second reset
// then finds nothing left to do.
void EngineFixture::TearDown() { host.reset(); }

EngineFixture::~EngineFixture() {
  host.reset();
  MainThreadQueue::Shared().Drain();
  Resources::Clear();
  ComponentRegistry::Shared().Restore(std::move(_registry));
  LayerNames::ResetForTesting();
  SortingLayers::ResetForTesting();
  Screen::ResetForTesting();
  Input::ResetForTesting();
  Text::SetMeasurer(nullptr);
  Shader::ResetForTesting();
  Application::ResetForTesting();
  // Released last, so messages logged during the cleanup above are still captured.
  _consoleCapture.reset();
}

void EngineFixture::RunFrame(float deltaTime) {
  // The clock moves before the frame runs, so code reading it within the frame sees the new time:
  // a delta of 0.5 adds 500 ms.
  clock->now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<float>(deltaTime));
  host->RunFrame(deltaTime);
}

void EngineFixture::RunFrames(int count, float deltaTime) {
  for (int i = 0; i < count; ++i) RunFrame(deltaTime);
}

std::vector<std::string> EngineFixture::ConsoleWith(const std::string& text) const {
  std::vector<std::string> found;
  for (const auto& message : console) {
    if (message.find(text) != std::string::npos) found.push_back(message);
  }
  return found;
}

}  // namespace platform::engine::test
