#pragma once

// Undo states: every optimistic edit of the model returns an object that reverses exactly that
// edit. A command adds the states of all its edits together (SaveTo) and, when the server rejects
// the command, undoes the sum, the latest edit first.
//
//   UndoStatePtr<IGameplayModel> undo;  // none yet
//   UndoState::SaveTo(Undo::Change(gold, -cost), undo);
//   UndoState::SaveTo(Undo::Add(item, items), undo);
//   ...
//   if (undo) undo->Undo(model);  // removes the item, then gives the gold back
//
// States are immutable once made and are made and undone under the gameplay model's edit guard;
// the shared empty states are safe on any thread. A missing state ("none") is an empty pointer.

#include <concepts>
#include <functional>
#include <memory>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

template <class TModel>
class IUndoState {
 public:
  virtual ~IUndoState() = default;
  // Reverses the recorded change on `model`. A failure propagates; what the state had not yet
  // reversed stays as it is.
  virtual void Undo(TModel& model) const = 0;
};

template <class TModel>
using UndoStatePtr = std::shared_ptr<const IUndoState<TModel>>;

class UndoState final {
 public:
  UndoState() = delete;

  // Calls its action with the model and the state it holds (none or one value).
  template <class TModel, class... T>
  class WrappedUndoState final : public IUndoState<TModel> {
    static_assert(sizeof...(T) <= 1, "a wrapped undo state holds at most one value");

   public:
    using Action = std::function<void(TModel&, const T&...)>;

    // An empty action is an ArgumentNullException "undo".
    explicit WrappedUndoState(Action undo, T... state)
        : _state(std::move(state)...), _undo(std::move(undo)) {
      if (!_undo) throw base::ArgumentNullException("undo");
    }

    void Undo(TModel& model) const override {
      std::apply([&](const T&... state) { _undo(model, state...); }, _state);
    }

   private:
    const std::tuple<T...> _state;
    const Action _undo;
  };

  // Undoes b, then a: the change recorded later is taken back first. Both parts are present (With
  // makes one only then).
  template <class TModel>
  class CompositeUndoState final : public IUndoState<TModel> {
   public:
    CompositeUndoState(UndoStatePtr<TModel> a, UndoStatePtr<TModel> b)
        : _a(std::move(a)), _b(std::move(b)) {}

    void Undo(TModel& model) const override {
      _b->Undo(model);
      _a->Undo(model);
    }

   private:
    const UndoStatePtr<TModel> _a;
    const UndoStatePtr<TModel> _b;
  };

  // States whose undo does nothing; editing operations that combine changes start from them.
  static const UndoStatePtr<IGameplayModel>& EmptyGameplay();
  static const UndoStatePtr<ISharedModel>& EmptyShared();

  template <class TModel>
  static UndoStatePtr<TModel> Create(std::function<void(TModel&)> undo) {
    return std::make_shared<const WrappedUndoState<TModel>>(std::move(undo));
  }
  template <class TModel, class T>
  static UndoStatePtr<TModel> Create(
      T state, std::type_identity_t<std::function<void(TModel&, const T&)>> undo) {
    return std::make_shared<const WrappedUndoState<TModel, T>>(std::move(undo), std::move(state));
  }

  static UndoStatePtr<IGameplayModel> Gameplay(std::function<void(IGameplayModel&)> undo) {
    return Create<IGameplayModel>(std::move(undo));
  }
  template <class T>
  static UndoStatePtr<IGameplayModel> Gameplay(
      T state, std::type_identity_t<std::function<void(IGameplayModel&, const T&)>> undo) {
    return Create<IGameplayModel, T>(std::move(state), std::move(undo));
  }
  // A state that ignores the model. An empty action is an ArgumentNullException "undo".
  static UndoStatePtr<IGameplayModel> Gameplay(std::function<void()> undo);
  // Calls begin() now and answers the state that calls end(); nothing is recorded when begin
  // throws.
  static UndoStatePtr<IGameplayModel> Gameplay(const std::function<void()>& begin,
                                               std::function<void()> end);

  static UndoStatePtr<ISharedModel> Shared(std::function<void(ISharedModel&)> undo) {
    return Create<ISharedModel>(std::move(undo));
  }
  template <class T>
  static UndoStatePtr<ISharedModel> Shared(
      T state, std::type_identity_t<std::function<void(ISharedModel&, const T&)>> undo) {
    return Create<ISharedModel, T>(std::move(state), std::move(undo));
  }

  // A shared state as a gameplay one (the gameplay model is a shared model); none stays none.
  static UndoStatePtr<IGameplayModel> AsGameplay(UndoStatePtr<ISharedModel> shared) {
    if (!shared) return nullptr;
    return Create<IGameplayModel>(
        [shared = std::move(shared)](IGameplayModel& model) { shared->Undo(model); });
  }

  // Both present: a composite undoing `other`, then `self`; otherwise the one present, or none.
  template <class TModel>
  static UndoStatePtr<TModel> With(const UndoStatePtr<TModel>& self,
                                   const std::type_identity_t<UndoStatePtr<TModel>>& other) {
    if (!self) return other;
    if (!other) return self;
    return std::make_shared<const CompositeUndoState<TModel>>(self, other);
  }
  template <class TModel, class F>
  requires std::invocable<F&, TModel&>
  static UndoStatePtr<TModel> With(const UndoStatePtr<TModel>& self, F&& undo) {
    return With(self, Create<TModel>(std::forward<F>(undo)));
  }
  template <class TModel, class T, class F>
  requires std::invocable<F&, TModel&, const T&>
  static UndoStatePtr<TModel> With(const UndoStatePtr<TModel>& self, T state, F&& undo) {
    return With(self, Create<TModel, T>(std::move(state), std::forward<F>(undo)));
  }

  // Adds `self` to the accumulated `other`: other = With(other, self).
  template <class TModel>
  static void SaveTo(const UndoStatePtr<TModel>& self, UndoStatePtr<TModel>& other) {
    other = With(other, self);
  }

  // EmptyGameplay with every element added in order: undoing it runs the last element first.
  template <std::ranges::input_range R>
  requires std::convertible_to<std::ranges::range_reference_t<R>, UndoStatePtr<IGameplayModel>>
  static UndoStatePtr<IGameplayModel> Flatten(R&& self) {
    UndoStatePtr<IGameplayModel> result = EmptyGameplay();
    for (auto&& state : self) result = With(result, UndoStatePtr<IGameplayModel>(state));
    return result;
  }
};

}  // namespace game
