/*
 * Drives the player item view model with taps on scene objects, equip requests, target writes and
 * mount requests, then checks the effects: windows opened, sounds, notifications, log lines and
 * preliminary actions queued in the model. The fixture looks up the hero in the sector, binds the
 * view model to it and enables it before a test body starts. Tests change the model through Edit,
 * call the view model, and run a frame where the result needs one. The recorders are not cleared
 * inside a test, so the expected counts and lists grow from step to step.
 */
#include "game/view_models/modules/actor/player_scene_item_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/quest_giver_type.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "logging/log.h"
#include "support/fake_error_classifier.h"
#include "support/recording_game_notifications.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// Each recorder is declared before the service slot built from it, because members are initialised
// in declaration order and destroyed in reverse. The slots therefore exist before SetUp creates
// the view model, and each goes away before the fixture lets go of its recorder.
class PlayerSceneItemViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    hero = SectorObject([](const SceneObject& o) { return o.IsPlayer(); });
    // A fatal failure here ends SetUp, and gtest then skips the test body but still runs TearDown,
    // where resetting a null player is harmless.
    ASSERT_NE(hero, nullptr);
    player = std::make_shared<PlayerSceneItemViewModel>();
    {
      // The read guard lives only for this block, so it is released before Enable and Frame run.
      const auto guard = Read();
      player->Set(guard, hero);
    }
    player->Enable();
    // One frame passes after enabling, so a test body starts with a view model that has already
    // been through its first frame.
    Frame();
  }
  // The view model is released first, while the base fixture is still up and the service slots are
  // still in place; the slots go only when the fixture object itself is destroyed, after TearDown.
  void TearDown() override {
    player.reset();
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
    singleForms->Shutdown();
  }

  // The forms opened so far, in order.
  std::vector<std::string> OpenedForms() {
    // Pending main-thread work runs before the records are read, so a test may call this straight
    // after a tap without running a frame.
    PumpMainThread();
    std::vector<std::string> names;
    for (const auto& record : forms->Records()) {
      // Records of other operations are skipped, and windows opened through the single-form
      // service have their own recorder, so they do not appear here.
      if (record.op == "Open") names.push_back(record.name);
    }
    return names;
  }
  // The first static type after the object types a tap tests before it; none without one.
  std::optional<SceneObjectTypeId> TypeWhere(
      const std::function<bool(const SceneObjectType&)>& select) const {
    // Rows are searched in stored order and null rows are skipped. A row that a test appends is
    // therefore found only when no earlier row satisfies the predicate.
    for (const auto& type : *statics->Data()->UserScene->Objects) {
      if (type && select(*type)) return type->Id;
    }
    return std::nullopt;
  }
  // The id and the type are passed on as given and not looked up, so a test can pair an object
  // with another type or use an id that the sector does not hold. The place is the hero's own,
  // which must be set because it is dereferenced.
  Interaction Tap(int32_t objectId, SceneObjectTypeId typeId) const {
    return Interaction(objectId, typeId, *hero->Place);
  }
  std::vector<std::string> QueuedActions() {
    std::vector<std::string> names;
    Edit([&](CompositeModel& model) {
      for (const auto& action : model.User().PreliminaryActions()->Actions()) {
        // Through a reference to a polymorphic object, typeid gives the type of the action
        // actually queued. The text of name() depends on the compiler and may be mangled, so
        // callers search it for a part of the name instead of comparing the whole.
        const auto& queued = *action;
        names.push_back(typeid(queued).name());
      }
    });
    return names;
  }

  std::shared_ptr<test::RecordingSoundService> sounds =
      std::make_shared<test::RecordingSoundService>();
  core::test::ScopedService<ISoundService> soundsSlot{sounds};
  std::shared_ptr<test::RecordingGameNotifications> notifications =
      std::make_shared<test::RecordingGameNotifications>();
  core::test::ScopedService<IGameNotificationService> notificationsSlot{notifications};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<core::test::RecordingWindowService> singleForms =
      std::make_shared<core::test::RecordingWindowService>(Kind::SingleForm, mainThreadEvents);
  core::test::ScopedService<core::ISingleFormService> singleFormsSlot{singleForms};
  core::test::ScopedService<core::IErrorClassifier> classifier{
      std::make_shared<core::test::FakeErrorClassifier>()};
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  core::test::ScopedService<core::ILogicCmdErrorService> errorsSlot{errors};
  std::shared_ptr<SceneObject> hero;
  std::shared_ptr<PlayerSceneItemViewModel> player;
};

