#pragma once

// A storage kind's rules for item moves. The item mover asks every reactor of the player's fixed
// list on every move: Validate before it (throw to refuse), Moving just before the items change
// and Moved just after. Each reactor decides by itself, from the storages' owners and slot types,
// whether a move concerns it. `count` is the mover's count to move.

#include <cstdint>

#include "base/date_time.h"

namespace game {

struct MoveRoute;

// A rule's refusal handed back instead of thrown: the code and the fixed message of the
// LogicException to throw; none without a message.
struct MovementRefusal {
  int32_t Code = 0;
  const char* Message = nullptr;

  explicit operator bool() const noexcept { return Message != nullptr; }
};

class IMovementReactorReadonly {
 public:
  virtual ~IMovementReactorReadonly() = default;

  // Throws a LogicException when the move breaks the kind's rules; changes nothing.
  virtual void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const = 0;
  // As Validate, but a refusal of a fixed message may be handed back, for the caller to throw
  // from a frame with nothing to release; other failures are thrown. The default validates.
  virtual MovementRefusal Refusal(const MoveRoute& route, int32_t count, base::DateTime now) const {
    Validate(route, count, now);
    return {};
  }
};

class IMovementReactor : public IMovementReactorReadonly {
 public:
  virtual void Moving(const MoveRoute& route, int32_t count) = 0;
  virtual void Moved(const MoveRoute& route, int32_t count) = 0;
};

}  // namespace game
