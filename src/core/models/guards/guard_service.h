#pragma once

// The guard service: the registered owner of the model that hands out its guards.
//
// One service serves several views of its model (the model type itself and interfaces it
// implements): it implements IGuardService<View> once per view, each a facet over the one Open,
// so registering it under any of those interfaces is an ordinary upcast.
//
//   class CompositeModelService
//       : public GuardService<CompositeModel, IGameplayModel, ILoginModelReadonly> { ... };
//   app.Register(service).AsInterface<IGuardService<IGameplayModel>>();

#include <memory>
#include <type_traits>

#include "base/atomic_shared_ptr.h"
#include "base/exceptions.h"
#include "base/task.h"
#include "base/type_name.h"
#include "core/app/service.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_monitor.h"
#include "core/models/guards/model.h"

namespace core {

// Guards of the model seen as TView. Each operation opens a new guard on the calling thread:
//   Read / Edit                       wait up to GuardConfig::LockTimeoutMs; nested: a warning
//   TryRead / TryEdit                 never wait (unacquired when another thread holds the model)
//   ReadOrUseCurrent / EditOrUseCurrent  as Read / Edit, nested silently
// A guard opened while the thread holds one on the same model is nested: it shares that hold.
template <class TView>
class IGuardService {
 public:
  virtual ~IGuardService() = default;
  virtual Guard<TView> Read() = 0;
  virtual Guard<TView> TryRead() = 0;
  virtual Guard<TView> ReadOrUseCurrent() = 0;
  virtual Guard<TView> Edit() = 0;
  virtual Guard<TView> TryEdit() = 0;
  virtual Guard<TView> EditOrUseCurrent() = 0;
};

namespace detail {

// IGuardService<TView> over Self::Open.
template <class Self, class TView>
class GuardFacet : public IGuardService<TView> {
 public:
  Guard<TView> Read() override { return Open(GuardKind::Read, false, false); }
  Guard<TView> TryRead() override { return Open(GuardKind::Read, false, true); }
  Guard<TView> ReadOrUseCurrent() override { return Open(GuardKind::Read, true, false); }
  Guard<TView> Edit() override { return Open(GuardKind::Edit, false, false); }
  Guard<TView> TryEdit() override { return Open(GuardKind::Edit, false, true); }
  Guard<TView> EditOrUseCurrent() override { return Open(GuardKind::Edit, true, false); }

 private:
  Guard<TView> Open(GuardKind kind, bool allowNestedGuards, bool tryEnter) {
    return static_cast<Self&>(*this).Open(kind, allowNestedGuards, tryEnter);
  }
};

}  // namespace detail

// Owns the model between the concrete service's initialisation and uninitialisation; the
// concrete service stores a fresh model with SetModel before the base OnInitialize runs.
template <class TModel, class... TViews>
class GuardService : public Service,
                     public detail::GuardFacet<GuardService<TModel, TViews...>, TModel>,
                     public detail::GuardFacet<GuardService<TModel, TViews...>, TViews>... {
  static_assert(std::is_base_of_v<ICompositeModel, TModel>, "the model implements ICompositeModel");
  static_assert((std::is_convertible_v<TModel*, TViews*> && ...),
                "every view is an interface of the model");

 public:
  // The one implementation behind every facet: a new guard on the current model. Without a
  // model, InvalidOperationException "Model is not initialized".
  Guard<TModel> Open(GuardKind kind, bool allowNestedGuards, bool tryEnter) {
    std::shared_ptr<TModel> model = RequiredModel();
    detail::GuardState state;
    state.monitor = _monitor;
    state.model = model.get();
    state.hashable = model.get();
    state.kind = kind;
    if (!_monitor->Open(state, allowNestedGuards, tryEnter)) return Guard<TModel>();
    return Guard<TModel>(std::move(model), std::move(state));
  }

  // This thread's current edit guard (the first edit guard it opened while it had none), or none.
  GuardRef<TModel> CurrentEdit() const noexcept {
    return GuardRef<TModel>(
        const_cast<TModel*>(static_cast<const TModel*>(_monitor->CurrentEdit())));
  }

  // The model, or nullptr outside the initialised span. Any thread.
  std::shared_ptr<TModel> Model() const noexcept { return _model.load(); }

  // How many threads are blocked waiting for a guard of the model. A test hook: it lets a test
  // act while another thread is known to wait. Any thread.
  int Waiters() const noexcept { return _monitor->Waiters(); }

 protected:
  GuardService()
      : _monitor(std::make_shared<detail::GuardMonitor>(base::ShortTypeName<TModel>())) {}

  void SetModel(std::shared_ptr<TModel> model) noexcept { _model.store(std::move(model)); }

  // Initialises the model the concrete service has stored.
  base::Task OnInitialize() override {
    RequiredModel()->Initialize();
    return base::Task::Completed();
  }
  // Under the model's edit guard: a command may be changing the model on another thread.
  void OnPause() override { Open(GuardKind::Edit, true, false).Model()->Pause(); }
  void OnResume() override { Open(GuardKind::Edit, true, false).Model()->Resume(); }
  // Tears the model down and drops it under its edit guard, so no other thread is inside it
  // meanwhile and none gets it afterwards.
  base::Task OnUninitialize() override {
    Guard<TModel> guard = Open(GuardKind::Edit, false, false);
    guard.Model()->Uninitialize();
    SetModel(nullptr);
    return base::Task::Completed();
  }

 private:
  std::shared_ptr<TModel> RequiredModel() const {
    std::shared_ptr<TModel> model = _model.load();
    if (!model) throw base::InvalidOperationException("Model is not initialized");
    return model;
  }

  const std::shared_ptr<detail::GuardMonitor> _monitor;
  base::AtomicSharedPtr<TModel> _model;
};

}  // namespace core
