#pragma once

// The player's loaded alliance as the alliance commands use it. Used under the gameplay model's
// guards: read-only for the request, edit for the reply.

#include <cstdint>

#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class ISpAllianceWrapperReadonly {
 public:
  virtual ~ISpAllianceWrapperReadonly() = default;

  virtual int64_t Id() const = 0;
  // AllianceId = the alliance's id, KnownAllianceRevision = the revision of its data.
  virtual void SetRequest(AllianceRequestDto<>& dto) const = 0;
};

class SpAllianceWrapper : public ISpAllianceWrapperReadonly {
 public:
  // Partial with nothing changed when AllianceRevision is 0 or not newer than the one held;
  // otherwise Full, replacing the data and name, when AllianceGameData is present, or Partial
  // taking the new revision when it is not.
  virtual ResponseKind ProcessResponse(AllianceResponseDto<>& dto) = 0;
};

}  // namespace game
