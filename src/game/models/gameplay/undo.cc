/*
 * Implements the edits that need no template, plus the index check shared by the header's list
 * edits. Change hands UndoState::Gameplay an edit and its inverse over one reference function,
 * while Enqueue builds its own state object.
 */
#include "game/models/gameplay/undo.h"

#include <memory>
#include <utility>

#include "game/models/common/extensions/checked_conversion.h"

namespace game {

Undo::State Undo::Change(IntRef value, int32_t by) {
  // Copies the reference function, since the undo closure below moves it away. With 2147483647 and
  // by = 1 the edit wraps to -2147483648, and the undo wraps back.
  auto apply = [value, by] { value() = WrappingAdd(value(), by); };
  return UndoState::Gameplay(
      std::move(apply), [value = std::move(value), by] { value() = WrappingSub(value(), by); });
}

Undo::State Undo::Change(DoubleRef value, double by) {
  auto apply = [value, by] { value() += by; };
  return UndoState::Gameplay(std::move(apply), [value = std::move(value), by] { value() -= by; });
}

namespace {

using EventCore = core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>>;

// The undo of Enqueue: the event queued again. Its own object, not a wrapped action, as every
// tracking step of a model part makes one.
class EnqueueAgain final : public IUndoState<IGameplayModel> {
 public:
  explicit EnqueueAgain(std::shared_ptr<const EventCore> event) : _event(std::move(event)) {}

  void Undo(IGameplayModel& /*model*/) const override {
    core::Pull<core::IEventQueue<IGameplayModelReadonly>>()->Enqueue(_event);
  }

 private:
  const std::shared_ptr<const EventCore> _event;
};

}  // namespace

Undo::State Undo::Enqueue(core::IEvent<IGameplayModelReadonly>& e) {
  // Built before queueing, so a failed allocation leaves nothing queued without an undo.
  auto state = std::make_shared<const EnqueueAgain>(e.Core());
  e.Enqueue();
  return state;
}

void Undo::CheckIndex(int32_t at, size_t size, bool insertion) {
  // For size 3, index 3 passes only as an insertion; the -1 that Remove passes for an item not
  // found always throws.
  if (at >= 0 &&
      (static_cast<size_t>(at) < size || (insertion && static_cast<size_t>(at) == size))) {
    return;
  }
  if (insertion) {
    throw base::ArgumentOutOfRangeException("index",
                                            "Index must be within the bounds of the List.");
  }
  throw base::ArgumentOutOfRangeException(
      "index",
      "Index was out of range. Must be non-negative and less than the size of the collection.");
}

}  // namespace game
