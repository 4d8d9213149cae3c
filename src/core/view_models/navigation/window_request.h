#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/navigation/navigation.h"

namespace core {

// What a window service is handed to open one window: the window's name and layer, and the two
// calls by which the service reports back. The service calls Opened and Closed on the main
// thread; IsCancelled may be read on any thread.
class IWindowRequest {
 public:
  virtual ~IWindowRequest() = default;

  // Empty until the service has opened the window.
  virtual std::optional<int32_t> Id() const = 0;
  virtual const std::string& Name() const = 0;
  // The navigation that owns the request; alive while the request is held.
  virtual std::shared_ptr<INavigation> Navigation() const = 0;
  virtual int32_t LayerId() const = 0;
  // True once the navigation was closed while its window was still opening.
  virtual bool IsCancelled() const = 0;

  virtual void Opened(int32_t id) = 0;
  virtual void Closed() = 0;
};

}  // namespace core
