// The scene ground over the new player's home sector: one view model per object in the map of
// each of its kinds (a decoration that is also a quest giver in both), the entries kept across
// refreshes and replaced when an object changes kind, a map pushed only when its keys changed,
// nothing changed while a server-kept form is open, and every map cleared on leaving for the map.

#include "game/view_models/modules/scene_ground/scene_ground_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/event_handlers.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/recording_game_notifications.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// Compares the ground's maps with id sets worked out from the model itself. A test changes the
// model through Edit(), raises a change event and runs a frame before it looks at the maps again.
class SceneGroundTest : public test::SectorViewModelFixture {
 protected:
  // The base goes first because it supplies the static data. The changed copy is set before the
  // ground is made, so its first fill already sees the quest-giving decoration.
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    // A decoration type that gives quests too.
    auto data = test::CopyStaticData(*statics->Data());
    for (auto& type : *data->UserScene->Objects) {
      // Once `giverType` is set the condition fails, so just one decoration type becomes a giver.
      // Null types are skipped.
      if (type && type->IsDecor() && !giverType) {
        type->QuestGiver = std::make_shared<QuestGiverType>();
        giverType = type->Id;
      }
    }
    statics->Set(data);
    ground = std::make_shared<SceneGroundViewModel>();
    ground->Enable();
    Frame();
  }

  // The sector's objects that `select` accepts, by id.
  std::set<int32_t> Ids(
      const std::function<bool(const SceneObject&, const SceneObjectType*)>& select) {
    std::set<int32_t> ids;
    const auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (!object) continue;
      // The type can be null, so predicates that use it test it first. The raw pointer is good for
      // this call only, as its owner goes at the end of the pass.
      const auto type = object->Type(*statics->Data());
      if (select(*object, type.get())) ids.insert(id);
    }
    return ids;
  }
  // Reduces a map to its ids; as a set it compares without regard to the map's order.
  template <class TViewModel>
  static std::set<int32_t> Keys(const core::Map<int32_t, TViewModel>& map) {
    std::set<int32_t> keys;
    for (const auto& [key, viewModel] : map) keys.insert(key);
    return keys;
  }
  void SceneChanged() {
    // Raises the event and changes no data, so a test edits the model first, or leaves it alone to
    // check a refresh with nothing new.
    Edit([](CompositeModel& model) { model.User().Scenes()->OnChanged.Enqueue(); });
    Frame();
  }

  std::optional<SceneObjectTypeId> giverType;
  // These services are members, so they are in place before SetUp() builds the ground.
  core::test::ScopedService<IGameNotificationService> notificationsSlot{
      std::make_shared<test::RecordingGameNotifications>()};
  core::test::ScopedService<ISoundService> soundsSlot{
      std::make_shared<test::RecordingSoundService>()};
  std::shared_ptr<SceneGroundViewModel> ground;  // made in SetUp
};

// Each expected set is worked out from the model, so an object in a wrong map shows as an extra or
// a missing id.
TEST_F(SceneGroundTest, EachKindsMapHoldsTheSectorsObjectsOfThatKind) {
  ASSERT_TRUE(giverType.has_value());
  using Type = const SceneObjectType*;
  EXPECT_EQ(Keys(ground->Players), Ids([](const SceneObject& o, Type) { return o.IsPlayer(); }));
  EXPECT_EQ(Keys(ground->Resources),
            Ids([](const SceneObject& o, Type) { return o.IsResource(); }));
  // Treasures and corpses share one map.
  EXPECT_EQ(Keys(ground->Chests),
            Ids([](const SceneObject& o, Type) { return o.IsTreasure() || o.IsCorpse(); }));
  EXPECT_EQ(Keys(ground->Mobs), Ids([](const SceneObject& o, Type) { return o.IsMob(); }));
  // The narrower kind wins: a type that is both furniture and a trap is expected in Traps, and in
  // neither Furniture nor Buildings.
  EXPECT_EQ(Keys(ground->Buildings), Ids([](const SceneObject&, Type t) {
              return t && t->IsBuilding() && !t->IsFurniture();
            }));
  EXPECT_EQ(Keys(ground->Furniture), Ids([](const SceneObject&, Type t) {
              return t && t->IsFurniture() && !t->IsTrap() && !t->IsSpawner();
            }));
  EXPECT_EQ(Keys(ground->Traps), Ids([](const SceneObject&, Type t) { return t && t->IsTrap(); }));
  EXPECT_EQ(Keys(ground->Spawners),
            Ids([](const SceneObject&, Type t) { return t && t->IsSpawner(); }));
  EXPECT_EQ(Keys(ground->Portals),
            Ids([](const SceneObject&, Type t) { return t && t->IsPortal(); }));
  const auto givers = Ids([&](const SceneObject& o, Type) { return o.TypeId == *giverType; });
  // With no such object in the sector the loop below would check nothing.
  ASSERT_FALSE(givers.empty());
  EXPECT_EQ(Keys(ground->QuestGivers), givers);
  for (const int32_t id : givers) {
    EXPECT_EQ(Keys(ground->Decorations).count(id), 1u) << "a giving decoration is in both maps";
  }
  // Two empty sets are equal as well, so these kinds must have objects for their comparisons to
  // mean something.
  EXPECT_FALSE(Keys(ground->Players).empty());
  EXPECT_FALSE(Keys(ground->Mobs).empty());
  EXPECT_FALSE(Keys(ground->Chests).empty());
}

