#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace core {

// A window opened through the form service, which stacks forms.
template <class TNavigation>
class FormNavigation : public WindowNavigation<TNavigation> {
 protected:
  // On the Forms layer.
  explicit FormNavigation(std::string name) : FormNavigation(std::move(name), LayerId::Forms) {}
  FormNavigation(std::string name, LayerId layerId)
      : WindowNavigation<TNavigation>(std::move(name), layerId) {}

  std::shared_ptr<IWindowService> WindowService() const override { return _formService.Get(); }

 private:
  Dep<IFormService> _formService = PullRequired<IFormService>();
};

}  // namespace core
