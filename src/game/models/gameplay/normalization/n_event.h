#pragma once

// Normalization events. A module returns its next due timed event from GetNextEvent as an
// INEvent<IGameplayModel>; the normalizer changes the model's time to the event's and runs the
// event's PreProcess and PostProcess around the per-interval effects. An event written against
// the shared view (NEventBase<ISharedModel>) receives the gameplay model as that view. Events are
// short-lived: each is owned by one Normalize call. Used under the model's edit guard.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/date_time.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

template <class TModel>
class INEvent {
 public:
  virtual ~INEvent() = default;

  virtual base::DateTime Time() const = 0;
  virtual void PreProcess(TModel& model, base::DateTime fromDate) = 0;
  virtual void PostProcess(TModel& model, base::DateTime fromDate) = 0;
  // The event as JSON, for the normalizer's warnings; "{}" for an event with nothing to show.
  virtual std::string ToJson() const { return "{}"; }
};

// A service field of a short-lived object that most instances never read: pulled (optionally)
// at its first use instead of at construction, and kept as a plain holder, since the object is
// used on one thread. Read as a Dep<T> is.
template <class T>
class PulledOnUse {
 public:
  std::shared_ptr<T> Get() const { return Pulled(); }
  explicit operator bool() const { return Pulled() != nullptr; }
  // InvalidOperationException when no T is registered, as a Dep<T> throws.
  const std::shared_ptr<T>& operator->() const { return Required(); }
  T& operator*() const { return *Required(); }

 private:
  const std::shared_ptr<T>& Pulled() const {
    if (!_pulled) {
      _service = core::Pull<T>().Get();
      _pulled = true;
    }
    return _service;
  }
  const std::shared_ptr<T>& Required() const {
    const std::shared_ptr<T>& service = Pulled();
    if (!service) core::detail::ThrowServiceNotAvailable(base::ShortTypeName<T>());
    return service;
  }

  mutable std::shared_ptr<T> _service;
  mutable bool _pulled = false;
};

// The base of module events: the time, fixed at construction, and the static data (an optional
// pull, at its first use). OnPreProcess and OnPostProcess are empty hooks over the event's own
// model view.
template <class TModel>
class NEventBase : public INEvent<IGameplayModel> {
  static_assert(std::is_base_of_v<TModel, IGameplayModel>, "the gameplay model is a TModel");

 public:
  base::DateTime Time() const override { return _time; }
  void PreProcess(IGameplayModel& model, base::DateTime fromDate) final {
    OnPreProcess(static_cast<TModel&>(model), fromDate);
  }
  void PostProcess(IGameplayModel& model, base::DateTime fromDate) final {
    OnPostProcess(static_cast<TModel&>(model), fromDate);
  }

 protected:
  explicit NEventBase(base::DateTime time) : _time(time) {}

  virtual void OnPreProcess(TModel& /*model*/, base::DateTime /*fromDate*/) {}
  virtual void OnPostProcess(TModel& /*model*/, base::DateTime /*fromDate*/) {}

  PulledOnUse<IStaticDataService> Static;

 private:
  const base::DateTime _time;
};

// An event that only marks a time: normalization stops there.
class NEventEmpty final : public NEventBase<ISharedModel> {
 public:
  explicit NEventEmpty(base::DateTime time) : NEventBase(time) {}
};

// A module's action run at a time: PostProcess calls it with the model, the step's start time
// and the event itself.
class WrappedUserEvent final : public NEventBase<IGameplayModel> {
 public:
  using Action = std::function<void(IGameplayModel&, base::DateTime, WrappedUserEvent&)>;

  WrappedUserEvent(base::DateTime time, Action action)
      : NEventBase(time), _action(std::move(action)) {}

 protected:
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override {
    if (_action) _action(model, fromDate, *this);
  }

 private:
  Action _action;
};

}  // namespace game
