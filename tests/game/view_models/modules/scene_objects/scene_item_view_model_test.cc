/*
 * Drives the view model of one scene object over a live sector and checks which events make it
 * refresh, when its snapshot is pushed to the view, and what a mob adds: attackers, blood, death
 * by the hits under way and a refused attack. A typical test takes an object from the sector,
 * shows a view model for it, changes the model inside Edit and runs Frame before it looks at the
 * result, because the view models hear of edits on a frame. Refresh counts are compared with a
 * baseline read after the view model is shown. The objects are the model's own, so writing to one
 * inside Edit changes the model.
 */
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/keyed_event_route.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/scene_objects/mob_scene_item_view_model.h"
#include "support/fake_error_classifier.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// A scene item that counts its refreshes.
class CountingSceneItem final : public SceneItemViewModel {
 public:
  VIEW_MODEL(CountingSceneItem, SceneItemViewModel)

  int refreshes = 0;

 protected:
  // Counts first and then passes the same guard on, so the item still behaves as a plain scene
  // item while the tests see each call.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    ++refreshes;
    SceneItemViewModel::Refresh(guard);
  }
};

class SceneItemViewModelTest : public test::SectorViewModelFixture {};

// Two items are shown so that each step has a witness: one must refresh by exactly one, the other
// must not move.
TEST_F(SceneItemViewModelTest, RefreshesOnItsOwnObjectAndStorageOnly) {
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  const auto other = SectorObject([](const SceneObject& o) { return o.IsResource(); });
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(other, nullptr);
  const auto chestItem = Shown<CountingSceneItem>(chest);
  const auto otherItem = Shown<CountingSceneItem>(other);
  ASSERT_NE(chestItem->SceneObject.GetViewProperty()->Value(), nullptr);
  EXPECT_EQ(chestItem->SceneObject.GetViewProperty()->Value()->Id, chest->Id);
  // Showing an item may refresh it already, so the baselines are read here and only the
  // differences are checked.
  const int chestBefore = chestItem->refreshes;
  const int otherBefore = otherItem->refreshes;

  // The chest itself is left as it is: the event alone must cause the refresh, even though the
  // snapshot has nothing new to push.
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(chest); });
  Frame();
  EXPECT_EQ(chestItem->refreshes, chestBefore + 1);
  EXPECT_EQ(otherItem->refreshes, otherBefore) << "another object's change";

  // No object event is queued here, so the refresh can only come from the item's subscription to
  // the chest's storage. The chest must hold at least one item for front() to be valid. The
  // expected + 2 is the event above plus this change.
  Edit([&](CompositeModel& model) {
    const auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(chest.get());
    const auto item = storage->Items().All().front();
    (void)storage->Subtract(item->Id, 1);
  });
  Frame();
  EXPECT_EQ(chestItem->refreshes, chestBefore + 2) << "its storage changed";
  EXPECT_EQ(otherItem->refreshes, otherBefore);
}

