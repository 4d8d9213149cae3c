/*
 * Builds a player's model from the local server's own rules, so that tests start from state the
 * server would produce. Server records are turned into client records by a JSON round trip in
 * AsClientRecord. The data is changed first and Rebuild then makes a new ModulesUser over it,
 * which replaces the model's player. JoinNeighboursAlliance follows the same path for the alliance
 * and chat sections.
 */
#include "support/player_world.h"

#include <memory>
#include <string_view>
#include <vector>

#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/chat_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

namespace {

// The kept record read as the client reads the server's JSON of it.
template <class T, class TKept>
std::shared_ptr<T> AsClientRecord(const TKept& kept) {
  // The two sides have separate types that share a JSON form, so a field missing from that form
  // does not carry over.
  return std::make_shared<T>(*json::FromJsonStr<T>(json::ToJsonStr(kept)));
}

}  // namespace

std::shared_ptr<UserGameData> NewPlayerWorldData(int64_t signInMs) {
  return AsClientRecord<UserGameData>(local_server::NewPlayerState(kPlayerWorldUserId, signInMs));
}

void RemoveSectorObjects(UserGameData& data, SceneObjectTypeId type) {
  if (!data.SceneData || !data.SceneData->SectorScene) return;
  Scene& sector = *data.SceneData->SectorScene;
  if (!sector.SceneObjects) return;
  // Ids are collected first, because removing from the map while looping over it could invalidate
  // the loop.
  std::vector<int32_t> ids;
  for (const auto& [id, object] : *sector.SceneObjects) {
    if (object && object->TypeId == type) ids.push_back(id);
  }
  for (const int32_t id : ids) sector.SceneObjects->Remove(id);
}

// The delegated constructor loads the static data before the player is built. The record is then
// assigned in place, so holders of the `data` pointer see the new content.
PlayerWorld::PlayerWorld(int64_t signInMs) : PlayerWorld(local_server::StaticDataText()) {
  *data = *NewPlayerWorldData(signInMs);
  Rebuild();
}

PlayerWorld::~PlayerWorld() {
  // The constructor that takes the statics text makes no player, so this can be null until
  // Rebuild.
  if (player) player->Dispose();
  user->Dispose();
}

void PlayerWorld::Rebuild() {
  // The old player is disposed before another is made over the same record; a pointer to it kept
  // by a test goes stale.
  if (player) player->Dispose();
  player = std::make_shared<ModulesUser>(model, data, kPlayerWorldUserId);
  model.player = player;
}

void PlayerWorld::JoinNeighboursAlliance(AllianceMemberRankId rank) {
  local_server::World world;
  world.Neighbours = local_server::SeededNeighbours();
  local_server::AllianceRecord alliance = local_server::NeighboursAlliance(world.Neighbours);
  const int64_t joined = data->NormalizationTime.ToUnixTimeMilliseconds();
  local_server::AllianceMembershipRecord& membership = alliance.Data.MembershipData;
  // An invited player gets an invitation and no member entry; other ranks are written as the
  // member's rank number.
  if (rank == AllianceMemberRankId::Invited) {
    membership.Invitations.push_back({.InvitedUserId = kPlayerWorldUserId,
                                      .InviterUserId = alliance.Data.CreatorUserId,
                                      .Date = joined});
  } else {
    membership.Members.push_back({.UserId = kPlayerWorldUserId,
                                  .Rank = static_cast<int32_t>(rank),
                                  .JoinDate = joined,
                                  .LastActivityDate = joined});
  }
  // The world takes a copy, so the membership has to be complete by now.
  world.Alliances.push_back(alliance);
  local_server::PlayerState state;
  local_server::SettleAllianceMembership(world, kPlayerWorldUserId, state);
  data->AllianceData = AsClientRecord<UserAllianceData>(*state.Alliance);
  if (data->ChatData) {
    // The player's existing chat is carried over, so that the room is settled on top of it and not
    // on an empty section.
    state.Chat =
        *json::FromJsonStr<local_server::PlayerChatSection>(json::ToJsonStr(*data->ChatData));
  }
  local_server::SettleAllianceChatRoom(world, state);
  data->ChatData = AsClientRecord<UserChatData>(state.Chat);
  Rebuild();
  // An invitee stops here with the alliance and chat sections updated, but without the alliance's
  // note or wrapper in the model.
  if (rank == AllianceMemberRankId::Invited) return;
  auto note = json::FromJsonStr<AllianceNote>(local_server::AllianceNoteJson(alliance));
  model.notes.Update(std::make_shared<AllianceNote>(*note));
  model.alliance = std::make_unique<FakeSpAllianceWrapper>(
      model, log, alliance.Id, alliance.Name, alliance.SegmentId,
      AsClientRecord<AllianceGameData>(alliance.Data));
}

PlayerWorld::PlayerWorld(std::string_view staticsJson) {
  statics->Set(test::ReadStaticData(staticsJson));
}

}  // namespace game::test
