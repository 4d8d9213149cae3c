#pragma once

// A bindable property: the view-model member that carries one value to the views, and its view
// twin. Set stores a changed value and queues the twin in ToViewQueue; at the frame's notice step
// the twin raises OnChange and bindings read Value(), the property's value at that moment. A value
// a view sends back (twin Push) comes through ToViewModelQueue to Pull, which stores it and runs
// the ChangedFromView callback without notifying any view.
//
// Ownership: the view model holds the property as a plain data member (non-copyable, non-movable:
// its address is its identity). The property makes and owns its twin through a shared_ptr; the twin
// points back by a raw pointer that the property's destructor clears, so a twin in a queue or a
// binding outlives it safely (a detached twin's Value() is T's default, its Pull does nothing).
// Threads: main thread only, like the view model (there is no lock and no check); only the
// queues' Enqueue is thread-safe.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "base/event_handlers.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/value_equality.h"

namespace core {

template <class T>
using ChangedFromView = std::function<void(const T& oldValue, const T& newValue)>;

template <class T>
class ViewProperty;

template <class T>
class IProperty : public IViewModelMember, public IToView, public IFromView<T> {
 public:
  virtual const T& Value() const = 0;
  virtual const std::shared_ptr<ViewProperty<T>>& GetViewProperty() const = 0;
};

// The view side of a property: holds no value, reads through to the property and writes to
// ToViewModelQueue.
template <class T>
class ViewProperty final : public IFromViewModel,
                           public IToViewModel<T>,
                           public std::enable_shared_from_this<ViewProperty<T>> {
 public:
  explicit ViewProperty(IProperty<T>& property) : _property(&property) {}
  ViewProperty(const ViewProperty&) = delete;
  ViewProperty& operator=(const ViewProperty&) = delete;

  // The property's current value; T's default once the property is gone.
  const T& Value() const {
    static const T kDetached{};
    return _property ? _property->Value() : kDetached;
  }

  // Queues the view's input; the property sees it at the next input step.
  void Push(T value) final {
    _toViewModelQueue->Enqueue<T>(this->shared_from_this(), std::move(value));
  }
  IFromView<T>* Member() const noexcept final { return _property; }

  // From ToViewQueue: raises OnChange, in order of subscription.
  void Pull() final {
    if (_property) _onChange.Raise();
  }
  base::MulticastEvent<>& OnChange() final { return _onChange; }

  // The property's end: later deliveries reach nothing.
  void Detach() noexcept { _property = nullptr; }

 private:
  IProperty<T>* _property;
  base::MulticastEvent<> _onChange;
  std::shared_ptr<ToViewModelQueue> _toViewModelQueue = PullRequired<ToViewModelQueue>().Get();
};

template <class T>
class Property : public IProperty<T> {
 public:
  // Reference types differ by identity and then by their objects' equality, values by
  // IsValueDifferent.
  static constexpr bool IsValue = !ReferenceLike<T>;

  Property() = default;
  explicit Property(T value) : _value(std::move(value)) {}
  explicit Property(ChangedFromView<T> onChangedFromView)
      : _onChangedFromView(std::move(onChangedFromView)) {}
  Property(T value, ChangedFromView<T> onChangedFromView)
      : _onChangedFromView(std::move(onChangedFromView)), _value(std::move(value)) {}
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;
  ~Property() override { _viewProperty->Detach(); }

  const T& Value() const final { return _value; }
  const std::shared_ptr<ViewProperty<T>>& GetViewProperty() const final { return _viewProperty; }

  // Makes the views re-read the value at the next notice step.
  void Push() final { _toViewQueue->Enqueue(_viewProperty); }

  // From a view: stores the value always, runs the callback with (old, new), notifies nobody.
  void Pull(const T& newValue) final {
    T oldValue = std::exchange(_value, newValue);
    if (_onChangedFromView) _onChangedFromView(oldValue, newValue);
  }

  // Stores a changed value and queues the twin; false (and nothing queued) when it is no change.
  // An equal new object is dropped and the stored one stays.
  virtual bool Set(T value) {
    bool different;
    if constexpr (IsValue) {
      different = IsValueDifferent(value);
    } else {
      different = !DefaultEquals(value, _value);
    }
    if (!different) return false;
    _value = std::move(value);
    _toViewQueue->Enqueue(_viewProperty);
    return true;
  }

  // "{0}: {1}": the value's type and the value, where it has a text.
  std::string ToString() const {
    if constexpr (requires(std::string & out, const T& v) {
                    base::AppendText(out, v, std::string_view());
                  }) {
      return base::Format("{0}: {1}", base::ShortTypeName<T>(), _value);
    } else {
      return base::Format("{0}: {1}", base::ShortTypeName<T>(), "?");
    }
  }

 protected:
  virtual bool IsValueDifferent(const T& value) const { return !DefaultEquals(_value, value); }

 private:
  // First: a missing queue fails the construction before the twin exists.
  std::shared_ptr<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>().Get();
  std::shared_ptr<ViewProperty<T>> _viewProperty = std::make_shared<ViewProperty<T>>(*this);
  ChangedFromView<T> _onChangedFromView;
  T _value{};
};

}  // namespace core
