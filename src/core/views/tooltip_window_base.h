#pragma once

// The engine side of a tooltip, called by the tooltip service: Create() as a window's;
// SetViewConfig(config) takes the configuration of the next tooltip; Open(navigation) activates
// the object, hands the navigation over and enables the data context (the navigation is not
// kept); Close() disables the data context and hides the object; Destroy() unbinds.
// Main thread only.

#include <memory>
#include <string>
#include <type_traits>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/tooltip_window.h"
#include "core/view_models/navigation/view_config.h"
#include "core/view_models/navigation/window.h"
#include "core/views/data_context.h"
#include "core/views/view.h"
#include "core/views/view_contracts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_text.h"

namespace core {

template <class TViewModel, class TViewConfig>
class TooltipWindowBase : public platform::engine::Component,
                          public IView,
                          public ITypedView,
                          public IWindow,
                          public ITooltipWindow,
                          public platform::engine::IScreenText {
  static_assert(std::is_base_of_v<IWindowViewModel, TViewModel>, "a window view model");
  static_assert(std::is_base_of_v<IViewConfig, TViewConfig>, "a view configuration");

 public:
  IDataContext* DataContext() const override { return _dataContext.get(); }
  const ViewModelDescription* ViewModelType() const override {
    return StaticDescriptionOf<TViewModel>();
  }
  std::string ScreenTextLine() const override { return ViewScreenTextLine(*this); }

  // None stays none; another configuration type is InvalidCastException, Config unchanged.
  void SetViewConfig(std::shared_ptr<IViewConfig> viewConfig) override {
    if (!viewConfig) {
      Config = nullptr;
      return;
    }
    auto typed = std::dynamic_pointer_cast<TViewConfig>(viewConfig);
    if (!typed) throw base::InvalidCastException();
    Config = std::move(typed);
  }
  void Create() override {
    if (_dataContext) _dataContext->Clear();
    _dataContext = core::DataContext<TViewModel>::Make(*this, std::make_shared<TViewModel>(), true);
  }
  void Open(std::shared_ptr<INavigation> navigation) override {
    Owner().SetActive(true);
    RequiredContext().TypedViewModel()->SetNavigation(std::move(navigation));
    RequiredContext().Enable();
  }
  void Close() override {
    RequiredContext().Disable();
    Owner().SetActive(false);
  }
  void Destroy() override {
    if (_dataContext) _dataContext->Unbind();
  }

 protected:
  void OnDestroy() override {
    if (_dataContext) _dataContext->Clear();
  }

  std::shared_ptr<TViewConfig> Config;

 private:
  core::DataContext<TViewModel>& RequiredContext() {
    if (!_dataContext) throw base::InvalidOperationException("Context wasn't set.");
    return *_dataContext;
  }

  std::shared_ptr<core::DataContext<TViewModel>> _dataContext;
};

}  // namespace core
