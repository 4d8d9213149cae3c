// Who attacks whom in a scene: built from the attack hits under way, kept by adds and removes,
// and an object that leaves forgotten with an undo that puts it back. The battle switches'
// keys.
#include "game/models/gameplay/modules/scenes/attackers_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

using AttackerIds = std::set<int32_t>;

// The id is given both here and as the key in the scene's objects, and the two must agree.
// StateInfo is dereferenced without being set, so it relies on SceneObject creating it.
std::shared_ptr<SceneObject> AttackingFighter(int32_t id, std::shared_ptr<SceneObjectState> state) {
  auto object = std::make_shared<SceneObject>();
  object->Id = id;
  object->StateInfo->CurrentState = std::move(state);
  return object;
}

// The state names the target; the attacker is whichever object carries the state.
std::shared_ptr<SceneObjectState> HitOn(int32_t targetId) {
  auto state = std::make_shared<SceneObjectState>();
  state->AttackHitState = std::make_shared<AttackHitStateObjectInfo>();
  state->AttackHitState->TargetId = targetId;
  return state;
}

std::shared_ptr<SceneObjectState> AttackEnd() {
  auto state = std::make_shared<SceneObjectState>();
  state->AttackEndState = std::make_shared<AttackEndStateObjectInfo>();
  return state;
}

TEST(AttackersMapTest, TheHitsUnderWayMakeTheMapAndAttackEndsDoNot) {
  Scene::Objects objects;
  objects.Add(1, AttackingFighter(1, SceneObjectState::CreateNothing()));  // the player
  objects.Add(2, AttackingFighter(2, HitOn(1)));
  objects.Add(3, AttackingFighter(3, HitOn(1)));
  objects.Add(4, AttackingFighter(4, AttackEnd()));
  objects.Add(5, AttackingFighter(5, HitOn(2)));
  // The map is keyed by the attacked object and holds the set of its attackers. Objects 2 and 3
  // both hit 1, so key 1 gives {2, 3}, and 5 hitting 2 gives key 2 the set {5}. Object 4 is in
  // neither set, as its attack has ended.
  const AttackersMap map(objects);
  ASSERT_TRUE(map.Get(1));
  EXPECT_EQ(*map.Get(1), (AttackerIds{2, 3}));
  EXPECT_EQ(*map.Get(2), (AttackerIds{5}));
  EXPECT_FALSE(map.Get(4));
}

TEST(AttackersMapTest, AddAndRemoveKeepTheSetsAndRemoveAnswersWhetherThePairWasThere) {
  AttackersMap map;
  EXPECT_FALSE(map.Remove(1, 2));  // no set
  map.Add(1, 2);
  // A repeated pair is held once, so a single Remove is enough to drop it.
  map.Add(1, 2);
  map.Add(1, 3);
  EXPECT_EQ(*map.Get(1), (AttackerIds{2, 3}));
  EXPECT_FALSE(map.Remove(1, 4));
  EXPECT_TRUE(map.Remove(1, 2));
  EXPECT_TRUE(map.Remove(1, 3));
  // A present set does not mean that someone attacks: callers must tell a missing set from an
  // empty one, and check for empty after removals.
  ASSERT_TRUE(map.Get(1));  // stays, empty
  EXPECT_TRUE(map.Get(1)->empty());
}

class AttackersMapForgetTest : public ::testing::Test {
 protected:
  // Removes the object, keeps the undo for the test and returns the attacked ids in the order they
  // were reported. The callback refers to the local list, which is valid because the calls arrive
  // before Remove returns.
  std::vector<int32_t> Forget(int32_t id) {
    std::vector<int32_t> changed;
    undo = map->Remove(id, [&](int32_t attackedId) { changed.push_back(attackedId); });
    return changed;
  }

  // Shared ownership lets a test drop the map while an undo made from it lives on.
  std::shared_ptr<AttackersMap> map = std::make_shared<AttackersMap>();
  std::shared_ptr<const IUndoState<ISharedModel>> undo;
  test::FakeGameplayModel model;
};

