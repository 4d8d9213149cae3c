/*
 * Keeps one process-wide record of application facts and settings behind a mutex, and passes quit
 * requests on to the host. Getters and setters hand a small lambda to Locked, which finds the
 * shared State and holds its mutex while the lambda runs. Settings are stored here without being
 * applied; code that wants an effect reads them back. Quit and the console line of OpenUrl work
 * outside the lock.
 */
#include "platform/engine/application.h"

#include <mutex>
#include <utility>

#include "base/immortal.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"

namespace platform::engine {
namespace {

// The mutex guards the fields below it. Their initial values are repeated in ResetForTesting, so a
// changed default must be changed there too.
struct State {
  std::mutex mutex;
  std::string dataPath;
  std::string version;
  std::string identifier;
  std::string persistentDataPath;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  int qualityLevel = 0;
  int internetReachability = 2;
  std::vector<std::string> openedUrls;
};

State& TheState() {
  static base::NoDestructor<State> state;
  return state.Get();
}

// The plain auto return type strips references, so a getter's string or list is copied before the
// guard releases the mutex. The mutex is not recursive: f must not call an Application method that
// locks.
template <class F>
auto Locked(F&& f) {
  auto& state = TheState();
  std::lock_guard lock(state.mutex);
  return f(state);
}

}  // namespace

std::string Application::DataPath() {
  return Locked([](State& s) { return s.dataPath; });
}

void Application::SetDataPath(std::string path) {
  Locked([&](State& s) { s.dataPath = std::move(path); });
}

std::string Application::Version() {
  return Locked([](State& s) { return s.version; });
}

void Application::SetVersion(std::string version) {
  Locked([&](State& s) { s.version = std::move(version); });
}

std::string Application::Identifier() {
  return Locked([](State& s) { return s.identifier; });
}

void Application::SetIdentifier(std::string identifier) {
  Locked([&](State& s) { s.identifier = std::move(identifier); });
}

std::string Application::PersistentDataPath() {
  return Locked([](State& s) { return s.persistentDataPath; });
}

void Application::SetPersistentDataPath(std::string path) {
  Locked([&](State& s) { s.persistentDataPath = std::move(path); });
}

int Application::TargetFrameRate() {
  return Locked([](State& s) { return s.targetFrameRate; });
}

void Application::SetTargetFrameRate(int frameRate) {
  Locked([&](State& s) { s.targetFrameRate = frameRate; });
}

int Application::VSyncCount() {
  return Locked([](State& s) { return s.vSyncCount; });
}

void Application::SetVSyncCount(int count) {
  Locked([&](State& s) { s.vSyncCount = count; });
}

int Application::QualityLevel() {
  return Locked([](State& s) { return s.qualityLevel; });
}

void Application::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  Locked([&](State& s) { s.qualityLevel = level; });
}

int Application::InternetReachability() {
  return Locked([](State& s) { return s.internetReachability; });
}

void Application::SetInternetReachability(int reachability) {
  Locked([&](State& s) { s.internetReachability = reachability; });
}

void Application::Quit() {
  if (auto* host = Host::Current()) host->RequestQuit();
}

// The console is written after the lock is released, so code reached from the log call can use
// Application without blocking on a mutex this thread already holds. A repeated address is
// recorded again, in call order.
void Application::OpenUrl(std::string_view url) {
  Locked([&](State& s) { s.openedUrls.emplace_back(url); });
  Console::Log("Application.OpenUrl: " + std::string(url));
}

std::vector<std::string> Application::OpenedUrls() {
  return Locked([](State& s) { return s.openedUrls; });
}

void Application::ResetForTesting() {
  Locked([](State& s) {
    s.dataPath.clear();
    s.version.clear();
    s.identifier.clear();
    s.persistentDataPath.clear();
    s.targetFrameRate = -1;
    s.vSyncCount = 1;
    s.qualityLevel = 0;
    s.internetReachability = 2;
    s.openedUrls.clear();
  });
}

}  // namespace platform::engine
