#pragma once

#include <memory>

#include "core/view_models/navigation/navigation.h"

namespace core {

// What a window component offers to its window service. Main thread.
class IWindow {
 public:
  virtual ~IWindow() = default;

  virtual void Create() = 0;
  virtual void Open(std::shared_ptr<INavigation> navigation) = 0;
  virtual void Close() = 0;
  virtual void Destroy() = 0;
};

}  // namespace core
