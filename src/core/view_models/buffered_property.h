#pragma once

// Buffered properties: a whole snapshot of model data for the views, with the snapshot that was
// current before it, so that a view redraws only the parts that changed (IfChanged). The two
// snapshot buffers are made once and filled in place: an unchanged model costs one IsSame walk,
// a change copies the current buffer into the previous one and refills the current one; nothing
// is allocated per refresh (collections inside snapshots are cleared and refilled).
//
// Ownership: a plain data member of its view model (non-copyable, non-movable); it owns its
// buffers and its twin, which points back by a raw pointer cleared by the destructor. Value() and
// PreviousValue() hand out the buffers themselves, which the next Set overwrites: read them in the
// notice. Threads: main thread only.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "base/event_handlers.h"
#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/value_equality.h"

namespace core {

// A snapshot type T filled from a model object TFrom with the help of the whole model TModel.
template <class T, class TModel, class TFrom>
concept IBufferedSettable = std::default_initializable<T> &&
    requires(T& buffer, const T& other, const TModel& model, const TFrom& from) {
  { std::as_const(buffer).IsSame(model, from) } -> std::convertible_to<bool>;
  buffer.Set(other);        // copy another snapshot in place
  buffer.Set(model, from);  // fill from the model object in place
};

// A reusable buffer with a flag that says whether it holds a value.
template <class T>
class BufferedRef {
 public:
  BufferedRef() = default;
  explicit BufferedRef(T value) : _value(std::move(value)), _set(true) {}

  // The buffer; unset: InvalidOperationException "Reference not set".
  const T& Value() const {
    if (!_set) throw base::InvalidOperationException("Reference not set");
    return _value;
  }
  bool IsSet() const noexcept { return _set; }
  void Set(bool state) noexcept { _set = state; }
  // The buffer to fill in place, set or not.
  T& Buffer() noexcept { return _value; }
  // The buffer as it is, set or not (its last content when unset): for hashes of the snapshot.
  const T& Buffer() const noexcept { return _value; }

  // Equal flags and equal buffers by the snapshot's own equality.
  friend bool operator==(const BufferedRef& a, const BufferedRef& b) {
    if (&a == &b) return true;
    if (a._set != b._set) return false;
    if constexpr (std::equality_comparable<T>) {
      return a._value == b._value;
    } else {
      return false;
    }
  }

 private:
  T _value{};
  bool _set = false;
};

struct BufferedRefExtensions {
  // Whether `bufferedRef` already holds what Set(bufferedRef, model, from) would write: the
  // snapshot's IsSame when both are present; otherwise true exactly when both are absent.
  template <class T, class TModel, class TFrom>
  static bool IsSame(const BufferedRef<T>& bufferedRef, const TModel& model, const TFrom* from) {
    if (from && bufferedRef.IsSet()) return bufferedRef.Value().IsSame(model, *from);
    return !from && !bufferedRef.IsSet();
  }

  // Copies the other's flag and, when it is set, its snapshot in place.
  template <class T>
  static void Set(BufferedRef<T>& bufferedRef, const BufferedRef<T>& other) {
    bufferedRef.Set(other.IsSet());
    if (other.IsSet()) bufferedRef.Buffer().Set(other.Value());
  }

  // Set when `from` is present, and filled from it.
  template <class T, class TModel, class TFrom>
  static void Set(BufferedRef<T>& bufferedRef, const TModel& model, const TFrom* from) {
    bufferedRef.Set(from != nullptr);
    if (from) bufferedRef.Buffer().Set(model, *from);
  }

  // Whether the snapshot collection holds the same elements as `other`, counts included (none is
  // the same as empty). Allocates nothing.
  template <class TCollection, class TOther>
  static bool IsSame(const TCollection& collection, const TOther* other) {
    if (!other) return std::empty(collection);
    if (std::size(collection) != std::size(*other)) return false;
    for (auto i = std::begin(*other); i != std::end(*other); ++i) {
      auto equal = [&](const auto& element) {
        return DefaultEquals<std::remove_cvref_t<decltype(*i)>>(element, *i);
      };
      if (std::find_if(std::begin(*other), i, equal) != i) continue;  // counted already
      auto inOther = std::count_if(std::begin(*other), std::end(*other), equal);
      auto inCollection = std::count_if(std::begin(collection), std::end(collection), equal);
      if (inOther != inCollection) return false;
    }
    return true;
  }

