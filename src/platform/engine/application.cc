#include "platform/engine/application.h"

#include <mutex>
#include <utility>

#include "base/immortal.h"

namespace platform::engine {
namespace {

struct State {
  std::mutex mutex;
  std::string dataPath;
};

State& TheState() {
  static base::NoDestructor<State> state;
  return state.Get();
}

}  // namespace

std::string Application::DataPath() {
  auto& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.dataPath;
}

void Application::SetDataPath(std::string path) {
  auto& state = TheState();
  std::lock_guard lock(state.mutex);
  state.dataPath = std::move(path);
}

}  // namespace platform::engine
