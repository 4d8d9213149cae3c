#pragma once

// The engine side of a form or popup, called by its window service in this order: Create() makes
// the view model and its data context; Open(navigation) activates the object, hands the
// navigation over and enables the data context (the view model's Ready binds the tree, once);
// Close() disables the data context and hides the window (CloseImpl); Destroy() unbinds. A window
// opens and closes many times between Create and Destroy and stays bound while closed.
//
// RequestClose() is how a window closes itself (a popup's closing animation ends): it asks the
// kept navigation, which makes the service call Close() on the main thread. It stands for the
// design's own Close(), which IWindow::Close() takes by name. Main thread only.

#include <memory>
#include <string>
#include <type_traits>

#include "base/exceptions.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window.h"
#include "core/view_models/view_model.h"
#include "core/views/data_context.h"
#include "core/views/view.h"
#include "core/views/view_contracts.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_text.h"

namespace core {

template <class TViewModel>
class Window : public platform::engine::Component,
               public IView,
               public ITypedView,
               public IWindow,
               public platform::engine::IScreenText {
  static_assert(std::is_base_of_v<IWindowViewModel, TViewModel>, "a window view model");

 public:
  IDataContext* DataContext() const override { return _dataContext.get(); }
  const ViewModelDescription* ViewModelType() const override {
    return StaticDescriptionOf<TViewModel>();
  }
  std::string ScreenTextLine() const override { return ViewScreenTextLine(*this); }

  void Create() override {
    if (_dataContext) _dataContext->Clear();
    _dataContext = core::DataContext<TViewModel>::Make(*this, std::make_shared<TViewModel>(), true);
  }
  void Open(std::shared_ptr<INavigation> navigation) override {
    Owner().SetActive(true);
    RequiredContext().TypedViewModel()->SetNavigation(navigation);
    RequiredContext().Enable();
    _navigation = std::move(navigation);
  }
  void Close() override {
    RequiredContext().Disable();
    CloseImpl();
  }
  void Destroy() override {
    if (_dataContext) _dataContext->Unbind();
  }

  // Asks the navigation of the current opening to close; without one, the navigation's
  // InvalidOperationException "Invalid state".
  void RequestClose() {
    if (!_navigation) throw base::InvalidOperationException("Invalid state");
    _navigation->Close();
  }

 protected:
  // Hides the window.
  virtual void CloseImpl() { Owner().SetActive(false); }
  void OnDestroy() override {
    if (_dataContext) _dataContext->Clear();
  }

  const std::shared_ptr<TViewModel>& ViewModel() const {
    static const std::shared_ptr<TViewModel> kNoViewModel;
    return _dataContext ? _dataContext->TypedViewModel() : kNoViewModel;
  }

 private:
  core::DataContext<TViewModel>& RequiredContext() {
    if (!_dataContext) throw base::InvalidOperationException("Context wasn't set.");
    return *_dataContext;
  }

  std::shared_ptr<core::DataContext<TViewModel>> _dataContext;
  std::shared_ptr<INavigation> _navigation;
};

}  // namespace core
