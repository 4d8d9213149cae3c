#pragma once

#include <memory>
#include <string>

#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/view_config.h"

namespace core {

// What the tooltip service is handed to show one tooltip.
class ITooltipRequest {
 public:
  virtual ~ITooltipRequest() = default;

  virtual const std::string& TemplateName() const = 0;
  virtual const std::shared_ptr<IViewConfig>& ViewConfig() const = 0;
  // The navigation that owns the request; alive while the request is held.
  virtual std::shared_ptr<INavigation> Navigation() const = 0;
};

}  // namespace core
