#pragma once

// What the preliminary-action queue knows of an action: an optimistic real-time change that is
// applied to the local model at once, at a known model time, and sent to the server with the
// next user request, where it is replayed in the same order and at the same time.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;

class IPreliminaryAction {
 public:
  virtual ~IPreliminaryAction() = default;

  // Given when the action is queued or replayed.
  virtual int32_t Id() const = 0;
  virtual void SetId(int32_t id) = 0;
  // The normalized model time at which the action happened.
  virtual base::DateTime Time() const = 0;
  // The state check taken when the action ran; the queue sets it as the record's DebugDto.
  virtual const DebugInfoDto& DebugInfo() const = 0;

  // Throws (usually a core::LogicException) when a rule of the kind does not hold.
  virtual void Validate(const IGameplayModelReadonly& model) const = 0;
  virtual void Apply(IGameplayModel& model) = 0;
  // The kind's record: the id, the time and the kind member; DebugDto is the queue's to set.
  virtual PreliminaryActionDto ToDto() const = 0;
  // The server's answer for this action; a kind that expects none throws NotSupportedException.
  virtual void ApplyResponse(IGameplayModel& model,
                             const PreliminaryActionResponseDto& response) = 0;
};

}  // namespace game
