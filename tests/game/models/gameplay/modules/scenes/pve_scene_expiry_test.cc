// The expiry of PvE locations and groups: what leaves the player's data with a location, in
// which order, and a group whose map names a location the player no longer has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scene_expire.h"
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scenes_group_expired.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/log_capture.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A quest giver offering adventure quest type 7, and a corpse.
constexpr const char* kExpiryStatics =
    R"({"client_localization":{},"s":{"s":[{"i":550001,"q":{"q":[{"i":7}]}},{"i":25001}],)"
    R"("v":[],"b":[],"t":[]}})";

// PvE scenes 11 (the player's corpse 5 and a quest giver 6 in it), 12 and 13; group 3 of scenes
// 11 and 12, group 4 of scene 13.
constexpr const char* kExpiryScenes =
    R"({"so":{"i":1,"t":700},"sp":[{"i":11,"t":1,"so":{"5":{"i":5,"t":25001},)"
    R"("6":{"i":6,"t":550001}},"h":3},{"i":12,"t":1,"h":3},{"i":13,"t":1,"h":4}],)"
    R"("sc":[{"i":3,"t":200,"e":11,"r":{"0":11,"1":12}},{"i":4,"t":301,"e":13,"r":{"0":13}}],)"
    R"("cl":{"o":{"i":7,"t":0},"i":11,"s":5}})";

// Compared with the recorder's entries as plain text, so it must match them to the character.
constexpr const char* kScenesChanged = "ScenesWrapper.OnChanged(IGameplayModelReadonly)";