// A tap checks the object's type in a fixed order and the first match decides the window. Each
// case therefore needs a type that fails all the earlier checks, or another window would open.
TEST_F(PlayerSceneItemViewModelTest, TapsOnWorkstationsAndOtherFormsOpenTheirWindows) {
  // Rows of the kinds the served data has none of (it has the alliance banner).
  auto data = test::ServedStaticData();
  // Each added row gets an id and just the info its branch looks for; everything else stays at its
  // default, so the earlier branches have nothing to match.
  auto workstation = std::make_shared<SceneObjectType>();
  workstation->Id = static_cast<SceneObjectTypeId>(990001);
  workstation->BuildingInfo = std::make_shared<BuildingTypeInfo>();
  workstation->BuildingInfo->IterativeWorkstationInfo =
      std::make_shared<IterativeWorkstationTypeInfo>();
  auto giver = std::make_shared<SceneObjectType>();
  giver->Id = static_cast<SceneObjectTypeId>(990002);
  giver->QuestGiver = std::make_shared<QuestGiverType>();
  auto table = std::make_shared<SceneObjectType>();
  table->Id = static_cast<SceneObjectTypeId>(990003);
  table->ThiefsTableInfo = std::make_shared<ThiefsTableTypeInfo>();
  // The rows must be in the list before Set hands the data to the service, because TypeWhere reads
  // the data back from there.
  data->UserScene->Objects->push_back(workstation);
  data->UserScene->Objects->push_back(giver);
  data->UserScene->Objects->push_back(table);
  statics->Set(data);

  struct Case {
    std::string window;
    std::function<bool(const SceneObjectType&)> select;  // the first type of that branch
  };
  // These three kinds are checked ahead of every window in the table, so all four predicates start
  // by ruling them out.
  const auto plain = [](const SceneObjectType& t) {
    return !t.IsResource() && !t.IsPvpChest() && !t.IsTreasure();
  };
  // The exclusions grow with the order of the checks. For example, a type that is both a bench and
  // an iterative workstation opens IterativeCraftForm, so the WorkbenchForm case must not pick it.
  const std::vector<Case> cases = {
      {"TransportForm", [&](const SceneObjectType& t) { return plain(t) && t.IsStable(); }},
      {"IterativeCraftForm",
       [&](const SceneObjectType& t) {
         return plain(t) && !t.IsStable() && !t.IsPortal() && t.IsIterativeWorkstation();
       }},
      {"WorkbenchForm",
       [&](const SceneObjectType& t) {
         return plain(t) && !t.IsStable() && !t.IsPortal() && !t.IsIterativeWorkstation() &&
                t.IsBench();
       }},
      {"RecycleWorkbenchForm",
       [&](const SceneObjectType& t) {
         return plain(t) && !t.IsStable() && !t.IsPortal() && !t.IsIterativeWorkstation() &&
                !t.IsBench() && t.IsRecycler();
       }},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const auto type = TypeWhere(c.select);
    ASSERT_TRUE(type.has_value()) << "the static data has such a type";
    // The chest test uses the same id, 4321, for an object the location does not hold; these
    // windows open from the type alone.
    player->OnUse(Tap(4321, *type));
    // The whole history is compared after each tap. After the third case it must be exactly three
    // names, which also catches a tap that opens a second window or opens one twice.
    expected.push_back(c.window);
    EXPECT_EQ(OpenedForms(), expected);
  }
  player->OnUse(Tap(1, SceneObjectTypeId::HouseColors));
  expected.push_back("AllianceForm");
  EXPECT_EQ(OpenedForms(), expected);
  // Two taps are checked with one comparison; the vector still fixes their order.
  player->OnUse(Tap(1, giver->Id));
  expected.push_back("AdventureQuestForm");
  player->OnUse(Tap(1, table->Id));
  expected.push_back("RaidWorkbenchForm");
  EXPECT_EQ(OpenedForms(), expected);

  // A type the static data lacks: nothing.
  player->OnUse(Tap(1, static_cast<SceneObjectTypeId>(987654321)));
  EXPECT_EQ(OpenedForms(), expected);
  // This covers every tap of the test, not just the last one: opening these windows queues no
  // action in the model.
  EXPECT_TRUE(QueuedActions().empty());
}

