#pragma once

// View models filled from the guarded model. A refreshable view model collects the reasons for a
// refresh in a mask and queues itself once in the refresh queue of its read model; the main loop
// refreshes every dirty view model in one pass under one read guard. Its first refresh (after each
// enable, or after MarkAsDirtyAndResubscribe) subscribes its events, refreshes and then runs
// OnReady, so views bind to filled members.
//
//   Disabled --Enable--> waiting for the first refresh --pass--> clean --event--> dirty --pass-->
//   clean any enabled state --Disable--> disabled (the queued refresh removed, subscriptions
//   dropped)
//
// Ownership: made by std::make_shared (the queue holds it weakly, by an id never reused).
// Threads: main thread only; the queue's pass checks it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/refreshable_mask.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/refreshable_view_model_subscriber.h"
#include "core/view_models/view_model.h"
#include "logging/log_manager.h"

namespace core {

namespace detail {
// A process-wide id for a refreshable view model; never 0, never reused.
inline uint64_t NextRefreshableId() noexcept {
  static constinit std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace detail

template <class TReadModel, class TSubscriber = RefreshableViewModelSubscriber<TReadModel>>
class RefreshableViewModel : public ViewModel {
 public:
  VIEW_MODEL(RefreshableViewModel, ViewModel)

  bool Enabled() const override { return _enabled; }

  // Asks for a refresh; nothing when disabled.
  void MarkAsDirty() {
    if (_enabled) Queue(RefreshableMask::MarkAsDirty);
  }
  // Drops the subscriptions and asks for a first refresh again (Subscribe, Refresh, OnReady);
  // nothing when disabled.
  void MarkAsDirtyAndResubscribe() {
    if (!_enabled) return;
    Subscriber.Unsubscribe();
    Queue(RefreshableMask::MarkAsDirty | RefreshableMask::FirstRefresh);
  }

 protected:
  RefreshableViewModel() = default;

  // The first refresh subscribes the view model's events through `subscriber`.
  virtual void Subscribe(TSubscriber& subscriber, GuardRef<TReadModel> guard) {
    (void)subscriber;
    (void)guard;
  }
  virtual void Refresh(GuardRef<TReadModel> guard) { (void)guard; }
  // A refresh for nothing but normalization ticks; a full refresh unless overridden.
  virtual void RefreshOnNormalized(GuardRef<TReadModel> guard) { Refresh(guard); }
  virtual void OnReady() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}

  // Queues the first refresh before anything changes: a queue that refuses it (uninitialised)
  // leaves the view model disabled, to be enabled again against a live queue.
  void PreEnableImpl() override {
    if (_enabled) return;
    _refresableQueue->Enqueue(Entry());
    _enabled = true;
    _mask = RefreshableMask::FirstRefresh;
    OnEnabled();
    BuildMembers();
  }
  void PostEnableImpl() override {}
  void DisableImpl() override {
    if (!_enabled) return;
    _enabled = false;
    _refresableQueue->Dequeue(Entry());
    Subscriber.Unsubscribe();
    OnDisabled();
  }

  // The short class name of the view model in its logs.
  std::string LogName() const { return detail::ShortClassName(typeid(*this)); }

 private:
  std::shared_ptr<IRefreshableViewModelQueue<TReadModel>> _refresableQueue =
      PullRequired<IRefreshableViewModelQueue<TReadModel>>().Get();

 public:
  TSubscriber Subscriber{[this](RefreshableMask mask) { OnMarkAsDirty(mask); }};

 private:
  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger("RefreshableViewModel");
    return log;
  }

  // The subscriber's entry point.
  void OnMarkAsDirty(RefreshableMask mask) {
    if (mask == RefreshableMask{}) {
      Log().ErrorFormat("{0} - MarkAsDirty() is called with empty mask", LogName());
    } else if (!_enabled) {
      Log().ErrorFormat("{0} - MarkAsDirty() is called for disabled ViewModel by event\nFlag: {1}",
                        LogName(), ToString(mask));
    } else {
      Queue(mask);
    }
  }

  // Queues first: a refusal leaves the mask as it was.
  void Queue(RefreshableMask mask) {
    if (_mask == RefreshableMask{}) {
      _refresableQueue->Enqueue(Entry());
      _mask = mask;
    } else {
      _mask |= mask;
    }
  }

  ::core::Refresh<TReadModel> Entry() {
    return ::core::Refresh<TReadModel>{_id, weak_from_this(), &RunRefresh};
  }

  static void RunRefresh(const std::shared_ptr<void>& target, const GuardRef<TReadModel>& guard) {
    auto* viewModel = static_cast<ViewModel*>(target.get());
    static_cast<RefreshableViewModel&>(*viewModel).RefreshImpl(guard);
  }

  void RefreshImpl(const GuardRef<TReadModel>& guard) {
    RefreshableMask mask = std::exchange(_mask, RefreshableMask{});
    if (mask == RefreshableMask{}) {
      Log().ErrorFormat("{0} - Refresh() is called but mask is empty", LogName());
      return;
    }
    if (!_enabled) {
      if (!HasFlag(mask, RefreshableMask::FirstRefresh)) {
        Log().ErrorFormat(
            "{0} - Refresh() is called in disabled state but mask does not contain FirstRefresh "
            "flag",
            LogName());
      }
      return;
    }
    if (!guard.Acquired()) {
      throw base::InvalidOperationException(
          base::Format("{0} - model is null in RefreshImpl method", LogName()));
    }
    if (HasFlag(mask, RefreshableMask::FirstRefresh)) {
      Subscribe(Subscriber, guard);
      Refresh(guard);
      OnReady();
    } else if (mask == RefreshableMask::EventOnNormalized) {
      RefreshOnNormalized(guard);
    } else {
      Refresh(guard);
    }
  }

  bool _enabled = false;
  RefreshableMask _mask{};
  const uint64_t _id = detail::NextRefreshableId();
};

template <class TReadModel, class TSubscriber = RefreshableViewModelSubscriber<TReadModel>>
class RootRefreshableViewModel : public RefreshableViewModel<TReadModel, TSubscriber>,
                                 public virtual IRootViewModel {
  using Base = RefreshableViewModel<TReadModel, TSubscriber>;

 public:
  VIEW_MODEL(RootRefreshableViewModel, Base)

  base::MulticastEvent<>& Ready() override { return _ready; }

 protected:
  // Raises Ready; an override calls it.
  void OnReady() override { _ready.Raise(); }

 private:
  base::MulticastEvent<> _ready;
};

}  // namespace core
