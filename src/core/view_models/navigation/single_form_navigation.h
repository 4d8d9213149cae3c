#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace core {

// A window opened through the single-form service, which shows one form at a time.
template <class TNavigation>
class SingleFormNavigation : public WindowNavigation<TNavigation> {
 protected:
  // On the Forms layer.
  explicit SingleFormNavigation(std::string name)
      : SingleFormNavigation(std::move(name), LayerId::Forms) {}
  SingleFormNavigation(std::string name, LayerId layerId)
      : WindowNavigation<TNavigation>(std::move(name), layerId) {}

  std::shared_ptr<IWindowService> WindowService() const override {
    return _singleFormService.Get();
  }

 private:
  Dep<ISingleFormService> _singleFormService = PullRequired<ISingleFormService>();
};

}  // namespace core