TEST_F(PlayerSceneItemViewModelTest,
       AChestOpensWithItsSoundACorpseWithoutAndALockedTreasureOpensTheChest) {
  const auto chest = SectorObject([](const SceneObject& o) { return o.IsChest(); });
  ASSERT_NE(chest, nullptr);
  player->OnUse(Tap(chest->Id, chest->TypeId));
  EXPECT_EQ(OpenedForms(), std::vector<std::string>{"ChestForm"});
  // The sound is recorded as a pair of the event and the id of the object it belongs to, and one
  // tap must produce exactly one.
  ASSERT_EQ(sounds->Events().size(), 1u);
  EXPECT_EQ(sounds->Events()[0].first, SoundEventId::OpenChest);
  EXPECT_EQ(sounds->Events()[0].second, chest->Id);

  // The chest's object turned into a corpse: the form without the sound.
  const auto corpseType = TypeWhere([](const SceneObjectType& t) {
    // The extra conditions rule out the kinds that would lead the tap into another branch before
    // the corpse one.
    return t.IsCorpse() && !t.IsResource() && !t.IsPvpChest() && !t.IsTreasure() && !t.IsStable() &&
           !t.IsPortal() && !t.IsBuilding();
  });
  ASSERT_TRUE(corpseType.has_value());
  // Only the object's corpse info and the tapped type change; its id stays the same, so the tap
  // still finds it in the location.
  Edit([&](CompositeModel&) { chest->CorpseInfo = std::make_shared<CorpseObjectInfo>(); });
  player->OnUse(Tap(chest->Id, *corpseType));
  EXPECT_EQ(OpenedForms(), (std::vector<std::string>{"ChestForm", "ChestForm"}));
  EXPECT_EQ(sounds->Events().size(), 1u) << "no sound at a corpse";

  // An opened treasure opens the chest form too; so does an object gone from the location not.
  Edit([&](CompositeModel&) {
    // The corpse info is removed first, so the object is a treasure only and not both at once.
    chest->CorpseInfo = nullptr;
    chest->TreasureInfo = std::make_shared<TreasureObjectInfo>();
    chest->TreasureInfo->IsOpened = true;
  });
  player->OnChestOpened(Tap(chest->Id, chest->TypeId));
  EXPECT_EQ(OpenedForms().size(), 3u);
  // The workstation windows opened for this id, but the chest form needs the object itself, so the
  // count stays at three.
  player->OnUse(Tap(4321, chest->TypeId));
  EXPECT_EQ(OpenedForms().size(), 3u) << "an object the location no longer holds";
}

TEST_F(PlayerSceneItemViewModelTest,
       TheBedRefusesFullParametersBeforeItsCooldownAndThenTheCooldown) {
  const auto bed =
      SectorObject([](const SceneObject& o) { return o.TypeId == SceneObjectTypeId::Bed; });
  ASSERT_NE(bed, nullptr);
  // The maxima come from the row of level 1, and the hero is put on that same level below, so
  // hunger, thirst and health sit exactly at their limits.
  const auto level = statics->Data()->UserHero->GetLevel(1);
  Edit([&](CompositeModel& model) {
    auto* heroWrapper = model.User().Hero();
    heroWrapper->SetLevel(1);
    heroWrapper->SetCurse(0);
    heroWrapper->SetHunger(level->MaxHunger);
    heroWrapper->SetThirst(level->MaxThirst);
    heroWrapper->BattleParameters().Health = level->BattleParameters->MaxHealth;
  });
  player->OnUse(Tap(bed->Id, bed->TypeId));
  ASSERT_EQ(notifications->Queued().size(), 1u);
  // The pointer cast gives null for another notification type, which the assertion reports. The
  // reference casts further down throw std::bad_cast instead.
  const auto* full = dynamic_cast<const SimpleGameNotification*>(notifications->Queued()[0].get());
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->LocalizationKey(), PlayerSceneItemViewModel::AllParamsFullKey);
  EXPECT_TRUE(full->IsTopNotification());

  // Full parameters win over a bed still cooling down; with one point of health missing the
  // cooldown shows.
  Edit([&](CompositeModel& model) {
    // The last use is set to the model's current time, so the cooldown has only just begun at the
    // next tap.
    model.User().Scenes()->SetBedLastUseTime(model.User().Normalization()->Time());
  });
  player->OnUse(Tap(bed->Id, bed->TypeId));
  ASSERT_EQ(notifications->Queued().size(), 2u);
  EXPECT_EQ(
      dynamic_cast<const SimpleGameNotification&>(*notifications->Queued()[1]).LocalizationKey(),
      PlayerSceneItemViewModel::AllParamsFullKey);
  // Health is now MaxHealth - 1 while hunger and thirst stay full: one parameter below its limit
  // is enough to get past the first refusal and reach the cooldown check.
  Edit([&](CompositeModel& model) { model.User().Hero()->BattleParameters().Health -= 1; });
  player->OnUse(Tap(bed->Id, bed->TypeId));
  ASSERT_EQ(notifications->Queued().size(), 3u);
  EXPECT_EQ(
      dynamic_cast<const SimpleGameNotification&>(*notifications->Queued()[2]).LocalizationKey(),
      PlayerSceneItemViewModel::BedAlreadyUsed);
}

