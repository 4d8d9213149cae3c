#pragma once

// A view's data context: the view model, the engine component whose object tree it binds, and
// the view model's Ready signal, at which it binds every binding of that tree once (inactive
// objects included, nested views' bindings too: those whose paths lead only to views without a
// data context stay unbound until their own view binds them). Unbind unbinds the tree; Clear ends
// the listening. Holding the view model, it enables and disables it with the view.
//
// The Ready handler holds the context weakly: a raise under way after Clear() or the context's end
// does nothing. A binding whose service injection fails ends the walk: the error reaches the code
// that raised Ready, and the context stays marked bound. Main thread only.

#include <memory>
#include <type_traits>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "core/view_models/view_model.h"
#include "core/views/game_object_extensions.h"
#include "core/views/view_contracts.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace core {

template <class TViewModel>
class DataContext final : public IDataContext,
                          public std::enable_shared_from_this<DataContext<TViewModel>> {
  static_assert(std::is_base_of_v<IRootViewModel, TViewModel>, "a root view model");

 public:
  // Subscribes TryBind to the view model's Ready; call Listen() once the context is owned by a
  // shared_ptr (Make does both).
  static std::shared_ptr<DataContext> Make(platform::engine::Component& instance,
                                           std::shared_ptr<TViewModel> viewModel,
                                           bool holdsViewModel) {
    auto context = std::shared_ptr<DataContext>(
        new DataContext(instance, std::move(viewModel), holdsViewModel));
    context->Listen();
    return context;
  }
  ~DataContext() override { Clear(); }
  DataContext(const DataContext&) = delete;
  DataContext& operator=(const DataContext&) = delete;

  bool IsBinded() const override { return _binded; }
  IViewModel* ViewModel() const override { return _viewModel.get(); }
  const std::shared_ptr<TViewModel>& TypedViewModel() const { return _viewModel; }

  // No view model: InvalidOperationException "Context wasn't set.".
  void Enable() {
    if (!_viewModel) throw base::InvalidOperationException("Context wasn't set.");
    if (_holdViewModel) _viewModel->Enable();
  }
  void Disable() {
    if (!_viewModel) throw base::InvalidOperationException("Context wasn't set.");
    if (_holdViewModel) _viewModel->Disable();
  }

  void TryBind() {
    if (_binded) return;
    _binded = true;
    ForEachBinding([](IBinding& binding) { binding.Bind(); });
  }
  void Unbind() {
    if (!_binded) return;
    _binded = false;
    ForEachBinding([](IBinding& binding) { binding.Unbind(); });
  }
  void Clear() {
    if (_viewModel && _readyToken != 0) _viewModel->Ready().Unsubscribe(_readyToken);
    _readyToken = 0;
  }

 private:
  DataContext(platform::engine::Component& instance, std::shared_ptr<TViewModel> viewModel,
              bool holdsViewModel)
      : _viewModel(std::move(viewModel)),
        _instance(
            std::static_pointer_cast<platform::engine::Component>(instance.shared_from_this())),
        _holdViewModel(holdsViewModel) {}

  void Listen() {
    if (!_viewModel) return;
    const std::weak_ptr<DataContext> weak = this->weak_from_this();
    _readyToken = _viewModel->Ready().Subscribe([weak] {
      if (auto context = weak.lock()) context->TryBind();
    });
  }

  template <class F>
  void ForEachBinding(F&& action) {
    const auto instance = _instance.Get();
    if (!instance || !instance->HasOwner()) return;
    ForEachComponentRecursive<IBinding>(&instance->Owner(), std::function<void(IBinding&)>(action),
                                        true);
  }

  std::shared_ptr<TViewModel> _viewModel;
  platform::engine::ObjectRef<platform::engine::Component> _instance;
  bool _holdViewModel;
  bool _binded = false;
  base::HandlerId _readyToken = 0;
};

}  // namespace core
