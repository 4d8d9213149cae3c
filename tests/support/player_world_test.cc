/*
 * Checks the player world that the other model tests stand on, so that a change to the new
 * player's seed data shows up here first. Each test gets a PlayerWorld of its own, built by the
 * fixture's default constructor, and reads it from two sides: the raw records under `data` and the
 * wrappers over them. Some expected values are literals, while others come from a second
 * NewPlayerState, so the model is compared with what the local server would keep. No normalizer
 * runs here, so the times are still those of the kept data. The last test alone changes the world,
 * by joining an alliance.
 */
#include "support/player_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/adviser_rules.h"
#include "apps/local_server/challenge_records.h"
#include "apps/local_server/daily_quest_records.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"

namespace game::test {
namespace {

// gtest makes a new object of this class for each TEST_F, so a test may change `data` or `model`
// without the next one seeing it.
class PlayerWorldTest : public ::testing::Test, protected PlayerWorld {};

TEST_F(PlayerWorldTest, ThePlayerStandsInItsSectorWithItsObjectsAndLocations) {
  // The pointer is asserted before use, since a failed ASSERT ends the test where an EXPECT would
  // go on to dereference it.
  const ISpSceneWrapperReadonly* current = Scenes().Current();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Id(), 1);
  EXPECT_EQ(current->TypeId(), SceneTypeId::Homebase);
  EXPECT_TRUE(Scenes().IsSectorCurrent());
  ASSERT_TRUE(Sector().Data()->SceneObjects);
  // The count is taken from the server's own state, so an object added to the new sector needs no
  // edit here; what is checked is that none is lost or doubled on the way into the model.
  EXPECT_EQ(Sector().Data()->SceneObjects->size(),
            local_server::NewPlayerState(1, kPlayerWorldSignIn).Scenes.Sector.Objects.size())
      << "the stand-in's new sector, as kept";
  EXPECT_TRUE(current->Player());
  ASSERT_TRUE(data->SceneData->PveScenes);
  EXPECT_EQ(data->SceneData->PveScenes->Count(), 2);
  ASSERT_TRUE(data->HeroData);
  EXPECT_FALSE(data->HeroData->IsDying);
  EXPECT_GT(data->HeroData->Hunger, 0);
  EXPECT_GT(data->HeroData->Thirst, 0);
  // The kept data must lie behind the sign-in by the whole gap. A PlayerWorld that brought the
  // data forward while building it would fail here and leave tests of the normalizer nothing to
  // do.
  EXPECT_EQ(data->NormalizationTime.ToUnixTimeMilliseconds(),
            kPlayerWorldSignIn - local_server::kFirstSignInGapMs);
}

TEST_F(PlayerWorldTest, TheModelHoldsTheKeptContainersHeroAndHorse) {
  ASSERT_TRUE(data->InventoryData && data->InventoryData->Inventory);
  const InventoryContainer& own = *data->InventoryData->Inventory;
  EXPECT_EQ(own.Id, 1);
  // This literal and the next move together: five storages are held and 6 is the next id to give
  // out, so seeding another storage changes both.
  EXPECT_EQ(own.NextStorageId, 6);
  EXPECT_EQ(own.Storages.size(), 5u);
  ASSERT_TRUE(data->InventoriesData);
  EXPECT_EQ(data->InventoriesData->NextInventoryId, 104);
  ASSERT_TRUE(data->HeroData);
  EXPECT_EQ(data->HeroData->Level, 2);
  EXPECT_DOUBLE_EQ(data->HeroData->Experience, 140);
  ASSERT_TRUE(data->TransportData && data->TransportData->Transports);
  EXPECT_EQ(data->TransportData->Transports->size(), 1u);
  ASSERT_TRUE(data->TransportData->Inventory);
  // The transport's container has id 2 beside the player's own 1 above; the two must stay apart.
  EXPECT_EQ(data->TransportData->Inventory->Id, 2);
}

TEST_F(PlayerWorldTest, TheNewPlayerHoldsItsRaidChatAndRatingPartsAndNoAlliance) {
  EXPECT_FALSE(Raids().Enabled());
  EXPECT_EQ(Raids().AttacksLeft(), 3);
  ASSERT_TRUE(Raids().Report()) << "the unread report of the raid before the first sign-in";
  EXPECT_EQ(Raids().Report()->AttackerId, 9001);
  // The size is asserted, not just expected, because front() on an empty collection is undefined.
  ASSERT_EQ(Raids().StolenItems().All().size(), 1u);
  EXPECT_EQ(Raids().StolenItems().All().front()->Count, 3);
  EXPECT_FALSE(Raids().Targets().empty());
  // Two levels are checked, the outer value and the one it holds, because the next line
  // dereferences both.
  ASSERT_TRUE(Chat().Rooms() && *Chat().Rooms());
  EXPECT_EQ((*Chat().Rooms())->size(), 2u) << "the map room and the en_US room";
  EXPECT_TRUE(data->RatingData);
  // The two checks differ: this one reads the player's own part, the next the alliance loaded into
  // `model`. A new player has neither.
  EXPECT_FALSE(Alliance().InAlliance());
  EXPECT_FALSE(model.Alliance());
}

TEST_F(PlayerWorldTest, TheQuestsPartsReadAsTheStandInKeepsThemForANewPlayer) {
  // This state is built apart from the fixture's data but for the same sign-in time, so the
  // comparisons below fail if the model drops or alters a part between the server's records and
  // the wrappers.
  const local_server::PlayerState kept = local_server::NewPlayerState(1, kPlayerWorldSignIn);
  ASSERT_TRUE(kept.Challenges && kept.Challenges->All && kept.Challenges->OldDaily);
  EXPECT_EQ(Challenges().All().size(), kept.Challenges->All->size());
  EXPECT_EQ(Challenges().Points(), kept.Challenges->Points);
  EXPECT_EQ(Challenges().Rerolls(), 0);
  for (const auto& challenge : Challenges().All()) {
    ASSERT_TRUE(challenge);
    EXPECT_FALSE(challenge->IsRewardTaken) << challenge->Id;
    // A null here would mean a challenge the player holds but whose requirement cannot be found by
    // its id.
    EXPECT_NE(Challenges().Required(challenge->Id), nullptr);
  }
  EXPECT_EQ(Challenges().OldCards().All().size(), kept.Challenges->OldDaily->Cards.size());
  EXPECT_TRUE(Challenges().Chest().Current()) << "the chest at the first initial one";

  ASSERT_TRUE(kept.DailyQuests);
  ASSERT_TRUE(DailyQuests().HasData());
  EXPECT_EQ(DailyQuests().Rank(), DailyQuestRankTypeId::Bronze);
  EXPECT_EQ(DailyQuests().Get().size(), kept.DailyQuests->ActiveQuests.size());
  // The uncompleted count equals the number of active quests, which means that no quest starts out
  // completed.
  EXPECT_EQ(DailyQuests().GetUncompletedQuestsCount(),
            static_cast<int32_t>(kept.DailyQuests->ActiveQuests.size()));
  EXPECT_FALSE(DailyQuests().IsTotalCompletionRewardTaken());
  EXPECT_EQ(DailyQuests().RerollsCount(), 0);

  ASSERT_TRUE(kept.Factions);
  // Equal sizes, together with the lookup of each kept faction below, also rule out a faction in
  // the model that the server does not keep.
  ASSERT_EQ(Factions().All().size(), kept.Factions->All.size());
  for (const local_server::FactionRecord& faction : kept.Factions->All) {
    SCOPED_TRACE(faction.Type);
    const auto held = Factions().One(static_cast<FactionType>(faction.Type));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Reputation(), faction.Reputation);
    EXPECT_EQ(held->Achievements().All().size(), faction.Achievements.size());
  }
  // The check uses the kept time, which is earlier than the sign-in by the gap, so it is stricter
  // than asking at the sign-in itself.
  EXPECT_NO_THROW(Factions().EnsureCanGiveNewQuest(data->NormalizationTime))
      << "the first event is due before the first sign-in";

