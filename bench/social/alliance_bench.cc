// The loaded alliance at scale: 1,000 members, 200 requests, 200 invitations and 100 missions (20
// running), each mission's points map holding 1,000 entries.
//
// BM_AllianceFullRefresh: ProcessResponse of a full refresh whose server copy dropped a tenth of
// the members and missions and brought as many new ones, with every member's last activity and
// every points map changed; the two copies alternate, so each refresh does the same work. Its
// baseline builds new member, request, invitation and mission records from the incoming copy
// (each mission taking the incoming points map, as the merge does): the least work that takes the
// server's copy without keeping identities. The incoming copies are made with the timing paused.
//
// BM_AllianceMemberRows: what the members tab reads for each member: the member by One(userId),
// its user note by Get(id) and its points in the running mission. Its baseline reads the same
// from plain std::unordered_maps.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/protocol/alliance_envelope.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kAllianceBenchMembers = 1000;
constexpr int32_t kAllianceBenchRequests = 200;
constexpr int32_t kAllianceBenchInvitations = 200;
constexpr int32_t kAllianceBenchMissions = 100;
constexpr int32_t kAllianceBenchRunning = 20;
// What one copy drops of the other and brings anew: a tenth.
constexpr int32_t kAllianceBenchMemberShift = kAllianceBenchMembers / 10;
constexpr int32_t kAllianceBenchMissionShift = kAllianceBenchMissions / 10;
constexpr int64_t kAllianceBenchFirstMember = 1000;
constexpr const char* kAllianceBenchAppearanceChanged =
    "SpAllianceAppearanceWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kAllianceBenchMembershipChanged =
    "SpAllianceMembershipsWrapper.OnChanged(IGameplayModelReadonly)";

base::DateTime AllianceBenchTime(int64_t minutes) {
  return base::DateTime(2026, 6, 1, 0, 0, 0) + base::TimeSpan::FromMinutes(minutes);
}