TEST_F(SceneGroundTest, EntriesStayAcrossRefreshesAndAnObjectChangingKindMovesMaps) {
  ASSERT_GT(ground->Mobs.Count(), 0);
  // A copy of the entry, kept to check later that a refresh left the same view model in place.
  const auto [mobId, mobViewModel] = *ground->Mobs.begin();
  // Declared before the subscriptions that refer to them, so the counters outlive them.
  int32_t mobPushes = 0;
  int32_t resourcePushes = 0;
  const auto countMobs =
      ground->Mobs.GetViewMap()->OnChange().SubscribeScoped([&] { ++mobPushes; });
  const auto countResources =
      ground->Resources.GetViewMap()->OnChange().SubscribeScoped([&] { ++resourcePushes; });

  SceneChanged();
  // A change event alone pushes nothing; the map's keys have to differ.
  EXPECT_EQ(mobPushes, 0) << "the same keys";
  EXPECT_EQ(ground->Mobs.Item(mobId), mobViewModel) << "kept";

  // The mob turns into a resource between two refreshes.
  Edit([&, id = mobId](CompositeModel& model) {
    const auto object = model.User().Scenes()->Sector()->Object(id);
    // The object keeps its id and only its info changes, so the same key has to leave one map and
    // enter the other.
    object->MobInfo = nullptr;
    object->ResourceInfo = std::make_shared<ResourceObjectInfo>();
  });
  SceneChanged();
  EXPECT_EQ(Keys(ground->Mobs).count(mobId), 0u);
  EXPECT_EQ(Keys(ground->Resources).count(mobId), 1u);
  // Each counter goes from 0 to 1: one push for the map that lost the key and one for the map that
  // gained it.
  EXPECT_EQ(mobPushes, 1);
  EXPECT_EQ(resourcePushes, 1);
}

// The removed object first stays in the maps, then goes once the form is closed, and at last
// everything goes.
TEST_F(SceneGroundTest, AServerKeptFormFreezesTheMapsAndLeavingClearsThem) {
  const int32_t mobs = ground->Mobs.Count();
  ASSERT_GT(mobs, 0);
  const int32_t removed = ground->Mobs.begin()->first;
  Edit([&](CompositeModel& model) {
    // The form and the removal share one edit, so the ground cannot see the object gone while no
    // form is open.
    model.User().OpenedForms()->Add(static_cast<OpenedFormTypeId>(1));
    (void)model.User().Scenes()->Sector()->RemoveObject(removed);
  });
  SceneChanged();
  EXPECT_EQ(ground->Mobs.Count(), mobs) << "nothing changes while the form is open";

  Edit([](CompositeModel& model) { model.User().OpenedForms()->RemoveAt(0); });
  // The removal made under the form was not lost: the next change event after closing it brings
  // the count to one less.
  SceneChanged();
  EXPECT_EQ(ground->Mobs.Count(), mobs - 1);

  // Cleared so that the message found below comes from this departure.
  logs.Clear();
  Edit([](CompositeModel& model) {
    // A null scene state puts the player on the map. The event raised is the map's own, not the
    // scenes' one.
    model.User().Data()->MapData->InSceneState = nullptr;
    model.User().Map()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Start clearing scene objects"));
  // Counts are not negative, so a sum of zero means that every one of the eleven maps is empty.
  EXPECT_EQ(ground->Players.Count() + ground->Resources.Count() + ground->Chests.Count() +
                ground->Mobs.Count() + ground->Buildings.Count() + ground->Furniture.Count() +
                ground->Spawners.Count() + ground->Traps.Count() + ground->Decorations.Count() +
                ground->Portals.Count() + ground->QuestGivers.Count(),
            0);
}

// Covers a ground enabled while there is no scene: it starts empty and has to pick up the scene,
// and its events, on arrival.
TEST_F(SceneGroundTest, AGroundSubscribedOnTheMapFollowsTheSceneItEntersLater) {
  std::shared_ptr<UserMapStateInScene> inScene;
  Edit([&](CompositeModel& model) {
    // The state is held here so that the same one can be put back later.
    inScene = model.User().Data()->MapData->InSceneState;
    model.User().Data()->MapData->InSceneState = nullptr;
  });
  // A second ground beside the fixture's; just this one is checked.
  auto later = std::make_shared<SceneGroundViewModel>();
  later->Enable();
  Frame();
  EXPECT_EQ(later->Mobs.Count(), 0);

  Edit([&](CompositeModel& model) {
    model.User().Data()->MapData->InSceneState = inScene;
    model.User().Map()->OnChanged.Enqueue();
  });
  Frame();
  Frame();
  const int32_t mobs = later->Mobs.Count();
  ASSERT_GT(mobs, 0);

  // The scene's own change event reaches the ground subscribed again.
  Edit([&](CompositeModel& model) {
    auto* sector = model.User().Scenes()->Sector();
    (void)sector->RemoveObject(later->Mobs.begin()->first);
    // This is the sector's own event, not the one SceneChanged() raises, so the ground must have
    // subscribed to the scene it entered.
    sector->OnChanged().Enqueue();
  });
  Frame();
  EXPECT_EQ(later->Mobs.Count(), mobs - 1);
}

}  // namespace
}  // namespace game
