#pragma once

// The player's loaded alliance as the alliance commands use it. Used under the gameplay model's
// guards: read-only for the request, edit for the reply.

#include <cstdint>
#include <string>

#include "game/models/common/wrapper.h"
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

class SpAllianceWrapper : public Wrapper, public ISpAllianceWrapperReadonly {
 public:
  // Called by the composite model right after it stores this wrapper as its Alliance.
  virtual void OnCreate() = 0;
  // The hash of the alliance's data.
  virtual int32_t CalcHash() const = 0;
  // Partial with nothing changed when AllianceRevision is 0 or not newer than the one held;
  // otherwise Full, replacing the data and name, when AllianceGameData is present, or Partial
  // taking the new revision when it is not.
  virtual ResponseKind ProcessResponse(AllianceResponseDto<>& dto) = 0;

  // The settings that the alliance's leadership changes (the configuration command applies them
  // on a partial answer): its description, whether new members may join, and the lowest hero
  // level it asks of new members.
  virtual void SetDescription(const std::string& description) = 0;
  virtual void SetNewMembersEnabled(bool enabled) = 0;
  virtual void SetRequiredLevel(int32_t level) = 0;
};

}  // namespace game
