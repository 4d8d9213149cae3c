#pragma once

// The social side of the world as the local server keeps it. Each part has its own block.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "json/record.h"

namespace local_server {

// ---- Alliances -------------------------------------------------------------------------------

namespace alliance_ranks {
constexpr int32_t kLeader = 10;
constexpr int32_t kMember = 90;
constexpr int32_t kInvited = 1000;
}  // namespace alliance_ranks

struct AllianceMemberRecord {
  int64_t UserId = 0;
  int32_t Rank = alliance_ranks::kMember;
  int64_t JoinDate = 0;          // ms since the Unix epoch
  int64_t LastActivityDate = 0;  // ms since the Unix epoch
  JSON_RECORD(AllianceMemberRecord, JF(UserId, "u"), JF(Rank, "r"), JF(JoinDate, "j"),
              JF(LastActivityDate, "v"));
};

struct AllianceJoinRequestRecord {
  int64_t UserId = 0;
  int64_t Date = 0;
  JSON_RECORD(AllianceJoinRequestRecord, JF(UserId, "i"), JF(Date, "d"));
};

struct AllianceInvitationRecord {
  int64_t InvitedUserId = 0;
  int64_t InviterUserId = 0;
  int64_t Date = 0;
  JSON_RECORD(AllianceInvitationRecord, JF(InvitedUserId, "u"), JF(InviterUserId, "i"),
              JF(Date, "d"));
};

struct AllianceLogoRecord {
  int32_t BackgroundType = 1;
  int32_t BackgroundColor = 1;
  int32_t LogoType = 1;
  int32_t LogoColor = 1;
  JSON_RECORD(AllianceLogoRecord, JF(BackgroundType, "b"), JF(BackgroundColor, "n"),
              JF(LogoType, "v"), JF(LogoColor, "q"));
};

struct AllianceAppearanceRecord {
  std::string ShortName;
  std::string Description;
  std::string Language = "en";
  AllianceLogoRecord Logo;
  JSON_RECORD(AllianceAppearanceRecord, JF(ShortName, "s"), JF(Description, "d"), JF(Language, "j"),
              JF(Logo, "f"));
};

struct AllianceMembershipRecord {
  std::vector<AllianceMemberRecord> Members;
  std::vector<AllianceJoinRequestRecord> Requests;
  std::vector<AllianceInvitationRecord> Invitations;
  int32_t MembersLimit = 10;
  int32_t MembersLimitExtensions = 0;
  bool MembersLimitExtensionsBlocked = false;
  int32_t RequiredMemberLevel = 1;
  bool NewMembersEnabled = true;
  JSON_RECORD(AllianceMembershipRecord, JF(Members, "m"), JF(Requests, "c"), JF(Invitations, "i"),
              JF(MembersLimit, "l"), JF(MembersLimitExtensions, "e"),
              JF(MembersLimitExtensionsBlocked, "b"), JF(RequiredMemberLevel, "r"),
              JF(NewMembersEnabled, "n"));
};

// What the client receives as the alliance's data.
struct AllianceDataRecord {
  int64_t Revision = 1;
  bool DeletionInProgress = false;
  bool DeletionCannotBeCancelled = false;
  std::optional<int64_t> CreationTime;
  std::optional<int64_t> DeletionTime;
  int64_t CreatorUserId = 0;
  AllianceAppearanceRecord AppearanceData;
  AllianceMembershipRecord MembershipData;
  RawJson Missions{"{}"};
  JSON_RECORD(AllianceDataRecord, JF(Revision, "r"), JF(DeletionInProgress, "d"),
              JF(DeletionCannotBeCancelled, "c"), JF(CreationTime, "b"), JF(DeletionTime, "e"),
              JF(CreatorUserId, "u"), JF(AppearanceData, "a"), JF(MembershipData, "m"),
              JF(Missions, "i"));
};

// One alliance of the world; it lives on segment `SegmentId` of the cluster.
struct AllianceRecord {
  int64_t Id = 0;
  int32_t SegmentId = 0;
  std::string Name;
  AllianceDataRecord Data;
  JSON_RECORD(AllianceRecord, JF(Id, "i"), JF(SegmentId, "g"), JF(Name, "n"), JF(Data, "d"));
};

// ---- end of alliances ------------------------------------------------------------------------

}  // namespace local_server
