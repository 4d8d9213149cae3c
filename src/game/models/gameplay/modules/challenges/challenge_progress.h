#pragma once

// The shared forms of the goals' progress steps and completion tests. A step's undo state holds
// its record weakly: a record a full update has dropped is the server's state already.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/undo_state.h"

namespace game::ChallengeProgress {

// a + b, held at the 32-bit bounds.
int32_t AddSaturated(int32_t a, int32_t b) noexcept;
// a + b; a NaN amount adds nothing.
double AddAmount(double a, double b) noexcept;

// The undo of Set: the field's old value, written back while the record lives. One object per
// step, as the tracking makes many.
template <class T, class V>
class FieldUndo final : public IUndoState<IGameplayModel> {
 public:
  FieldUndo(std::weak_ptr<T> record, V T::*field, V old)
      : _record(std::move(record)), _field(field), _old(std::move(old)) {}

  void Undo(IGameplayModel& /*model*/) const override {
    if (const auto held = _record.lock()) (*held).*_field = _old;
  }

 private:
  const std::weak_ptr<T> _record;
  V T::*const _field;
  const V _old;
};

// Writes `value` into the record's field; the undo writes the old value back.
template <class T, class V>
UndoStatePtr<IGameplayModel> Set(T& record, V T::*field, V value) {
  auto undo =
      std::make_shared<const FieldUndo<T, V>>(record.weak_from_this(), field, record.*field);
  record.*field = std::move(value);
  return undo;
}

template <class T>
UndoStatePtr<IGameplayModel> Add(T& record, int32_t T::*field, int32_t by) {
  return Set(record, field, AddSaturated(record.*field, by));
}

template <class T>
UndoStatePtr<IGameplayModel> Add(T& record, double T::*field, double by) {
  return Set(record, field, AddAmount(record.*field, by));
}

// Every entry has counted its required count (none: completed).
template <class T>
bool AllCounted(const std::vector<std::shared_ptr<T>>& entries) {
  return std::all_of(entries.begin(), entries.end(), [](const std::shared_ptr<T>& entry) {
    return !entry || entry->CompletedCount >= entry->RequiredCount;
  });
}

}  // namespace game::ChallengeProgress