TEST_F(SceneItemViewModelTest, ObjectEventsReachOnlyTheViewModelsOfTheirIdThroughOneRoute) {
  using ObjectRoute = core::KeyedEventRoute<IGameplayModelReadonly, std::shared_ptr<SceneObject>,
                                            SceneObjectEventKey>;
  std::vector<std::shared_ptr<SceneObject>> mobs;
  std::vector<std::shared_ptr<SceneObject>> others;
  {
    // The block ends the read guard before the edits further down.
    const auto guard = Read();
    for (const auto& object : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (!object.second) continue;
      // Anything that is not a mob counts as other, and three of each kind are enough for the
      // checks.
      auto& into = object.second->IsMob() ? mobs : others;
      if (into.size() < 3) into.push_back(object.second);
    }
  }
  // Only mobs[0] is used, while the expected counts below index exactly three others.
  ASSERT_GE(mobs.size(), 1u);
  ASSERT_EQ(others.size(), 3u);
  std::vector<std::shared_ptr<CountingSceneItem>> items;
  for (const auto& object : others) items.push_back(Shown<CountingSceneItem>(object));
  const auto mob = Shown<MobSceneItemViewModel>(mobs[0]);
  // Subscribed after the mob is shown, so its first snapshot is not among the notices.
  int mobNotices = 0;
  mob->SceneObject.GetViewProperty()->OnChange().Subscribe([&] { ++mobNotices; });
  // A second view model of the same object, as a map and its popup may hold.
  const auto twin = Shown<CountingSceneItem>(others[1]);
  {
    const auto guard = Read();
    auto& scenes = *guard.Model()->User().Scenes();
    // Five view models are enabled but the twin shares the key of others[1], so the route holds 3
    // + 1 = 4 keys.
    EXPECT_EQ(ObjectRoute::Of(scenes.OnObjectChanged)->KeysCount(), 4u) << "one key per object";
    // Of the five only the mob listens for attackers, hence one key on this event.
    EXPECT_EQ(ObjectRoute::Of(scenes.Current()->OnAttackersChanged())->KeysCount(), 1u)
        << "the actors only";
  }
  // The order matters to the expectations: indexes 0 to 2 are the items and index 3 is the twin.
  const auto counts = [&] {
    std::vector<int> out;
    for (const auto& item : items) out.push_back(item->refreshes);
    out.push_back(twin->refreshes);
    return out;
  };
  const std::vector<int> before = counts();

  // The object rebuilt under the same id, as a full update would hand it.
  const auto rebuilt = std::make_shared<SceneObject>(*others[1]);
  // The rebuilt object has another address, so only a lookup by id finds its listeners. Indexes 1
  // and 3 show others[1] and each go up by one.
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(rebuilt); });
  Frame();
  EXPECT_EQ(counts(), (std::vector<int>{before[0], before[1] + 1, before[2], before[3] + 1}));

  // The hog's attackers change: only its view model hears it.
  Edit([&](CompositeModel& model) {
    // others[0] is the attacker here, not the one attacked, so its own item stays as it was and
    // the counts repeat the previous expectation.
    model.User().Scenes()->Sector()->AddAttacker(mobs[0]->Id, others[0]->Id);
  });
  Frame();
  EXPECT_EQ(counts(), (std::vector<int>{before[0], before[1] + 1, before[2], before[3] + 1}));
  // One notice in all also shows that the earlier event of others[1] pushed nothing to the mob.
  EXPECT_EQ(mobNotices, 1) << "the attackers reached the hog's snapshot";

  // Both view models of others[1] have to go before its key does. With the mob's key gone too, 4 -
  // 2 leaves the keys of others[0] and others[2].
  items[1]->Disable();
  twin->Disable();
  mob->Disable();
  const auto guard = Read();
  EXPECT_EQ(ObjectRoute::Of(guard.Model()->User().Scenes()->OnObjectChanged)->KeysCount(), 2u)
      << "a disabled view model leaves the route";
}

TEST_F(SceneItemViewModelTest, HandedAnotherObjectItFollowsTheNewId) {
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  const auto other = SectorObject([](const SceneObject& o) { return o.IsResource(); });
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(other, nullptr);
  const auto item = Shown<CountingSceneItem>(chest);
  {
    const auto guard = Read();
    item->Set(guard, other);
  }
  // Lets the hand-over settle before the baseline is read, so its own refresh is not mistaken for
  // one caused by the old id.
  Frame();
  EXPECT_EQ(item->SceneObject.GetViewProperty()->Value()->Id, other->Id);
  const int before = item->refreshes;
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(chest); });
  Frame();
  EXPECT_EQ(item->refreshes, before) << "the old id";
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(other); });
  Frame();
  EXPECT_EQ(item->refreshes, before + 1);
}

TEST_F(SceneItemViewModelTest, SubscribedWhileAFormHidesTheSceneItFollowsTheStorageOnceItIsBack) {
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(chest, nullptr);
  // Looks the storage up anew and takes one unit of its first item. It runs twice in this test, so
  // the chest must start with at least two units.
  const auto takeOne = [&](CompositeModel& model) {
    const auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(chest.get());
    (void)storage->Subtract(storage->Items().All().front()->Id, 1);
  };
  // The form is opened before the item is shown, so the item subscribes while the user counts as
  // out of the scene.
  Edit([](CompositeModel& model) { model.User().OpenedForms()->Add(OpenedFormTypeId::KittyPlay); });
  Frame();
  {
    const auto guard = Read();
    ASSERT_FALSE(SceneItemViewModel::UserInScene(*guard.Model())) << "a server-kept form";
  }
  const auto item = Shown<CountingSceneItem>(chest);
  const int first = item->refreshes;
  Edit(takeOne);
  Frame();
  EXPECT_EQ(item->refreshes, first) << "no scene, no storage subscription";

  // Index 0 is the form added above, which holds as long as no other form was open before it.
  Edit([](CompositeModel& model) { model.User().OpenedForms()->RemoveAt(0); });
  // Two frames let the closing and what it postpones finish before the count is read. A refresh
  // arriving later would break the exact + 1 at the end.
  Frame();
  Frame();
  const int back = item->refreshes;
  EXPECT_GT(back, first) << "the form's closing refreshes and resubscribes";
  Edit(takeOne);
  Frame();
  EXPECT_EQ(item->refreshes, back + 1);
}

