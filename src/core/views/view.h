#pragma once

// Views: engine components that own a view model for a piece of screen.
//   View<>            the item view that list bindings fill from outside (SetViewModel, Enable,
//                     Disable, Reset);
//   View<TViewModel>  makes its own view model at its first enabling and keeps it for life; binds
//                     at the ready signal after each enabling, unbinds at each disabling.
// (View<> stands for the design's plain View, beside View<TViewModel>.) Main thread only.

#include <memory>
#include <string>

#include "base/type_name.h"
#include "core/view_models/view_model.h"
#include "core/views/data_context.h"
#include "core/views/view_contracts.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_text.h"

namespace core {

// The dump's line of a view or window: its object's name and its type.
std::string ViewScreenTextLine(const platform::engine::Component& view);

template <class TViewModel = void>
class View : public platform::engine::Component,
             public IView,
             public ITypedView,
             public platform::engine::IScreenText {
 public:
  IDataContext* DataContext() const override { return _dataContext.get(); }
  const ViewModelDescription* ViewModelType() const override {
    return StaticDescriptionOf<TViewModel>();
  }
  std::string ScreenTextLine() const override { return ViewScreenTextLine(*this); }

 protected:
  void OnEnable() override {
    if (!_dataContext) {
      _dataContext =
          core::DataContext<TViewModel>::Make(*this, std::make_shared<TViewModel>(), true);
    }
    _dataContext->Enable();
  }
  void OnDisable() override {
    if (!_dataContext) return;
    _dataContext->Disable();
    _dataContext->Unbind();
  }
  void OnDestroy() override {
    if (_dataContext) _dataContext->Clear();
  }

 private:
  std::shared_ptr<core::DataContext<TViewModel>> _dataContext;
};

template <>
class View<void> final : public platform::engine::Component,
                         public IView,
                         public platform::engine::IScreenText {
 public:
  IDataContext* DataContext() const override { return _dataContext.get(); }
  std::string ScreenTextLine() const override { return ViewScreenTextLine(*this); }

  // A new data context holding `viewModel`.
  void SetViewModel(std::shared_ptr<IRootViewModel> viewModel);
  // Activates the object, then enables the data context (the view model binds when ready).
  void Enable();
  // Disables the data context (the view model), then deactivates the object.
  void Disable();
  // Unbinds the data context, ends its listening and drops it.
  void Reset();

  ENGINE_COMPONENT(View, Component);

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<core::DataContext<IRootViewModel>> _dataContext;
};

}  // namespace core
