#pragma once

// Loads and unloads the engine's scenes for scene navigations, one record per scene name: the
// scenes loading, with the requests waiting for them, and the scenes loaded, with the requests
// holding them. Progress goes to the opener's callback every frame, ending with exactly 1; the
// waiting requests get their ids in arrival order when the scene is ready; a scene is unloaded
// with its last holder, and then every request of its record is closed. A single load first
// clears every record and has the resources unloader free unused resources. Main thread only.
//
// A load the engine cannot start ("Cannot load scene: {0}") or that ends with an invalid scene
// drops its record and closes its waiting requests, so none waits for ever; a request releases
// its hold once ("Trying unload scene with invalid request" for a second Close).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/navigation/scene_request.h"
#include "core/view_models/navigation/scene_service.h"
#include "core/views/component_service.h"
#include "core/views/services/resources_unloader.h"
#include "platform/engine/routines.h"
#include "platform/engine/scene_manager.h"

namespace core {

class SceneService final : public ComponentService, public ISceneService {
 public:
  // No request: ArgumentNullException "request"; no callback: "onProgress"; a request with an
  // id: ArgumentException "request already opened".
  void Open(std::shared_ptr<ISceneRequest> request, ProgressCallback onProgress) override;
  // No request: "request"; one without an id: ArgumentException "request not opened"; one that
  // does not hold its loaded scene: InvalidOperationException "Trying unload scene with invalid
  // request".
  void Close(std::shared_ptr<ISceneRequest> request) override;
  // Closes every request of every record and forgets them; nothing is unloaded.
  void ClearAllScenes() override;

 protected:
  void GetServices(Services& services) override;
  // Forgets the records without closing them: a request may hold this service.
  void OnDestroy() override;

 private:
  struct SceneState {
    std::string Name;
    std::vector<std::shared_ptr<ISceneRequest>> Requests;
    std::vector<std::shared_ptr<ISceneRequest>> Holders;  // those that have not released
    int32_t ReferenceCount() const { return static_cast<int32_t>(Holders.size()); }
  };
  struct SceneLoadingState {
    std::string Name;
    std::vector<std::shared_ptr<ISceneRequest>> Requests;
  };

  void Load(const std::shared_ptr<ISceneRequest>& request, platform::engine::LoadSceneMode mode,
            ProgressCallback onProgress);
  static platform::engine::Routine LoadRoutine(
      std::shared_ptr<SceneService> self, std::string name,
      std::shared_ptr<platform::engine::SceneLoadOperation> operation, ProgressCallback onProgress);
  void Loaded(const std::string& name);
  // Drops the loading record of `name` and closes its waiting requests.
  void DropLoading(const std::string& name);
  // `name` must outlive the erase of its record: never the record's own key.
  void Unload(const std::string& name);
  void GiveNextId(ISceneRequest& request) { request.Opened(_lastRequestId++); }
  std::shared_ptr<SceneService> Self() {
    return std::static_pointer_cast<SceneService>(shared_from_this());
  }

  std::map<std::string, SceneState, std::less<>> _loadedScenes;
  std::map<std::string, SceneLoadingState, std::less<>> _loadingScenes;
  int32_t _lastRequestId = 1;
  Dep<IResourcesUnloader> _resourcesUnloader;
};

}  // namespace core
