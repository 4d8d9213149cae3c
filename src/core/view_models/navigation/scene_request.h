#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/navigation/navigation.h"

namespace core {

// What the scene service is handed to load or unload one engine scene. The service calls Opened
// and Closed on the main thread.
class ISceneRequest {
 public:
  virtual ~ISceneRequest() = default;

  // Empty until the service has opened the scene.
  virtual std::optional<int32_t> Id() const = 0;
  virtual const std::string& Name() const = 0;
  // Load this scene alone, replacing all loaded scenes.
  virtual bool Single() const = 0;
  // Load again even when a scene of that name is loaded or loading.
  virtual bool Reload() const = 0;
  // The navigation that owns the request; alive while the request is held.
  virtual std::shared_ptr<INavigation> Navigation() const = 0;

  virtual void Opened(int32_t id) = 0;
  virtual void Closed() = 0;
};

}  // namespace core