  EXPECT_TRUE(AdventureQuests().All().empty());
  // Written as a negation so that both a missing record and an empty one pass; the wizard line
  // below does the same.
  EXPECT_FALSE(kept.AdventureQuests && !kept.AdventureQuests->All.empty());
  EXPECT_FALSE(kept.Wizard && !kept.Wizard->TriggerExposures.empty());
  // An id without a record reads as zero.
  EXPECT_EQ(Wizard().GetTotalExposures(1), 0);
  EXPECT_EQ(Wizard().GetCompletions(1), 0);
}

TEST_F(PlayerWorldTest, JoiningTheNeighboursAllianceLoadsItAsTheServerKeepsItButForAnInvitation) {
  struct Case {
    AllianceMemberRankId rank;
    bool inAlliance;
  };
  // The cases share one world, and the invitation comes last on purpose of the checks: it follows
  // a Leader join, so a room or membership left over from that join would be caught.
  for (const Case& c :
       {Case{AllianceMemberRankId::Member, true}, Case{AllianceMemberRankId::Leader, true},
        Case{AllianceMemberRankId::Invited, false}}) {
    SCOPED_TRACE(static_cast<int32_t>(c.rank));
    // Drops the alliance loaded by the case before. An invitation loads none, so without this the
    // Leader case's alliance would still be there when the Invited case expects null.
    model.alliance.reset();
    JoinNeighboursAlliance(c.rank);
    EXPECT_EQ(Alliance().InAlliance(), c.inAlliance);
    // Taken anew in each pass, after the join, because the join rebuilds the player and a
    // reference from an earlier pass would dangle.
    const std::vector<RoomId>& rooms = **Chat().Rooms();
    const auto allianceRoom = std::find_if(rooms.begin(), rooms.end(), [](const RoomId& room) {
      return room.Type == ChatRoomType::Alliance;
    });
    // The new player's two rooms, plus the alliance's for a member: 2 + 1 = 3.
    ASSERT_EQ(rooms.size(), c.inAlliance ? 3u : 2u);
    if (c.inAlliance) {
      ASSERT_NE(allianceRoom, rooms.end());
      EXPECT_EQ(allianceRoom->Id, 1'000'077) << "the room of alliance 77";
    } else {
      EXPECT_EQ(allianceRoom, rooms.end()) << "an invitation brings no room";
    }
    if (!c.inAlliance) {
      ASSERT_EQ(Alliance().Invitations().size(), 1u);
      EXPECT_EQ(Alliance().Invitations().front()->AllianceId, 77);
      EXPECT_EQ(Alliance().Invitations().front()->InviterUserId, 9002) << "Birch, its leader";
      EXPECT_FALSE(model.Alliance());
      continue;
    }
    EXPECT_EQ(Alliance().Id(), 77);
    EXPECT_EQ(Alliance().RankId(), c.rank);
    const ISpAllianceWrapperReadonly* loaded = model.Alliance();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Id(), 77);
    EXPECT_FALSE(loaded->Name().empty());
    const auto& members = loaded->Membership().Members();
    EXPECT_EQ(members.Count(), 3) << "Birch, Ash and the player";
    ASSERT_TRUE(members.One(kPlayerWorldUserId));
    EXPECT_EQ(members.One(kPlayerWorldUserId)->Rank, c.rank);
    ASSERT_TRUE(members.One(9002));
    // Birch keeps the Leader rank even when the player joins as Leader, so in that case two
    // members hold it.
    EXPECT_EQ(members.One(9002)->Rank, AllianceMemberRankId::Leader);
    ASSERT_TRUE(model.AllianceNotes().Get(77));
    // The cached public record and the loaded alliance are separate copies; their names must
    // agree.
    EXPECT_EQ(model.AllianceNotes().Get(77)->Name, loaded->Name());
  }
}

}  // namespace
}  // namespace game::test