TEST_F(PlayerSceneItemViewModelTest, EquipFillsOnlyTheEmptySlots) {
  // The new player wears the axe and carries a cap: the cap goes to the head, the axe stays.
  player->Equip();
  // Equip is followed by a frame before the queue and the equipment are inspected.
  Frame();
  const auto moves = QueuedActions();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NE(moves[0].find("MoveItem"), std::string::npos) << moves[0];
  {
    const auto guard = Read();
    const auto equipment = guard.Model()->User().Inventory()->Equipment();
    // The equipment already shows the cap although the move is still in the queue. With just one
    // move made, the filled weapon slot also means that nothing was swapped there.
    EXPECT_NE(equipment->Items().OneAt(SlotTypeId::Head), nullptr);
    EXPECT_NE(equipment->Items().OneAt(SlotTypeId::Weapon), nullptr);
  }
  player->Equip();
  Frame();
  // The first move is still queued, so a count of one means that the second call added nothing.
  EXPECT_EQ(QueuedActions().size(), 1u) << "nothing left to equip: nothing sent";
}

TEST_F(PlayerSceneItemViewModelTest, TargetWritesSendTheirCommandsAndLeavingTheLocationClearsThem) {
  const auto mob = SectorObject([](const SceneObject& o) { return o.IsMob(); });
  ASSERT_NE(mob, nullptr);
  // Both targets are pushed through the view side of their properties, the way a bound view writes
  // them, and reach the model with the next frame.
  player->AttackTarget.GetViewProperty()->Push(mob->Id);
  game::HarvestTarget harvest;
  harvest.Id = mob->Id;
  player->HarvestTarget.GetViewProperty()->Push(harvest);
  Frame();
  {
    const auto guard = Read();
    EXPECT_EQ(guard.Model()->User().Scenes()->AttackTargetId(), mob->Id);
    EXPECT_EQ(guard.Model()->User().Scenes()->HarvestTarget().Id, mob->Id);
  }
  EXPECT_TRUE(player->InstrumentExist.Value()) << "a mob is no mining resource";

  // A server-kept form hides the location; the hero's next change refreshes the view model.
  Edit([](CompositeModel& model) {
    model.User().OpenedForms()->Add(OpenedFormTypeId::KittyPlay);
    model.User().Hero()->OnChanged().Enqueue();
  });
  // The hero's change is only enqueued, so frames have to run before the view model's values are
  // read.
  Frame();
  Frame();
  EXPECT_EQ(player->AttackTarget.Value(), std::nullopt);
  EXPECT_EQ(player->HarvestTarget.Value().Id, std::nullopt);
  EXPECT_FALSE(player->InstrumentExist.Value());
  const auto guard = Read();
  // The targets were dropped in the view model alone. The model still holds the mob's id, which
  // shows that the clearing was not written back.
  EXPECT_EQ(guard.Model()->User().Scenes()->AttackTargetId(), mob->Id) << "no command sent";
}

TEST_F(PlayerSceneItemViewModelTest, MountAndDismountRefusalsOnlyLog) {
  // A busy hero: the mount is refused with the warning, nothing sent.
  Edit(
      [&](CompositeModel&) { hero->StateInfo->CurrentState = SceneObjectState::CreateCollect(1); });
  player->OnMount(*hero->Place);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Validation failed. Could ot mount!"));
  EXPECT_TRUE(errors->Reports().empty());
  // The refused mount left the hero on foot, so the dismount is refused as well, but at Debug
  // level where the mount warned.
  player->OnDismount(*hero->Place);
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Debug, "Could not dismount. Player not mounted!!!"));
  player->AiModeChanged(true);
  // The flag is logged with a capital letter: true becomes "True".
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "Auto mode changed to = True"));
}

}  // namespace
}  // namespace game
