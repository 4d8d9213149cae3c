#pragma once

// The shared forms of the goals' progress steps and completion tests. A step's undo state holds
// its record weakly: a record a full update has dropped is the server's state already.

#include <algorithm>
#include <array>
#include <cstddef>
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

// The steps of a call that advances many records (a tracking call over the quests), recorded in
// place of a state per step; one undo state of the call's then writes them back, the latest
// first. A step holds its record weakly, as a step's own state does. Same threads as the edits.
class FieldSteps final {
 public:
  struct Step {
    std::weak_ptr<void> record;
    void* field = nullptr;  // inside the record
    double oldAmount = 0;   // the old value of an amount field
    int32_t oldCount = 0;   // the old value of a count field
    bool amount = false;

    // Writes the old value back while the record lives.
    void WriteBack() const {
      const std::shared_ptr<void> held = record.lock();
      if (!held) return;
      if (amount) {
        *static_cast<double*>(field) = oldAmount;
      } else {
        *static_cast<int32_t*>(field) = oldCount;
      }
    }
  };
  static constexpr std::size_t kInPlace = 4;

  FieldSteps() = default;
  FieldSteps(const FieldSteps&) = delete;
  FieldSteps& operator=(const FieldSteps&) = delete;
  FieldSteps(FieldSteps&&) noexcept = default;
  FieldSteps& operator=(FieldSteps&&) noexcept = default;
  ~FieldSteps() = default;

  std::size_t Size() const noexcept { return _count; }
  const Step& operator[](std::size_t at) const {
    return at < kInPlace ? _first[at] : _rest[at - kInPlace];
  }

  // Adds `by` to the record's field, recording the step.
  template <class T>
  void Add(T& record, int32_t T::*field, int32_t by) {
    int32_t& held = record.*field;
    Step step{record.weak_from_this(), &held};
    step.oldCount = held;
    Keep(std::move(step));
    held = AddSaturated(held, by);
  }
  template <class T>
  void Add(T& record, double T::*field, double by) {
    double& held = record.*field;
    Step step{record.weak_from_this(), &held};
    step.oldAmount = held;
    step.amount = true;
    Keep(std::move(step));
    held = AddAmount(held, by);
  }

 private:
  void Keep(Step step) {
    if (_count < kInPlace) {
      _first[_count] = std::move(step);
    } else {
      _rest.push_back(std::move(step));
    }
    ++_count;
  }

  std::array<Step, kInPlace> _first;  // the first steps in place: a call advances a few
  std::size_t _count = 0;
  std::vector<Step> _rest;
};

// Add into `steps` when given (answering the empty state), or answering the step's own state.
template <class T, class V>
UndoStatePtr<IGameplayModel> Add(T& record, V T::*field, V by, FieldSteps* steps) {
  if (!steps) return Add(record, field, by);
  steps->Add(record, field, by);
  return UndoState::EmptyGameplay();
}

// Every entry has counted its required count (none: completed).
template <class T>
bool AllCounted(const std::vector<std::shared_ptr<T>>& entries) {
  return std::all_of(entries.begin(), entries.end(), [](const std::shared_ptr<T>& entry) {
    return !entry || entry->CompletedCount >= entry->RequiredCount;
  });
}

}  // namespace game::ChallengeProgress