TEST_F(SceneItemViewModelTest, PushesTheSnapshotOnlyWhenTheObjectChanged) {
  const auto mob = SectorObject([](const SceneObject& o) { return o.IsMob(); });
  ASSERT_NE(mob, nullptr);
  const auto item = Shown<SceneItemViewModel>(mob);
  int notices = 0;
  item->SceneObject.GetViewProperty()->OnChange().Subscribe([&] { ++notices; });
  // The refresh runs, but the snapshot compares equal to the object and nothing is pushed.
  Edit([&](CompositeModel& model) { model.User().Scenes()->OnObjectChanged.Enqueue(mob); });
  Frame();
  EXPECT_EQ(notices, 0) << "the same object";
  Edit([&](CompositeModel& model) {
    // The object is changed in place under the same pointer. The change is still found because the
    // snapshot is a copy that keeps the old health.
    mob->MobInfo->BattleParameters->Health -= 1;
    model.User().Scenes()->OnObjectChanged.Enqueue(mob);
  });
  Frame();
  EXPECT_EQ(notices, 1);
  // The buffer before the push stays readable: its health less 1 is the current one.
  const auto* view = item->SceneObject.GetViewProperty().get();
  EXPECT_DOUBLE_EQ(view->PreviousValue()->MobInfo.Value().Health - 1,
                   view->Value()->MobInfo.Value().Health);
}

// The mob is enabled without ever being handed an object, so its snapshot stays null and a new
// attack target must leave no preliminary action behind.
TEST_F(SceneItemViewModelTest, AViewModelWithoutItsObjectShowsAndSendsNothing) {
  const auto mob = std::make_shared<MobSceneItemViewModel>();
  mob->Enable();
  Frame();
  EXPECT_EQ(mob->SceneObject.GetViewProperty()->Value(), nullptr);
  mob->OnAttackTargetChanged(TargetInfo{5, true});
  Frame();
  Edit([](CompositeModel& model) {
    EXPECT_TRUE(model.User().PreliminaryActions()->Actions().empty());
  });
}

TEST_F(SceneItemViewModelTest, AMobFollowsItsAttackersAndTheBloodSetting) {
  const auto hog = SectorObject([](const SceneObject& o) { return o.IsMob(); });
  ASSERT_NE(hog, nullptr);
  const auto mob = Shown<MobSceneItemViewModel>(hog);
  EXPECT_TRUE(mob->IsUserInOwnSector.Value());
  EXPECT_EQ(mob->TypeId.Value(), static_cast<int32_t>(hog->TypeId));
  // Both flags start false, so the later true values come from the edit.
  EXPECT_FALSE(mob->ShouldDieAfterHit.Value());
  EXPECT_FALSE(mob->BloodEnabled.Value());

  // Two hitters whose damage reaches the hog's health.
  std::vector<std::shared_ptr<SceneObject>> hitters;
  {
    const auto guard = Read();
    // Any two objects other than the hog will do, since the attack state written below is what
    // makes them hitters.
    for (const auto& object : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (object.second && object.second->Id != hog->Id && hitters.size() < 2) {
        hitters.push_back(object.second);
      }
    }
  }
  ASSERT_EQ(hitters.size(), 2u);
  const double health = hog->MobInfo->BattleParameters->Health;
  // An attacker counts through two things: its id in the hog's attackers and a hit state aimed at
  // the hog that carries the damage. Each hit takes half the health, so the sum equals the health
  // exactly, and reaching it is enough to die.
  Edit([&](CompositeModel& model) {
    auto& sector = *model.User().Scenes()->Sector();
    hitters[0]->StateInfo->CurrentState =
        SceneObjectState::CreateAttackHit(hog->Id, 1, health / 2, false, false);
    hitters[1]->StateInfo->CurrentState =
        SceneObjectState::CreateAttackHit(hog->Id, 1, health / 2, false, false);
    sector.AddAttacker(hog->Id, hitters[0]->Id);
    sector.AddAttacker(hog->Id, hitters[1]->Id);
    model.User().Settings()->SetBloodEnabled(true);
  });
  Frame();
  EXPECT_TRUE(mob->ShouldDieAfterHit.Value());
  EXPECT_TRUE(mob->BloodEnabled.Value());
  EXPECT_EQ(mob->SceneObject.GetViewProperty()->Value()->Attackers.size(), 2u);
}