// The server's copy at `revision`: copy 0 holds members 1,000-1,999 and missions 1-100, copy 1
// the same shifted by a tenth. The revision moves every activity date and every point.
std::shared_ptr<game::AllianceGameData> AllianceBenchCopy(int32_t copy, int32_t revision) {
  auto data = std::make_shared<game::AllianceGameData>();
  data->Revision = revision;
  data->AppearanceData = std::make_shared<game::AllianceAppearanceData>();
  data->AppearanceData->ShortName = "BIG";
  auto& membership = *(data->MembershipData = std::make_shared<game::AllianceMembershipData>());
  membership.MembersLimit = 2 * kAllianceBenchMembers;
  const int64_t firstMember = kAllianceBenchFirstMember + copy * kAllianceBenchMemberShift;
  membership.Members.emplace();
  for (int64_t k = 0; k < kAllianceBenchMembers; ++k) {
    auto member = std::make_shared<game::AllianceMember>();
    member->UserId = firstMember + k;
    member->Rank = k == 0 ? game::AllianceMemberRankId::Leader : game::AllianceMemberRankId::Member;
    member->JoinDate = AllianceBenchTime(0);
    member->LastActivityDate = AllianceBenchTime(revision + k);
    membership.Members->push_back(std::move(member));
  }
  membership.Requests.emplace();
  for (int64_t k = 0; k < kAllianceBenchRequests; ++k) {
    membership.Requests->push_back(
        std::make_shared<game::AllianceRequest>(50'000 + k, AllianceBenchTime(k)));
  }
  membership.Invitations.emplace();
  for (int64_t k = 0; k < kAllianceBenchInvitations; ++k) {
    auto invitation = std::make_shared<game::AllianceInvitation>();
    invitation->UserId = 70'000 + k;
    invitation->InviterUserId = firstMember;
    invitation->Date = AllianceBenchTime(k);
    membership.Invitations->push_back(std::move(invitation));
  }
  auto& missions = *(data->Missions = std::make_shared<game::AllianceMissionsData>());
  missions.NextId = kAllianceBenchMissions + kAllianceBenchMissionShift + 1;
  missions.Revision = std::make_shared<game::AllianceMissionsRevision>();
  missions.All.emplace();
  const int32_t firstMission = 1 + copy * kAllianceBenchMissionShift;
  for (int32_t k = 0; k < kAllianceBenchMissions; ++k) {
    auto mission = std::make_shared<game::AllianceMission>();
    mission->TypeId = 2;
    mission->Id = firstMission + k;
    mission->Finished = k < kAllianceBenchMissions - kAllianceBenchRunning;
    mission->WillBeFinishedAt = AllianceBenchTime(60 * (firstMission + k));
    for (int64_t m = 0; m < kAllianceBenchMembers; ++m) {
      mission->PointsByMember.Set(firstMember + m, revision + static_cast<int32_t>(m));
    }
    missions.All->push_back(std::move(mission));
  }
  return data;
}

game::AllianceResponseDto<> AllianceBenchReply(int32_t copy, int32_t revision) {
  game::AllianceResponseDto<> reply;
  reply.AllianceRevision = revision;
  reply.AllianceGameData = AllianceBenchCopy(copy, revision);
  reply.Name = "Big Alliance";
  return reply;
}

struct AllianceBenchBed {
  AllianceBenchBed() {
    alliance = game::SpAllianceWrapper::Create(model, 77, "Big Alliance", 0,
                                               AllianceBenchCopy(0, 1), false);
    std::vector<std::shared_ptr<game::UserNote>> notes;
    for (int64_t k = 0; k < kAllianceBenchMembers + kAllianceBenchMemberShift; ++k) {
      auto note = std::make_shared<game::UserNote>();
      note->Id = kAllianceBenchFirstMember + k;
      notes.push_back(std::move(note));
    }
    model.userNotes->Update(notes);
    events->Deliver();
  }
  ~AllianceBenchBed() { alliance->Dispose(); }
  AllianceBenchBed(const AllianceBenchBed&) = delete;
  AllianceBenchBed& operator=(const AllianceBenchBed&) = delete;

  std::shared_ptr<core::test::RecordingEventQueue<game::IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<game::IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> eventsSlot{events};
  game::test::FakeGameplayModel model;
  std::shared_ptr<game::SpAllianceWrapper> alliance;
};

// Once before timing: a refresh takes the server's copy field for field, keeps every member and
// mission it held, and queues one appearance and one membership event.
bool AllianceBenchRefreshHolds(AllianceBenchBed& bed) {
  std::unordered_map<int64_t, const game::AllianceMember*> members;
  for (const auto& member : *bed.alliance->Data()->MembershipData->Members) {
    members[member->UserId] = member.get();
  }
  std::unordered_map<int32_t, const game::AllianceMission*> missions;
  for (const auto& mission : *bed.alliance->Data()->Missions->All) {
    missions[mission->Id] = mission.get();
  }
  game::AllianceResponseDto<> reply = AllianceBenchReply(1, 2);
  const std::string expected = json::ToJsonStr(*AllianceBenchCopy(1, 2));
  if (bed.alliance->ProcessResponse(reply) != game::ResponseKind::Full) return false;
  if (json::ToJsonStr(*bed.alliance->Data()) != expected) return false;
  for (const auto& member : *bed.alliance->Data()->MembershipData->Members) {
    const auto held = members.find(member->UserId);
    if (held != members.end() && held->second != member.get()) return false;
  }
  for (const auto& mission : *bed.alliance->Data()->Missions->All) {
    const auto held = missions.find(mission->Id);
    if (held != missions.end() && held->second != mission.get()) return false;
  }
  const std::vector<std::string> queued = bed.events->Recorded();
  bed.events->Deliver();
  return queued ==
         std::vector<std::string>{kAllianceBenchAppearanceChanged, kAllianceBenchMembershipChanged};
}

void BM_AllianceFullRefresh(benchmark::State& state) {
  AllianceBenchBed bed;
  if (!AllianceBenchRefreshHolds(bed)) {
    state.SkipWithError("the full refresh did not take the server's copy as expected");
    return;
  }
  int32_t revision = 2;
  // The reply is made, and the one before released, with the timing paused.
  game::AllianceResponseDto<> reply;
  for (auto _ : state) {
    state.PauseTiming();
    ++revision;
    reply = AllianceBenchReply(revision % 2, revision);
    state.ResumeTiming();
    benchmark::DoNotOptimize(bed.alliance->ProcessResponse(reply));
    state.PauseTiming();
    bed.events->Deliver();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllianceFullRefresh)->Unit(benchmark::kMicrosecond);

// The records the baseline holds: new ones from each incoming copy, replacing the ones before.
struct AllianceBenchTaken {
  game::AllianceMembershipData membership;
  std::vector<std::shared_ptr<game::AllianceMission>> missions;
};

AllianceBenchTaken AllianceBenchTake(game::AllianceGameData& incoming) {
  AllianceBenchTaken taken;
  taken.membership.Members.emplace();
  for (const auto& member : *incoming.MembershipData->Members) {
    taken.membership.Members->push_back(std::make_shared<game::AllianceMember>(*member));
  }
  taken.membership.Requests.emplace();
  for (const auto& request : *incoming.MembershipData->Requests) {
    taken.membership.Requests->push_back(std::make_shared<game::AllianceRequest>(*request));
  }
  taken.membership.Invitations.emplace();
  for (const auto& invitation : *incoming.MembershipData->Invitations) {
    taken.membership.Invitations->push_back(
        std::make_shared<game::AllianceInvitation>(*invitation));
  }
  for (const auto& mission : *incoming.Missions->All) {
    auto copy = std::make_shared<game::AllianceMission>();
    copy->TypeId = mission->TypeId;
    copy->Id = mission->Id;
    copy->Finished = mission->Finished;
    copy->WillBeFinishedAt = mission->WillBeFinishedAt;
    copy->PointsByMember = std::move(mission->PointsByMember);
    taken.missions.push_back(std::move(copy));
  }
  return taken;
}

void BM_AllianceFullRefreshBaseline(benchmark::State& state) {
  int32_t revision = 2;
  AllianceBenchTaken held = AllianceBenchTake(*AllianceBenchCopy(0, 1));
  std::shared_ptr<game::AllianceGameData> incoming;
  for (auto _ : state) {
    state.PauseTiming();
    ++revision;
    incoming = AllianceBenchCopy(revision % 2, revision);
    state.ResumeTiming();
    // The records of before go, as the merge lets go of what the server dropped.
    held = AllianceBenchTake(*incoming);
    benchmark::DoNotOptimize(held);
  }
}
BENCHMARK(BM_AllianceFullRefreshBaseline)->Unit(benchmark::kMicrosecond);

// The running mission: the last of the list.
const game::AllianceMission& AllianceBenchRunning(const game::SpAllianceWrapper& alliance) {
  return *alliance.Data()->Missions->All->back();
}

void BM_AllianceMemberRows(benchmark::State& state) {
  AllianceBenchBed bed;
  const game::ISpAllianceMembersWrapperReadonly& members = bed.alliance->Membership().Members();
  const game::AllianceMission& running = AllianceBenchRunning(*bed.alliance);
  std::vector<int64_t> ids;
  for (const auto& member : *bed.alliance->Data()->MembershipData->Members) {
    ids.push_back(member->UserId);
  }
  // Once before timing: every row finds its member, its note and its points.
  for (int64_t id : ids) {
    int32_t points = -1;
    if (!members.One(id) || !bed.model.userNotes->Get(id) ||
        !running.PointsByMember.TryGetValue(id, points) || points < 0) {
      state.SkipWithError("a member's row misses its member, note or points");
      return;
    }
  }
  for (auto _ : state) {
    int64_t sum = 0;
    for (int64_t id : ids) {
      const auto member = members.One(id);
      const auto note = bed.model.userNotes->Get(id);
      int32_t points = 0;
      running.PointsByMember.TryGetValue(id, points);
      sum += points + (member ? 1 : 0) + (note ? 1 : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AllianceMemberRows)->Unit(benchmark::kMicrosecond);

void BM_AllianceMemberRowsBaseline(benchmark::State& state) {
  const std::shared_ptr<game::AllianceGameData> data = AllianceBenchCopy(0, 1);
  std::unordered_map<int64_t, game::AllianceMember> members;
  std::unordered_map<int64_t, game::UserNote> notes;
  std::unordered_map<int64_t, int32_t> points;
  std::vector<int64_t> ids;
  for (const auto& member : *data->MembershipData->Members) {
    members.emplace(member->UserId, *member);
    game::UserNote note;
    note.Id = member->UserId;
    notes.emplace(member->UserId, note);
    ids.push_back(member->UserId);
  }
  for (const auto& [id, value] : data->Missions->All->back()->PointsByMember) {
    points.emplace(id, value);
  }
  for (auto _ : state) {
    int64_t sum = 0;
    for (int64_t id : ids) {
      const auto member = members.find(id);
      const auto note = notes.find(id);
      const auto point = points.find(id);
      sum += (point != points.end() ? point->second : 0) + (member != members.end() ? 1 : 0) +
             (note != notes.end() ? 1 : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AllianceMemberRowsBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
