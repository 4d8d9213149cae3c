/*
 * Open either adds a request to the record that already exists for its scene name or starts an
 * engine load, which a coroutine follows until it calls Loaded. Loaded moves the waiting requests
 * from the loading map to the loaded map and gives them ids, and Close later takes holds away
 * until Unload runs. Records leave the maps before their requests are closed, so a handler that
 * calls back finds the maps already up to date.
 */
#include "core/views/services/scene_service.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace core {

namespace {

logging::ILog& SceneServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneService");
  return log;
}

// Callers pass a list that is already out of the maps, so a Closed handler that opens or closes
// scenes cannot change what is walked here.
void CloseSceneRequests(const std::vector<std::shared_ptr<ISceneRequest>>& requests) {
  for (const auto& request : requests) request->Closed();
}

}  // namespace

void SceneService::GetServices(Services& services) {
  ComponentService::GetServices(services);
  services.PullRequired(_resourcesUnloader);
}

void SceneService::OnDestroy() {
  _loadedScenes.clear();
  _loadingScenes.clear();
  ComponentService::OnDestroy();
}

void SceneService::Open(std::shared_ptr<ISceneRequest> request, ProgressCallback onProgress) {
  if (!request) throw base::ArgumentNullException("request");
  if (!onProgress) throw base::ArgumentNullException("onProgress");
  if (request->Id()) throw base::ArgumentException("request already opened", "request");
  const std::string& name = request->Name();
  // An additive reload of a scene held or loading joins it as a plain request would.
  const bool joins =
      !request->Reload() ||
      (!request->Single() && (_loadedScenes.contains(name) || _loadingScenes.contains(name)));
  // Joining is only possible when a record exists; a plain request for a name without one falls
  // through both lookups and starts a load below.
  if (joins) {
    if (request->Reload()) {
      SceneServiceLog().WarnFormat("Additive reload of {0} joins the scene already there", name);
    }
    if (auto loaded = _loadedScenes.find(name); loaded != _loadedScenes.end()) {
      // Requests keeps everyone to be closed when the scene goes, while Holders shrinks with each
      // Close, so a joiner goes into both. Its progress callback is not called, as nothing is left
      // to load.
      loaded->second.Requests.push_back(request);
      loaded->second.Holders.push_back(request);
      GiveNextId(*request);
      return;
    }
    if (auto loading = _loadingScenes.find(name); loading != _loadingScenes.end()) {
      // No id yet: Loaded gives it together with those of the other waiting requests.
      loading->second.Requests.push_back(request);
      return;
    }
  }
  if (!request->Single()) {
    Load(request, platform::engine::LoadSceneMode::Additive, std::move(onProgress));
    return;
  }
  ClearAllScenes();
  // The callback may run after the service is gone, so it holds a weak pointer and then does
  // nothing.
  std::weak_ptr<SceneService> weak = Self();
  _resourcesUnloader->Unload([weak, request, onProgress = std::move(onProgress)] {
    if (auto self = weak.lock()) {
      self->Load(request, platform::engine::LoadSceneMode::Single, onProgress);
    }
  });
}

void SceneService::Load(const std::shared_ptr<ISceneRequest>& request,
                        platform::engine::LoadSceneMode mode, ProgressCallback onProgress) {
  const std::string name = request->Name();
  auto operation = platform::engine::SceneManager::Current().LoadSceneAsync(name, mode);
  // The record is stored before the operation is checked, so a load that did not start is cleaned
  // up by DropLoading, which closes the request through this record.
  _loadingScenes.insert_or_assign(name, SceneLoadingState{name, {request}});
  if (!operation) {
    SceneServiceLog().ErrorFormat("Cannot load scene: {0}", name);
    DropLoading(name);
    return;
  }
  StartRoutine(LoadRoutine(Self(), name, std::move(operation), std::move(onProgress)));
}

// Static and with parameters by value: the coroutine frame outlives the call to Load, and its own
// shared pointer keeps the service alive until the routine ends.
platform::engine::Routine SceneService::LoadRoutine(
    std::shared_ptr<SceneService> self, std::string name,
    std::shared_ptr<platform::engine::SceneLoadOperation> operation, ProgressCallback onProgress) {
  while (!operation->IsDone()) {
    onProgress(operation->Progress());
    co_yield nullptr;
  }
  onProgress(1.0f);
  self->Loaded(name);
}

void SceneService::Loaded(const std::string& name) {
  const auto scene = platform::engine::SceneManager::Current().GetSceneByName(name);
  if (!scene.isValid) {
    SceneServiceLog().Error("Invalid scene was loaded");
    DropLoading(name);
    return;
  }
  const auto loading = _loadingScenes.find(name);
  // ClearAllScenes and OnDestroy empty the loading map without stopping the coroutine, so a
  // finished load may find no record here.
  if (loading == _loadingScenes.end()) {
    SceneServiceLog().Error("Scene was loaded but loadingState not found!");
    return;
  }
  auto requests = std::move(loading->second.Requests);
  _loadingScenes.erase(loading);
  // The same list fills Requests and Holders, so at first every request holds the scene. Ids come
  // last, when the record is in place: with the counter at 1, two waiting requests get 1 and 2.
  _loadedScenes.insert_or_assign(name, SceneState{name, requests, requests});
  for (const auto& request : requests) GiveNextId(*request);
}

void SceneService::DropLoading(const std::string& name) {
  const auto loading = _loadingScenes.find(name);
  if (loading == _loadingScenes.end()) return;
  const auto requests = std::move(loading->second.Requests);
  _loadingScenes.erase(loading);
  CloseSceneRequests(requests);
}

void SceneService::Close(std::shared_ptr<ISceneRequest> request) {
  if (!request) throw base::ArgumentNullException("request");
  if (!request->Id()) throw base::ArgumentException("request not opened", "request");
  const auto loaded = _loadedScenes.find(request->Name());
  // The record may be gone already, for example after ClearAllScenes, and then there is no hold to
  // release.
  if (loaded == _loadedScenes.end()) return;
  auto& holders = loaded->second.Holders;
  const auto holder = std::find_if(holders.begin(), holders.end(),
                                   [&](const auto& held) { return held->Id() == request->Id(); });
  if (holder == holders.end()) {
    throw base::InvalidOperationException("Trying unload scene with invalid request");
  }
  holders.erase(holder);
  // With two holders the first Close leaves a count of 1 and the scene stays; the second brings it
  // to 0 and unloads. The key is copied because Unload still uses the name after erasing the
  // record.
  if (loaded->second.ReferenceCount() == 0) Unload(std::string(loaded->first));
}

void SceneService::Unload(const std::string& name) {
  const auto loaded = _loadedScenes.find(name);
  if (loaded == _loadedScenes.end()) return;
  auto requests = std::move(loaded->second.Requests);
  _loadedScenes.erase(loaded);
  auto operation = platform::engine::SceneManager::Current().UnloadSceneAsync(name);
  if (!operation) {
    SceneServiceLog().WarnFormat("Cannot unload scene: {0}", name);
    return;
  }
  operation->SetCompleted([requests = std::move(requests)](platform::engine::AsyncOperation&) {
    CloseSceneRequests(requests);
  });
}

void SceneService::ClearAllScenes() {
  // Each map is swapped for an empty one before its requests are closed, so handlers cannot
  // disturb the loop.
  auto loaded = std::exchange(_loadedScenes, {});
  for (const auto& [name, state] : loaded) CloseSceneRequests(state.Requests);
  auto loading = std::exchange(_loadingScenes, {});
  for (const auto& [name, state] : loading) CloseSceneRequests(state.Requests);
}

}  // namespace core
