#pragma once

// An alliance's state as the server sends it with a fetch, a visit and a full refresh: its
// deletion state, appearance, membership and missions. Merged in place into the loaded alliance's
// record (the members by user id, keeping the held member objects); see SpAllianceWrapper.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "json/record.h"

namespace game {

class SpAllianceWrapper;

// The alliance's names, description, language and emblem; the full name travels beside the
// record and is held by the wrapper.
struct AllianceAppearanceData final {
  std::string ShortName;
  std::string Description;
  std::string Language;  // a language code
  std::shared_ptr<AllianceLogo> Logo;

  // Takes the four fields (the incoming logo object itself) and queues the appearance's
  // OnChanged, whether or not anything differed.
  void Update(SpAllianceWrapper& alliance, AllianceAppearanceData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceAppearanceData, JF(ShortName, "s"), JF(Description, "d"),
                   JF(Language, "j"), JF(Logo, "f"));
};

struct AllianceMember final {
  int64_t UserId = 0;
  AllianceMemberRankId Rank = AllianceMemberRankId::Member;
  base::DateTime JoinDate;          // UTC
  base::DateTime LastActivityDate;  // UTC

  // Takes all four fields.
  void Update(SpAllianceWrapper& alliance, AllianceMember& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceMember, JF(UserId, "u"), JF(Rank, "r"), JF(JoinDate, "j"),
                   JF(LastActivityDate, "v"));
};

// A join request waiting for the leadership's decision.
struct AllianceRequest final {
  AllianceRequest() = default;
  AllianceRequest(int64_t userId, base::DateTime date) : UserId(userId), Date(date) {}

  int64_t UserId = 0;   // the applicant
  base::DateTime Date;  // UTC

  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceRequest, JF(UserId, "i"), JF(Date, "d"));
};

struct AllianceMembershipData final {
  std::optional<std::vector<std::shared_ptr<AllianceMember>>> Members;
  std::optional<std::vector<std::shared_ptr<AllianceRequest>>> Requests;
  std::optional<std::vector<std::shared_ptr<AllianceInvitation>>> Invitations;
  int32_t MembersLimit = 0;
  int32_t MembersLimitExtensions = 0;  // size extensions bought
  bool MembersLimitExtensionsBlocked = false;
  int32_t RequiredMemberLevel = 0;
  bool NewMembersEnabled = true;  // open: players join without a request

  // Merges the members by user id in place (no per-member events), takes the incoming request
  // and invitation lists whole, copies the limits and settings, and queues the membership's
  // OnChanged once, whether or not anything differed.
  void Update(SpAllianceWrapper& alliance, AllianceMembershipData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceMembershipData, JF(Members, "m"), JF(Requests, "c"),
                   JF(Invitations, "i"), JF(MembersLimit, "l"), JF(MembersLimitExtensions, "e"),
                   JF(MembersLimitExtensionsBlocked, "b"), JF(RequiredMemberLevel, "r"),
                   JF(NewMembersEnabled, "n"));
};

struct AllianceGameData final {
  int64_t Revision = 0;  // raised by the server on every change
  bool DeletionInProgress = false;
  bool DeletionCannotBeCancelled = false;
  std::optional<base::DateTime> CreationTime;  // UTC
  std::optional<base::DateTime> DeletionTime;  // UTC: when the deletion takes effect
  std::optional<int64_t> CreatorUserId;
  std::shared_ptr<AllianceAppearanceData> AppearanceData;
  std::shared_ptr<AllianceMembershipData> MembershipData;
  std::shared_ptr<AllianceMissionsData> Missions;

  // A full refresh: the scalar fields copied, then the appearance, the membership and the
  // missions merged in that order (a part present on both sides merged in place, otherwise the
  // incoming part taken, absent or not).
  void Update(SpAllianceWrapper& alliance, AllianceGameData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceGameData, JF(Revision, "r"), JF(DeletionInProgress, "d"),
                   JF(DeletionCannotBeCancelled, "c"), JF(CreationTime, "b"), JF(DeletionTime, "e"),
                   JF(CreatorUserId, "u"), JF(AppearanceData, "a"), JF(MembershipData, "m"),
                   JF(Missions, "i"));
};

}  // namespace game
