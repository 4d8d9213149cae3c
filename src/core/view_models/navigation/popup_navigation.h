#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace core {

// A window opened through the popup service, which stacks popups.
template <class TNavigation>
class PopupNavigation : public WindowNavigation<TNavigation> {
 protected:
  // On the Popups layer.
  explicit PopupNavigation(std::string name) : PopupNavigation(std::move(name), LayerId::Popups) {}
  PopupNavigation(std::string name, LayerId layerId)
      : WindowNavigation<TNavigation>(std::move(name), layerId) {}

  std::shared_ptr<IWindowService> WindowService() const override { return _popupService.Get(); }

 private:
  Dep<IPopupService> _popupService = PullRequired<IPopupService>();
};

}  // namespace core
