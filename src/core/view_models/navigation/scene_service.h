#pragma once

#include <functional>
#include <memory>

#include "core/view_models/navigation/scene_request.h"

namespace core {

// The view side's scene loader. Main thread.
class ISceneService {
 public:
  // Load progress, 0 to 1.
  using ProgressCallback = std::function<void(float)>;

  virtual ~ISceneService() = default;

  // A request with an Id is ArgumentException "request already opened". Reports
  // progress through onProgress while loading and calls the request's Opened when loaded.
  virtual void Open(std::shared_ptr<ISceneRequest> request, ProgressCallback onProgress) = 0;
  // A request without an Id is ArgumentException "request not opened". Drops one
  // reference to the scene, unloading it at the last one, and calls Closed on its requests.
  virtual void Close(std::shared_ptr<ISceneRequest> request) = 0;
  virtual void ClearAllScenes() = 0;
};

}  // namespace core
