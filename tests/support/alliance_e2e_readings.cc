#include "support/alliance_e2e_readings.h"

#include <memory>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game::test {
namespace {

// The name and data of an alliance, as both sides write them.
std::string AllianceRecordJson(const std::string& name, const std::string& data) {
  return R"({"n":)" + json::ToJsonStr(name) + R"(,"d":)" + data + "}";
}

}  // namespace

std::optional<int64_t> AllianceE2eReadings::MembershipId() {
  std::optional<int64_t> id;
  _run.ReadPlayer([&](const SpUserWrapper& user) { id = user.Alliance()->Id(); });
  return id;
}

std::optional<AllianceMemberRankId> AllianceE2eReadings::Rank() {
  std::optional<AllianceMemberRankId> rank;
  _run.ReadPlayer([&](const SpUserWrapper& user) { rank = user.Alliance()->RankId(); });
  return rank;
}

std::optional<int64_t> AllianceE2eReadings::LoadedId() {
  std::optional<int64_t> id;
  _run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpAllianceWrapperReadonly* alliance =
        dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
    if (alliance) id = alliance->Id();
  });
  return id;
}

bool AllianceE2eReadings::ReadLoaded(
    const std::function<void(const ISpAllianceWrapperReadonly&)>& read) {
  bool loaded = false;
  _run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpAllianceWrapperReadonly* alliance =
        dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
    if (!alliance) return;
    loaded = true;
    read(*alliance);
  });
  return loaded;
}

std::string AllianceE2eReadings::LoadedJson() {
  std::string text;
  _run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto* alliance = dynamic_cast<const SpAllianceWrapper*>(
        dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance());
    if (alliance && alliance->Data()) {
      text = AllianceRecordJson(alliance->Name(), json::ToJsonStr(*alliance->Data()));
    }
  });
  return text;
}

std::string AllianceE2eReadings::LoadedDifference(const std::set<std::string>& skipped) {
  const std::optional<int64_t> id = LoadedId();
  if (!id) return "(no alliance loaded)";
  const std::string client = LoadedJson();
  const std::string kept = _run.auth.World().Read([&](const local_server::World& world) {
    const local_server::AllianceRecord* alliance = local_server::FindAlliance(world.Alliances, *id);
    return alliance ? AllianceRecordJson(alliance->Name, json::ToJsonStr(alliance->Data))
                    : std::string();
  });
  if (kept.empty()) return "(the stand-in keeps no alliance " + std::to_string(*id) + ")";
  return SignedInAssembly::JsonDifference(client, kept, "alliance", skipped);
}

bool AllianceE2eReadings::StandInKeeps(int64_t id) {
  return _run.auth.World().Read([id](const local_server::World& world) {
    return local_server::FindAlliance(world.Alliances, id) != nullptr;
  });
}

std::string AllianceE2eReadings::CreateOwn() {
  auto create =
      std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Ours", "en", AllianceLogo{});
  create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
  const SignedInAssembly::Outcome created = _run.Run(create);
  if (created.ok != 1) return "not created: " + created.message;
  if (!_run.FullRefresh()) return "no whole update";
  return MembershipId() ? std::string() : std::string("no membership");
}

std::shared_ptr<const UserAllianceMission> AllianceE2eReadings::OwnMission() {
  std::shared_ptr<const UserAllianceMission> mission;
  _run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto all = user.Alliance()->Missions().All();
    if (!all.empty()) mission = all.front();
  });
  return mission;
}

void AllianceE2eReadings::FinishOwnMissionSoon(int32_t missionId, int32_t points, int64_t inMs) {
  _run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    for (local_server::PlayerMissionRecord& own : player.Alliance->Missions.All) {
      if (own.Id == missionId) own.Points = points;
    }
  });
  const std::optional<int64_t> id = MembershipId();
  const int64_t end = _run.NowMs() + inMs;
  _run.auth.World().Change([&](local_server::World& world) {
    for (local_server::AllianceRecord& alliance : world.Alliances) {
      if (alliance.Id != id) continue;
      for (local_server::AllianceMissionRecord& mission : alliance.Data.Missions.All) {
        if (mission.Id == missionId) mission.WillBeFinishedAt = end;
      }
    }
  });
}

int64_t AllianceE2eReadings::SecondAccount() {
  const int64_t now = _run.NowMs();
  return _run.auth.World().Change(
      [now](local_server::World& world) { return world.SecondAccount(now).Id; });
}

std::string AllianceE2eReadings::AsSecondAccount(std::string_view method,
                                                 const std::string& request) {
  const int64_t now = _run.NowMs();
  return _run.auth.World().Change([&](local_server::World& world) {
    local_server::Account& second = world.SecondAccount(now);
    try {
      if (local_server::IsAllianceUserCommand(method)) {
        const local_server::CommandAnswer answer = local_server::ApplyAllianceUserCommand(
            world, *second.Player, second.Id, method, local_server::RawJson{request}, now);
        return answer.output.value_or("{}");
      }
      return local_server::ApplyAllianceMethod(world, second, method, request, now);
    } catch (const local_server::RuleFault& fault) {
      return "fault " + std::to_string(fault.Code());
    }
  });
}

}  // namespace game::test