  // Clears the collection (keeping its capacity) and adds every element of `other` in order.
  template <class TCollection, class TOther>
  static void Set(TCollection& collection, const TOther* other) {
    collection.clear();
    if (!other) return;
    for (const auto& element : *other) collection.push_back(element);
  }

  // Logs `message` as a warning when `value` is true; answers `value`.
  static bool LogIfTrue(bool value, std::string_view message);
};

template <class T>
class ViewBufferedProperty;

template <class T>
class IBufferedProperty : public IViewModelMember, public IToView {
 public:
  // The buffers, or nullptr when unset; overwritten by the next Set.
  virtual const T* Value() const = 0;
  virtual const T* PreviousValue() const = 0;
  virtual const std::shared_ptr<ViewBufferedProperty<T>>& GetViewProperty() const = 0;
};

template <class T>
class ViewBufferedProperty final : public IFromViewModel {
 public:
  explicit ViewBufferedProperty(IBufferedProperty<T>& property) : _property(&property) {}
  ViewBufferedProperty(const ViewBufferedProperty&) = delete;
  ViewBufferedProperty& operator=(const ViewBufferedProperty&) = delete;

  // The property's buffers now; nullptr when unset or once the property is gone.
  const T* Value() const { return _property ? _property->Value() : nullptr; }
  const T* PreviousValue() const { return _property ? _property->PreviousValue() : nullptr; }

  // Calls `onChanged` unless there is a previous snapshot and `selector` picks equal parts of it
  // and of the current one (which may be nullptr). `selector` takes a `const T*`.
  template <class TSelector, class TOnChanged>
  void IfChanged(TSelector&& selector, TOnChanged&& onChanged) const {
    if (const T* previous = PreviousValue()) {
      const auto& before = selector(previous);
      const auto& after = selector(Value());
      if (DefaultEquals<std::remove_cvref_t<decltype(before)>>(before, after)) return;
    }
    onChanged();
  }

  void Pull() override {
    if (_property) _onChange.Raise();
  }
  base::MulticastEvent<>& OnChange() override { return _onChange; }

  void Detach() noexcept { _property = nullptr; }

 private:
  IBufferedProperty<T>* _property;
  base::MulticastEvent<> _onChange;
};

template <class TModel, class T, class TFrom>
requires IBufferedSettable<T, TModel, TFrom>
class BufferedProperty final : public IBufferedProperty<T> {
 public:
  BufferedProperty() = default;
  BufferedProperty(const BufferedProperty&) = delete;
  BufferedProperty& operator=(const BufferedProperty&) = delete;
  ~BufferedProperty() override { _viewProperty->Detach(); }

  // Takes the model object's state (none when `from` is null): nothing when the current snapshot
  // is the same; else the current snapshot becomes the previous one, the current one is refilled
  // (or unset) and the twin is queued.
  void Set(const TModel& model, const TFrom* from) {
    if (BufferedRefExtensions::IsSame(_value, model, from)) return;
    BufferedRefExtensions::Set(_prevValue, _value);
    BufferedRefExtensions::Set(_value, model, from);
    _toViewQueue->Enqueue(_viewProperty);
  }

  const T* Value() const override { return _value.IsSet() ? &_value.Value() : nullptr; }
  const T* PreviousValue() const override {
    return _prevValue.IsSet() ? &_prevValue.Value() : nullptr;
  }
  const std::shared_ptr<ViewBufferedProperty<T>>& GetViewProperty() const override {
    return _viewProperty;
  }
  void Push() override { _toViewQueue->Enqueue(_viewProperty); }

 private:
  std::shared_ptr<ToViewQueue> _toViewQueue = PullRequired<ToViewQueue>().Get();
  std::shared_ptr<ViewBufferedProperty<T>> _viewProperty =
      std::make_shared<ViewBufferedProperty<T>>(*this);
  BufferedRef<T> _value;
  BufferedRef<T> _prevValue;
};

}  // namespace core
