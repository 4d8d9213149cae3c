#include "apps/local_server/alliance_rules.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "apps/local_server/map_rules.h"
#include "apps/local_server/scene_rules.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"

namespace local_server {
namespace {

using game::ErrorCodes;

// 2026-01-01T00:00:00Z: when the neighbours' alliance was made.
constexpr int64_t kNeighboursSince = 1'767'225'600'000;

struct AllianceGetRequest {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceGetRequest, JF(AllianceId, "i"));
};

struct AllianceVisitRequest {
  int64_t AllianceId = 0;
  JSON_RECORD(AllianceVisitRequest, JF(AllianceId, "a"));
};

struct AllianceRefreshRequest {
  int64_t AllianceId = 0;
  int64_t KnownAllianceRevision = 0;
  JSON_RECORD(AllianceRefreshRequest, JF(AllianceId, "i"), JF(KnownAllianceRevision, "r"));
};

template <class TRecord>
TRecord Read(const std::string& request) {
  std::optional<TRecord> read;
  try {
    read = json::FromJsonStr<TRecord>(request.empty() ? std::string("{}") : request);
  } catch (const std::exception& e) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::UnknownCode),
                    std::string("Invalid input: ") + e.what());
  }
  return read ? *read : TRecord{};
}

const AllianceRecord* Find(const std::vector<AllianceRecord>& alliances, int64_t id) {
  const auto found = std::find_if(alliances.begin(), alliances.end(),
                                  [id](const AllianceRecord& a) { return a.Id == id; });
  return found == alliances.end() ? nullptr : &*found;
}

std::string MemberNotes(const std::vector<Neighbour>& neighbours, const AllianceRecord& alliance) {
  std::vector<int64_t> members;
  for (const AllianceMemberRecord& member : alliance.Data.MembershipData.Members) {
    members.push_back(member.UserId);
  }
  std::string list = "[";
  for (const std::string& note : CampNotesOf(neighbours, members))
    list += (list.size() > 1 ? "," : "") + note;
  return list + "]";
}

}  // namespace

AllianceRecord NeighboursAlliance() {
  AllianceRecord alliance;
  alliance.Id = 77;
  alliance.SegmentId = 0;
  alliance.Name = "Birchwood Keepers";
  AllianceDataRecord& data = alliance.Data;
  data.CreationTime = kNeighboursSince;
  data.CreatorUserId = 9002;
  data.AppearanceData.ShortName = "BWK";
  data.AppearanceData.Description = "Neighbours of the old mill.";
  data.MembershipData.Members = {
      {.UserId = 9002,
       .Rank = alliance_ranks::kLeader,
       .JoinDate = kNeighboursSince,
       .LastActivityDate = kNeighboursSince},
      {.UserId = 9001,
       .Rank = alliance_ranks::kMember,
       .JoinDate = kNeighboursSince,
       .LastActivityDate = kNeighboursSince},
  };
  return alliance;
}

bool IsAllianceMethod(std::string_view method) {
  return method == "Alliance.Get" || method == "Alliance.Visit";
}

std::string AllianceAnswer(const std::vector<AllianceRecord>& alliances,
                           const std::vector<Neighbour>& neighbours, std::string_view method,
                           const std::string& request) {
  const bool visit = method == "Alliance.Visit";
  const int64_t id = visit ? Read<AllianceVisitRequest>(request).AllianceId
                           : Read<AllianceGetRequest>(request).AllianceId;
  const AllianceRecord* alliance = Find(alliances, id);
  if (!alliance) {
    throw RuleFault(static_cast<int32_t>(ErrorCodes::Alliance_NotFound), "Alliance not found");
  }
  return R"({"i":)" + std::to_string(alliance->Id) + R"(,"n":)" + json::ToJsonStr(alliance->Name) +
         (visit ? R"(,"a":)" : R"(,"d":)") + json::ToJsonStr(alliance->Data) + R"(,"u":)" +
         MemberNotes(neighbours, *alliance) + "}";
}

std::optional<std::string> AllianceRefreshAnswer(const std::vector<AllianceRecord>& alliances,
                                                 const std::string& request) {
  std::optional<AllianceRefreshRequest> asked;
  try {
    asked = Read<AllianceRefreshRequest>(request);
  } catch (const RuleFault&) {
    return std::nullopt;
  }
  const AllianceRecord* alliance = Find(alliances, asked->AllianceId);
  if (!alliance) return std::nullopt;
  std::string json = R"({"v":)" + std::to_string(alliance->Data.Revision);
  if (asked->KnownAllianceRevision < alliance->Data.Revision) {
    json +=
        R"(,"d":)" + json::ToJsonStr(alliance->Data) + R"(,"n":)" + json::ToJsonStr(alliance->Name);
  }
  return json + "}";
}

}  // namespace local_server