TEST_F(AttackersMapForgetTest, AnObjectOutsideEveryAttackGivesTheEmptyUndoAndNoCallback) {
  map->Add(1, 2);
  EXPECT_TRUE(Forget(9).empty());
  // Compared by identity: with nothing to put back, the common empty undo is returned, which lets
  // a caller recognise the case.
  EXPECT_EQ(undo, UndoState::EmptyShared());
  EXPECT_EQ(*map->Get(1), (AttackerIds{2}));
}

TEST_F(AttackersMapForgetTest, ALeavingObjectTakesItsAttackersAndItsAttacksAndTheUndoPutsThemBack) {
  map->Add(7, 2);  // 2 attacks the object 7, which attacks 1 and 3
  map->Add(1, 7);
  map->Add(1, 4);
  map->Add(3, 7);
  map->Add(5, 4);
  // Only the objects that 7 was attacking are reported. Object 7 itself is not, and neither is 5,
  // whose attacker is 4.
  EXPECT_EQ(Forget(7), (std::vector<int32_t>{1, 3}));  // in the map's order
  // The leaving object's own entry goes entirely, while 3, which merely lost its last attacker,
  // keeps an empty set.
  EXPECT_FALSE(map->Get(7));
  EXPECT_EQ(*map->Get(1), (AttackerIds{4}));
  EXPECT_TRUE(map->Get(3)->empty());
  EXPECT_EQ(*map->Get(5), (AttackerIds{4}));

  ASSERT_TRUE(undo && undo != UndoState::EmptyShared());
  undo->Undo(model);
  // Both directions come back: 7 regains its attacker 2, and 7 rejoins the sets of 1 and 3 beside
  // whoever stayed there, so {4} becomes {4, 7}.
  EXPECT_EQ(*map->Get(7), (AttackerIds{2}));
  EXPECT_EQ(*map->Get(1), (AttackerIds{4, 7}));
  EXPECT_EQ(*map->Get(3), (AttackerIds{7}));
}

TEST_F(AttackersMapForgetTest, AnUndoAfterTheMapIsGoneDoesNothing) {
  // Object 7 both attacks and is attacked, so the undo has a set to restore and a pair to add
  // back.
  map->Add(1, 7);
  map->Add(7, 2);
  EXPECT_EQ(Forget(7), (std::vector<int32_t>{1}));
  ASSERT_TRUE(undo && undo != UndoState::EmptyShared()) << "an undo with something to put back";

  // The undo does not keep the map alive: the scene's map goes with its scene.
  const std::weak_ptr<AttackersMap> gone = map;
  // The fixture holds the one owning pointer, so this reset destroys the map unless the undo
  // shares in it.
  map.reset();
  EXPECT_TRUE(gone.expired());

  // No map to write to: the undo neither throws nor reaches the model.
  const test::CallLog before = model.ownLog;
  EXPECT_NO_THROW(undo->Undo(model));
  EXPECT_EQ(model.ownLog, before);
  EXPECT_TRUE(gone.expired()) << "nor makes a map again";
}

TEST(BattleSettingsTest, TheSwitchesReadTheirKeysAndAreOffWhenAbsent) {
  const auto all = json::FromJsonStr<BattleSettings>(R"({"w":1,"d":1,"a":1})");
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->SeparateAttacksEnabled && all->MoveWorkshopToCorpse && all->AutoBattleEnabled);
  // Absent keys must read as off, so settings that lack them leave these features disabled.
  const auto none = json::FromJsonStr<BattleSettings>("{}");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->SeparateAttacksEnabled || none->MoveWorkshopToCorpse ||
               none->AutoBattleEnabled);
  // The switches are written back as the number 1 rather than true, with the same keys in the same
  // order.
  EXPECT_EQ(json::ToJsonStr(*all), R"({"w":1,"d":1,"a":1})");
}

}  // namespace
}  // namespace game
