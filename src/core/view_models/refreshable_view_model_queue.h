#pragma once

// The refresh queue: dirty refreshable view models queue their refresh here, once each however
// often they are marked, and the main loop refreshes them all in one pass under one read guard of
// the model taken without waiting (after the model events were dispatched).
//
// One queue serves several model views (the composite model and the read-only interfaces it
// implements): it implements IRefreshableViewModelQueue<View> once per view, and every view
// shares one order of refreshing, as EventQueue does.
//
// Ownership: entries hold their view models weakly; an entry whose view model is gone is
// skipped. Entries are equal by the view model's id (never reused), so a new view model at a
// freed address never merges with a stale entry.
// Threads: Enqueue and Dequeue from any thread (the queue's lock); passes on the main thread
// only, checked. Once uninitialised (a stop or a restart) the queue refuses Enqueue and passes
// with ObjectDisposedException, rather than keeping work that no frame would run.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/collections/distinct_queue.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_extensions.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace core {

// A queued refresh of one view model: `Run(target, guard)` with the view model locked from
// `Target`. Equal by `Id`.
template <class TModel>
struct Refresh {
  uint64_t Id = 0;
  std::weak_ptr<void> Target;
  void (*Run)(const std::shared_ptr<void>& target, const GuardRef<TModel>& guard) = nullptr;
};

template <class TModel>
class IRefreshableViewModelQueue {
 public:
  virtual ~IRefreshableViewModelQueue() = default;
  // Queues the refresh (distinct by id); a disposed queue is ObjectDisposedException.
  virtual void Enqueue(Refresh<TModel> refresh) = 0;
  // Removes an equal refresh if it is queued.
  virtual void Dequeue(const Refresh<TModel>& refresh) = 0;
};

// The refresh pass running on this thread: a number no other pass had, or 0 outside a pass. A
// pass holds its read guard from its first refresh to its last, so what a refresh derives from
// the model alone may be kept for the other refreshes of the same pass.
uint64_t CurrentRefreshPass() noexcept;

namespace detail {

// The short class name without namespaces and template arguments.
std::string ShortClassName(const std::type_info& type);

// Marks the thread's refresh pass for its lifetime, and restores the outer one after.
class RefreshPassScope {
 public:
  RefreshPassScope() noexcept;
  ~RefreshPassScope();
  RefreshPassScope(const RefreshPassScope&) = delete;
  RefreshPassScope& operator=(const RefreshPassScope&) = delete;

 private:
  uint64_t _outer;
};

template <class Self, class TView>
class RefreshQueueFacet : public IRefreshableViewModelQueue<TView> {
 public:
  void Enqueue(Refresh<TView> refresh) final {
    static_cast<Self*>(this)->template Add<TView>(std::move(refresh));
  }
  void Dequeue(const Refresh<TView>& refresh) final {
    static_cast<Self*>(this)->Remove(refresh.Id);
  }
};

}  // namespace detail

template <class TModel, class... TViews>
class RefreshableViewModelQueue final
    : public Service,
      public detail::RefreshQueueFacet<RefreshableViewModelQueue<TModel, TViews...>, TModel>,
      public detail::RefreshQueueFacet<RefreshableViewModelQueue<TModel, TViews...>, TViews>... {
  static_assert((std::is_convertible_v<TModel*, TViews*> && ...),
                "every view must be an interface of the model");

 public:
  RefreshableViewModelQueue(std::shared_ptr<IMainThread> mainThread,
                            std::shared_ptr<IGuardService<TModel>> guardService)
      : _mainThread(std::move(mainThread)), _guardService(std::move(guardService)) {}

  // A pass with a read guard tried without waiting: false only when the guard was not taken
  // (everything then stays queued). Refreshes queued during the pass run in it; a failing one is
  // logged "Refresh error" and the pass goes on. Off the main thread, or on a disposed queue, the
  // failure is logged "Refresh error" and the answer is true.
  bool TryRefresh() { return Pass(true); }
  // The same pass with a guard that waits, or reuses the one the thread holds.
  void Refresh() { Pass(false); }

  // How many view models the passes have refreshed since the queue began (a queued refresh whose
  // view model was gone is not one). Main thread.
  uint64_t RefreshedCount() const { return _refreshed; }

 protected:
  base::Task OnUninitialize() override {
    _disposed.store(true);
    _refreshes.Clear();
    return base::Task::Completed();
  }

 private:
  template <class, class>
  friend class detail::RefreshQueueFacet;

  using ErasedRun = void (*)();
  struct Entry {
    uint64_t id = 0;
    std::weak_ptr<void> target;
    ErasedRun run = nullptr;  // the view's Run, as queued
    void (*dispatch)(ErasedRun run, const std::shared_ptr<void>& target,
                     const GuardRef<TModel>& guard) = nullptr;
  };
  struct EntryComparer {
    std::size_t operator()(const Entry& e) const noexcept { return std::hash<uint64_t>{}(e.id); }
    bool operator()(const Entry& a, const Entry& b) const noexcept { return a.id == b.id; }
  };

  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger("RefreshableViewModelQueue");
    return log;
  }

  void ThrowIfDisposed() const {
    if (_disposed.load()) {
      throw base::ObjectDisposedException(detail::ShortClassName(typeid(*this)));
    }
  }

  template <class TView>
  void Add(::core::Refresh<TView> refresh) {
    ThrowIfDisposed();
    if (!refresh.Run) throw base::ArgumentNullException("refresh");
    _refreshes.Enqueue(Entry{refresh.Id, std::move(refresh.Target),
                             reinterpret_cast<ErasedRun>(refresh.Run), &DispatchAs<TView>});
  }
  void Remove(uint64_t id) { _refreshes.Remove(Entry{id, {}, nullptr, nullptr}); }

  template <class TView>
  static void DispatchAs(ErasedRun run, const std::shared_ptr<void>& target,
                         const GuardRef<TModel>& guard) {
    using Run = void (*)(const std::shared_ptr<void>&, const GuardRef<TView>&);
    reinterpret_cast<Run>(run)(target, GuardRef<TView>(guard));
  }

  bool Pass(bool tried) {
    struct ProcessingScope {
      bool& processing;
      ~ProcessingScope() { processing = false; }
    };
    try {
      ThrowIfDisposed();
      CheckCurrent(*_mainThread);
      if (_refreshes.Count() == 0) return true;
      if (_processing) {
        Log().Warn("Refresh is called but queue is already under processing");
        return true;
      }
      _processing = true;
      ProcessingScope scope{_processing};
      Guard<TModel> guard = tried ? _guardService->TryRead() : _guardService->ReadOrUseCurrent();
      if (!guard.Acquired()) return false;
      const GuardRef<TModel> model(guard);
      const detail::RefreshPassScope pass;
      while (auto entry = _refreshes.TryDequeue()) {
        std::shared_ptr<void> target = entry->target.lock();
        if (!target) continue;
        ++_refreshed;
        logging::CatchAndLog(
            Log(), [&] { entry->dispatch(entry->run, target, model); }, "Refresh error");
      }
    } catch (...) {
      Log().Error("Refresh error", std::current_exception());
    }
    return true;
  }

  const std::shared_ptr<IMainThread> _mainThread;
  const std::shared_ptr<IGuardService<TModel>> _guardService;
  DistinctQueue<Entry, EntryComparer, EntryComparer> _refreshes;
  bool _processing = false;  // main thread only
  uint64_t _refreshed = 0;   // main thread only
  std::atomic<bool> _disposed{false};
};

}  // namespace core
