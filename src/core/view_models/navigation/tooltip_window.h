#pragma once

#include <memory>

#include "core/view_models/navigation/view_config.h"

namespace core {

// A tooltip window takes its placement before it is opened. Main thread.
class ITooltipWindow {
 public:
  virtual ~ITooltipWindow() = default;

  virtual void SetViewConfig(std::shared_ptr<IViewConfig> config) = 0;
};

}  // namespace core
