#pragma once

// The player's loaded alliance as the alliance commands and the screens use it. Used under the
// gameplay model's guards: read-only for the request and the screens, edit for the reply.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/common/wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"

namespace game {

// The alliance envelope's forms, defined in game/models/protocol/alliance_envelope.h, which a
// caller of the request methods below includes.
template <class T>
struct AllianceRequestDto;
template <class T>
struct AllianceResponseDto;
enum class ResponseKind : int32_t;

// The alliance's names and emblem.
class ISpAllianceAppearanceWrapperReadonly {
 public:
  virtual ~ISpAllianceAppearanceWrapperReadonly() = default;

  virtual const AllianceLogo& Logo() const = 0;
};

class ISpAllianceMembersWrapperReadonly {
 public:
  virtual ~ISpAllianceMembersWrapperReadonly() = default;

  // The lowest hero level the alliance asks of a member.
  virtual int32_t RequiredLevel() const = 0;
  // No free member place: the members of every rank but Invited are at least the limit.
  virtual bool LimitReached() const = 0;
};

class ISpAllianceInvitationsWrapperReadonly {
 public:
  virtual ~ISpAllianceInvitationsWrapperReadonly() = default;

  // The open invitations the alliance has sent, in list order.
  virtual std::vector<std::shared_ptr<const AllianceInvitation>> All() const = 0;
};

class ISpAllianceMembershipWrapperReadonly {
 public:
  virtual ~ISpAllianceMembershipWrapperReadonly() = default;

  virtual const ISpAllianceMembersWrapperReadonly& Members() const = 0;
  virtual const ISpAllianceInvitationsWrapperReadonly& Invitations() const = 0;
};

class ISpAllianceWrapperReadonly {
 public:
  virtual ~ISpAllianceWrapperReadonly() = default;

  virtual int64_t Id() const = 0;
  virtual const ISpAllianceAppearanceWrapperReadonly& Appearance() const = 0;
  virtual const ISpAllianceMembershipWrapperReadonly& Membership() const = 0;
  // AllianceId = the alliance's id, KnownAllianceRevision = the revision of its data.
  virtual void SetRequest(AllianceRequestDto<void>& dto) const = 0;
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
  virtual ResponseKind ProcessResponse(AllianceResponseDto<void>& dto) = 0;

  // The settings that the alliance's leadership changes (the configuration command applies them
  // on a partial answer): its description, whether new members may join, and the lowest hero
  // level it asks of new members.
  virtual void SetDescription(const std::string& description) = 0;
  virtual void SetNewMembersEnabled(bool enabled) = 0;
  virtual void SetRequiredLevel(int32_t level) = 0;
};

}  // namespace game
