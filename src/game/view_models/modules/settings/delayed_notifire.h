#pragma once

// Holds a notice back until the first of the commands it counts has finished: each finished
// command calls OnConditionComplited, and the callback runs once, when the count was 1 before
// that call. A count of 0 never runs it. Main thread.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace game {

class DelayedNotifire {
 public:
  // The count is the number of true conditions.
  DelayedNotifire(std::function<void()> onCompleted, std::initializer_list<bool> conditions)
      : _onCompleted(std::move(onCompleted)) {
    for (const bool condition : conditions) _conditionsCount += condition ? 1 : 0;
  }
  DelayedNotifire(std::function<void()> onCompleted, int32_t conditionsCount)
      : _onCompleted(std::move(onCompleted)), _conditionsCount(conditionsCount) {}

  void OnConditionComplited() {
    const int32_t before = _conditionsCount--;
    if (before == 1 && _onCompleted) _onCompleted();
  }

  int32_t ConditionsCount() const noexcept { return _conditionsCount; }

 private:
  const std::function<void()> _onCompleted;
  int32_t _conditionsCount = 0;
};

}  // namespace game