TEST_F(SceneItemViewModelTest, DeathAfterHitSumsTheHitsUnderWayOfTheAttackersTheSceneHolds) {
  struct Case {
    std::string name;
    double health;
    std::vector<double> damages;  // of the attackers the sector holds
    bool withMissingAttacker;     // an id no object of the sector has
    bool dies;
  };
  // The rule is that the summed damage reaches the health: 4 + 6 = 10 kills, 4 + 5.9 = 9.9 does
  // not, and with no health the empty sum of 0 is already enough.
  const std::vector<Case> cases = {
      {"10 against 4 and 6", 10, {4, 6}, false, true},
      {"10 against 4 and 5.9", 10, {4, 5.9}, false, false},
      {"no health, no attackers", 0, {}, false, true},
      {"no attackers", 10, {}, false, false},
      {"a missing attacker adds nothing", 10, {4}, true, false},
  };
  // Two objects play the attackers, so a case can list at most two damages; further ones would be
  // ignored by the loop.
  std::vector<std::shared_ptr<SceneObject>> objects;
  {
    const auto guard = Read();
    for (const auto& object : *guard.Model()->User().Scenes()->Sector()->Objects()) {
      if (object.second && objects.size() < 2) objects.push_back(object.second);
    }
  }
  ASSERT_EQ(objects.size(), 2u);
  // Attackers are kept by the victim's id, so the victim can be a loose object that is never added
  // to the sector.
  constexpr int32_t kVictim = 876543;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit([&](CompositeModel& model) {
      auto& sector = *model.User().Scenes()->Sector();
      // The cases share one sector, so the attackers and states of the previous case are cleared
      // first. Otherwise the cases without attackers would inherit the hits of 4 and 5.9.
      for (size_t i = 0; i < objects.size(); ++i) {
        sector.RemoveAttacker(kVictim, objects[i]->Id);
        objects[i]->StateInfo->CurrentState = SceneObjectState::CreateNothing();
        if (i < c.damages.size()) {
          objects[i]->StateInfo->CurrentState =
              SceneObjectState::CreateAttackHit(kVictim, 1, c.damages[i], false, false);
          sector.AddAttacker(kVictim, objects[i]->Id);
        }
      }
      if (c.withMissingAttacker) {
        sector.AddAttacker(kVictim, 999999);
      } else {
        sector.RemoveAttacker(kVictim, 999999);
      }
    });
    SceneObject victim;
    victim.Id = kVictim;
    victim.MobInfo = std::make_shared<MobObjectInfo>();
    victim.MobInfo->BattleParameters = std::make_shared<BattleObjectParameters>();
    victim.MobInfo->BattleParameters->Health = c.health;
    // Taken once the edit is over and released at the end of the pass, before the next case edits
    // again.
    const auto guard = Read();
    EXPECT_EQ(MobSceneItemViewModel::GetShouldDieAfterHit(guard, victim), c.dies);
  }
}

TEST_F(SceneItemViewModelTest, AFailedAttackSignalsTheObjectsViewWithoutAPopup) {
  const auto hog = SectorObject([](const SceneObject& o) { return o.IsMob(); });
  ASSERT_NE(hog, nullptr);
  // Both services are put in place before the attack is sent, so its failure is classified by the
  // fake and lands in the recorder.
  core::test::ScopedService<core::IErrorClassifier> classifier{
      std::make_shared<core::test::FakeErrorClassifier>()};
  const auto reported = std::make_shared<core::test::RecordingLogicCmdErrorService>();
  core::test::ScopedService<core::ILogicCmdErrorService> reportedSlot{reported};
  const auto mob = Shown<MobSceneItemViewModel>(hog);
  int errors = 0;
  mob->OnCommandError.GetViewTrigger()->OnChange().Subscribe([&] { ++errors; });
  // An owner the scene lacks: the hit's checks refuse it.
  mob->OnAttack(AttackInteraction(999999, *SceneObjectPlace::Create(1, 1), hog->Id, *hog->Place));
  // The failure is looked for two frames after the attack, once the command has run and its error
  // has reached the view's trigger.
  Frame();
  Frame();
  EXPECT_EQ(errors, 1);
  const auto reports = reported->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].policy, core::ErrorHandlePolicy::Silent) << "no error popup";
}

}  // namespace
}  // namespace game