const base::DateTime kExpiryNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Builds one player over a record with three scenes, two groups, a corpse and two quests. Tests
// run an expiry event and then compare two views: the record, read through the id helpers, and the
// wrappers, read through Scenes(). Both have to lose what expired.
class PveSceneExpiryTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The statics, scenes and quests are in place before the player is built over them.
  PveSceneExpiryTest() {
    statics->Set(test::ReadStaticData(kExpiryStatics));
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(kExpiryScenes);
    // Quest 1 has the type offered by giver 6 in scene 11. Type 9 is offered by no one in the
    // statics, so quest 2 shows that unrelated quests stay.
    data->AdventureQuests = json::FromJsonStr<std::shared_ptr<UserAdventureQuestsData>>(
        R"({"a":[{"i":1,"t":7},{"i":2,"t":9}]})");
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }
  ~PveSceneExpiryTest() override {
    player->Dispose();
    user->Dispose();
  }

  SpScenesWrapper& Scenes() { return *player->Scenes(); }
  // Reads the stored list in its own order, past the wrappers, so ElementsAre also checks that the
  // remaining scenes keep their order.
  std::vector<int32_t> PveSceneIds() const {
    std::vector<int32_t> ids;
    for (const auto& scene : *data->SceneData->PveScenes) ids.push_back(scene->Id);
    return ids;
  }
  std::vector<int32_t> GroupIds() const {
    std::vector<int32_t> ids;
    for (const auto& group : *data->SceneData->PveGroups) ids.push_back(group->Id);
    return ids;
  }
  // Gives types, not quest ids: the starting record yields 7 and 9 for quests 1 and 2.
  std::vector<int32_t> QuestTypes() const {
    std::vector<int32_t> types;
    for (const auto& quest : data->AdventureQuests->All) types.push_back(quest->TypeId);
    return types;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  // Stands in for the refresh service so that a test can ask whether a full refresh was requested.
  std::shared_ptr<test::FakeAutoRefresh> refresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> refreshSlot{refresh};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(PveSceneExpiryTest, AnExpiredSceneTakesThePlayersCorpseAndItsGiversQuestsWithIt) {
  // Taken before the expiry, because afterwards the list no longer has scene 11 while the checks
  // still look at its objects.
  const auto scene = data->SceneData->PveScenes->Get(11);
  ASSERT_NE(Scenes().One(player->EntityId(), 11), nullptr);  // wrapped before it goes
  NEventPveSceneExpire expire(kExpiryNow, scene);
  EXPECT_EQ(expire.ToJson(), R"({"SceneId":11})");
  // The event was built with the scene, but its JSON carries just the id; the removal itself
  // happens here.
  expire.PostProcess(model, kExpiryNow);

  EXPECT_THAT(PveSceneIds(), ElementsAre(12, 13));
  // The wrapper made above must not be handed out again once its scene has left the record.
  EXPECT_EQ(Scenes().One(player->EntityId(), 11), nullptr);
  EXPECT_EQ(scene->Object(5), nullptr) << "the corpse";
  // The giver stays in the detached scene although its quest is dropped; the corpse is what gets
  // taken out.
  EXPECT_NE(scene->Object(6), nullptr);
  // The location named scene 11 and object 5, so keeping it would point at a scene the player no
  // longer has.
  EXPECT_EQ(data->SceneData->CorpseLocation, nullptr);
  EXPECT_THAT(QuestTypes(), ElementsAre(9));
  EXPECT_THAT(GroupIds(), ElementsAre(3, 4)) << "the group expires on its own";
  EXPECT_THAT(events->Recorded(), testing::Contains(kScenesChanged));
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

TEST_F(PveSceneExpiryTest, RemovingASceneThePlayerDoesNotHaveChangesNothing) {
  // Caught by hand because both the code and the text are checked. If the call returns,
  // ADD_FAILURE reports it.
  try {
    Scenes().RemovePveScene(99);
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_STREQ(e.what(), "Scene [ 99 ] of [ 7:User ] was not found.");
  }
  // The failure comes before any change: the scenes, the corpse location and the event list are as
  // the fixture left them.
  EXPECT_THAT(PveSceneIds(), ElementsAre(11, 12, 13));
  EXPECT_NE(data->SceneData->CorpseLocation, nullptr);
  EXPECT_THAT(events->Recorded(), IsEmpty());
}

TEST_F(PveSceneExpiryTest, AnExpiredGroupRemovesItsScenesInMapOrderAndThenItself) {
  // Index 0 is group 3, whose map is 0 to scene 11 and 1 to scene 12. Scene 13 belongs to group 4
  // and must stay.
  NEventPveScenesGroupExpired expire(kExpiryNow, (*data->SceneData->PveGroups)[0]);
  EXPECT_EQ(expire.ToJson(), R"({"GroupId":3})");
  expire.PostProcess(model, kExpiryNow);

  EXPECT_THAT(PveSceneIds(), ElementsAre(13));
  EXPECT_THAT(GroupIds(), ElementsAre(4));
  // The corpse leaves scene 11 first, then each scene leaves the player's scenes.
  EXPECT_THAT(events->Recorded(), ElementsAre("ScenesWrapper.OnChanged(IGameplayModelReadonly)",
                                              kScenesChanged, kScenesChanged));
  EXPECT_FALSE(refresh->ForceRefreshRequired());

  // Groups are the signed-in player's own: another owner's removal does nothing.
  Scenes().Remove(EntityId::User(8), *(*data->SceneData->PveGroups)[0]);
  // After group 3 has gone, index 0 is group 4. It does exist, so it is the owner, user 8 instead
  // of the player's 7, that keeps it from being removed.
  EXPECT_THAT(GroupIds(), ElementsAre(4));
}

TEST_F(PveSceneExpiryTest, AGroupSceneThatIsGoneIsSkippedAndAFullRefreshAskedFor) {
  // Created before the event runs, so that the error logged during it is captured.
  test_support::LogCapture logs;
  const auto group = (*data->SceneData->PveGroups)[0];
  // The unknown scene 99 sits between two real ones. If the loop ended there, scene 12 would be
  // left behind and the check for 13 alone would fail.
  group->Scenes = base::Dictionary<int32_t, int32_t>();
  group->Scenes->Add(0, 11);
  group->Scenes->Add(1, 99);
  group->Scenes->Add(2, 12);
  NEventPveScenesGroupExpired(kExpiryNow, group).PostProcess(model, kExpiryNow);

  EXPECT_THAT(PveSceneIds(), ElementsAre(13));
  EXPECT_THAT(GroupIds(), ElementsAre(4));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "scene 99 of group 3 is gone"));
  // The two tests above, where the scenes are found, expect false; here the missing scene makes
  // the difference.
  EXPECT_TRUE(refresh->ForceRefreshRequired());
}

}  // namespace
}  // namespace game
