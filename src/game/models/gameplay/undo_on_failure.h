#pragma once

// A scope that takes back the edits recorded so far when it is left by an exception, for edits
// that are all or nothing:
//
//   UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
//   UndoOnFailure<IGameplayModel> rollback(undo, model);
//   UndoState::SaveTo(Undo::Change(gold, -cost), undo);
//   UndoState::SaveTo(Undo::Add(item, items), undo);  // throws: the gold comes back
//   rollback.Dismiss();  // the edits stay whatever follows
//
// It undoes what the state or sink holds when the scope is left, not what it held when the scope
// was opened, and leaves the state empty (a sink holding none), so nothing is undone twice. Leaving
// the scope normally undoes nothing.
//
// The undo runs while the failure unwinds, and no exception leaves a destructor: a failing undo
// is logged at Error and the failure that left the scope travels on; what the undo had not
// reversed stays as it is. Same threads as the states: the model's edit guard.

#include <exception>
#include <type_traits>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {

template <class TModel>
class UndoOnFailure final {
  static_assert(std::is_same_v<TModel, IGameplayModel> || std::is_same_v<TModel, ISharedModel>,
                "undo states are of the gameplay or the shared model");

 public:
  // Both borrowed: `undo` and `model` outlive the scope.
  UndoOnFailure(UndoStatePtr<TModel>& undo, std::type_identity_t<TModel>& model) noexcept
      : _state(&undo), _model(&model) {}
  UndoOnFailure(UndoSink<TModel>& undo, std::type_identity_t<TModel>& model) noexcept
      : _sink(&undo), _model(&model) {}

  // A temporary state or sink would be gone before the scope is left.
  UndoOnFailure(UndoStatePtr<TModel>&&, std::type_identity_t<TModel>&) = delete;
  UndoOnFailure(UndoSink<TModel>&&, std::type_identity_t<TModel>&) = delete;

  // The moved-from scope undoes nothing.
  UndoOnFailure(UndoOnFailure&& other) noexcept
      : _state(std::exchange(other._state, nullptr)),
        _sink(std::exchange(other._sink, nullptr)),
        _model(std::exchange(other._model, nullptr)),
        _exceptions(other._exceptions) {}
  UndoOnFailure(const UndoOnFailure&) = delete;
  UndoOnFailure& operator=(const UndoOnFailure&) = delete;
  // No assignment: it would drop the scope it replaces without deciding about its edits (a
  // failure already unwinding would then leave them in place). Dismiss, then open anew.
  UndoOnFailure& operator=(UndoOnFailure&&) = delete;

  ~UndoOnFailure() {
    if (!_model || std::uncaught_exceptions() <= _exceptions) return;
    try {
      if (_state) {
        if (const UndoStatePtr<TModel> state = std::exchange(*_state, Empty())) {
          state->Undo(*_model);
        }
      } else {
        _sink->Undo(*_model);
      }
    } catch (...) {
      LogUndoFailure(std::current_exception());
    }
  }

  // Keeps the edits: leaving the scope undoes nothing from now on.
  void Dismiss() noexcept {
    _state = nullptr;
    _sink = nullptr;
    _model = nullptr;
  }

 private:
  static const UndoStatePtr<TModel>& Empty() {
    if constexpr (std::is_same_v<TModel, IGameplayModel>) {
      return UndoState::EmptyGameplay();
    } else {
      return UndoState::EmptyShared();
    }
  }

  static void LogUndoFailure(const std::exception_ptr& failure) noexcept {
    try {
      logging::LogManager::GetLogger("UndoOnFailure")
          .Error("The undo of a failed edit failed", failure);
    } catch (...) {
      logging::ReportLoggingFailure("UndoOnFailure", std::current_exception());
    }
  }

  UndoStatePtr<TModel>* _state = nullptr;
  UndoSink<TModel>* _sink = nullptr;
  TModel* _model = nullptr;  // none once dismissed
  // The failures unwinding when the scope was opened: one more when it is left means a failure.
  int _exceptions = std::uncaught_exceptions();
};

}  // namespace game
