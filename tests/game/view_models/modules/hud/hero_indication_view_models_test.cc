// The HUD's warnings about the hero over the new player: the condition icons at their bounds and
// the indication that stays on, the low-health sound posted once on and once off around the
// adviser's critical trigger, the worn-equipment warnings in single precision, the location's
// effect icons, and the support badge.

#include "game/view_models/modules/hud/hero_indication_view_models.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/hud/support_indication_view_model.h"
#include "plugins/helpdesk/ticket.h"
#include "support/recording_adviser.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// Sets the hero's state in the model, lets a tick and a frame pass, and reads the view models'
// values. Sounds and the adviser's trigger go through recording services.
class HeroIndicationTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    // The player's object in the sector; its id is the one the sounds must be posted on. A failed
    // ASSERT in SetUp keeps the test body from running.
    hero = SectorObject([](const SceneObject& o) { return o.IsPlayer(); });
    ASSERT_NE(hero, nullptr);
  }
  // The hero's condition, then one tick.
  void Condition(double curse, double thirstShare, double hungerShare) {
    // Curse is an absolute value, while thirst and hunger are shares of the hero's level maxima:
    // 0.2 means a fifth of the maximum. Low thirst or hunger is the bad end, high curse is.
    Edit([&](CompositeModel& model) {
      const auto* hero = model.User().Hero();
      const auto level = hero->LevelInfo();
      hero->SetCurse(curse);
      hero->SetThirst(thirstShare * level->MaxThirst);
      hero->SetHunger(hungerShare * level->MaxHunger);
    });
    // The tick follows the edit and the frame follows the tick, so the values read afterwards
    // reflect the new condition.
    NormalizationTick();
    Frame();
  }
  // Returns the events in posting order and checks on the way that they belong to the hero's
  // object.
  std::vector<SoundEventId> Sounds() const {
    std::vector<SoundEventId> events;
    for (const auto& [event, objectId] : sounds->Events()) {
      EXPECT_EQ(objectId, hero->Id);
      events.push_back(event);
    }
    return events;
  }

  std::shared_ptr<test::RecordingSoundService> sounds =
      std::make_shared<test::RecordingSoundService>();
  core::test::ScopedService<ISoundService> soundsSlot{sounds};
  std::shared_ptr<test::RecordingAdviser> adviser = std::make_shared<test::RecordingAdviser>();
  core::test::ScopedService<IAdviser> adviserSlot{adviser};
  std::shared_ptr<SceneObject> hero;
};

TEST_F(HeroIndicationTest, IconsShowAtTheirBoundsAndTheIndicationStaysOn) {
  auto indication = std::make_shared<HeroIndicationViewModel>();
  indication->Enable();
  Frame();
  struct Case {
    double curse;
    double thirst;  // of the level's maximum
    bool curseShown;
    bool thirstShown;
  };
  // Both bounds are inclusive: curse shows at 50 but not at 49.99, thirst at 0.2 of the maximum
  // but not at 0.2001. Hunger stays at half, so its icon must stay off throughout.
  for (const Case& c : {Case{49.99, 0.5, false, false}, Case{50, 0.5, true, false},
                        Case{0, 0.2, false, true}, Case{0, 0.2001, false, false}}) {
    Condition(c.curse, c.thirst, 0.5);
    EXPECT_EQ(indication->ShowCurse.Value(), c.curseShown) << c.curse;
    EXPECT_EQ(indication->ShowThirst.Value(), c.thirstShown) << c.thirst;
    EXPECT_FALSE(indication->ShowHungry.Value());
  }
  // The last case shows no icon, yet the indication raised by the earlier ones remains.
  EXPECT_TRUE(indication->ShowIndication.Value()) << "kept after the icons went";
  Condition(0, 0.5, 0.1);
  EXPECT_TRUE(indication->ShowHungry.Value());
}

// One view model goes through the whole sequence, since the sound depends on whether it was
// already started.
TEST_F(HeroIndicationTest, LowHealthSoundGoesOnOnceWithTheCriticalTriggerAndOffOnceAfter) {
  auto indication = std::make_shared<HeroIndicationViewModel>();
  indication->Enable();
  Frame();
  // A curse above its bound raises the indication without a trigger, and that alone must not start
  // the sound.
  Condition(60, 0.5, 0.5);
  ASSERT_TRUE(indication->ShowIndication.Value());
  EXPECT_TRUE(Sounds().empty()) << "never started";

  adviser->current = WizardTriggerId::ParameterThirstCritical;
  Condition(0, 0.5, 0.5);
  // A second tick in the same state must not post the sound again.
  Condition(0, 0.5, 0.5);
  EXPECT_FALSE(indication->ShowIndication.Value());
  // The curse is 0 by now, but while the trigger is current the icons are not refreshed, so the
  // value from 60 remains.
  EXPECT_TRUE(indication->ShowCurse.Value()) << "the icons keep their values";
  EXPECT_EQ(Sounds(), std::vector<SoundEventId>{SoundEventId::LowHpOn});

  // Without the trigger the sound stops once thirst and hunger are both above 0.
  adviser->current.reset();
  // The trigger is gone but thirst is 0, so the sound keeps playing and no off event is posted.
  Condition(0, 0, 0.5);
  EXPECT_EQ(Sounds(), std::vector<SoundEventId>{SoundEventId::LowHpOn});
  // Both values are above 0 now: the first tick posts the off event, the second adds nothing.
  Condition(0, 0.5, 0.5);
  Condition(0, 0.5, 0.5);
  EXPECT_EQ(Sounds(), (std::vector<SoundEventId>{SoundEventId::LowHpOn, SoundEventId::LowHpOff}));
}

TEST_F(HeroIndicationTest, WornItemsWarnBelowThreeTenthsOfTheirMaximum) {
  std::shared_ptr<InventoryItem> weapon;
  {
    // The guard ends with this block, before the edits further down; the shared pointer keeps the
    // item usable after it.
    const auto guard = Read();
    weapon = guard.Model()->User().Inventory()->Equipment()->Items().OneAt(SlotTypeId::Weapon);
  }
  ASSERT_NE(weapon, nullptr);
  auto data = test::CopyStaticData(*statics->Data());
  for (auto& type : data->Inventory->Items) {
    // A maximum of 10 makes the durabilities below read as tenths.
    if (type && type->Id == weapon->TypeId) type->EquipmentInfo->MaxDurability = 10;
  }
  statics->Set(data);
  auto armor = std::make_shared<HeroArmorIndicationViewModel>();
  armor->Enable();
  Frame();
  struct Case {
    std::optional<int32_t> durability;
    bool warns;
  };
  // 3 of 10 is exactly the bound and does not warn, 2 of 10 does. An item without a durability
  // does not warn either, and the warning from the case before must clear.
  for (const Case& c : {Case{3, false}, Case{2, true}, Case{std::nullopt, false}}) {
    Edit([&](CompositeModel&) {
      // The worn item may have no equipment info yet, so one is made before its durability is
      // written.
      if (!weapon->EquipmentInfo) weapon->EquipmentInfo = std::make_shared<EquipmentObjectInfo>();
      weapon->EquipmentInfo->Durability = c.durability;
    });
    NormalizationTick();
    Frame();
    EXPECT_EQ(armor->HasWeaponWarning.Value(), c.warns) << c.durability.value_or(-1);
    // With no other slot warning, the combined flag has to follow the weapon's.
    EXPECT_EQ(armor->HasAnyWarnings.Value(), c.warns);
    EXPECT_FALSE(armor->HasChestWarning.Value()) << "no chest armour worn";
  }
}

// Gives the current sector's scene type three effects, then takes the hero out of any scene.
TEST_F(HeroIndicationTest, LocationEffectsFollowTheSceneType) {
  SceneTypeId sectorType{};
  {
    const auto guard = Read();
    // The type id is copied out so that the data can be changed after the guard has ended.
    sectorType = guard.Model()->User().Scenes()->Sector()->TypeId();
  }
  auto data = test::CopyStaticData(*statics->Data());
  for (auto& type : *data->UserScene->Scenes) {
    // The list may hold null entries, and scene types other than the sector's keep their effects.
    if (!type || type->Id != sectorType) continue;
    type->Effects = std::make_shared<SceneTypeEffects>();
    // Deliberately unsorted ids: the icons must keep the order of the data, which a sorted list
    // would not.
    for (const int32_t id : {7, 3, 5}) type->Effects->All.push_back({.TypeId = id, .Power = 1});
  }
  statics->Set(data);
  auto effects = std::make_shared<EffectsHudViewModel>();
  effects->Enable();
  Frame();
  std::vector<int32_t> shown;
  for (const auto& icon : effects->LocationEffects) shown.push_back(icon->Id.Value());
  EXPECT_EQ(shown, (std::vector<int32_t>{7, 3, 5}));

  Edit([](CompositeModel& model) {
    // Clearing the state leaves the hero in no scene. The change is made directly in the data, so
    // it is announced by hand on the next line.
    model.User().Data()->MapData->InSceneState = nullptr;
    model.User().Scenes()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(effects->LocationEffects.Count(), 0) << "no current scene";
}

TEST_F(HeroIndicationTest, SupportBadgeCountsUnreadTickets) {
  auto badge = std::make_shared<SupportIndicationViewModel>();
  badge->Enable();
  Frame();
  EXPECT_FALSE(badge->NeedToShow.Value());
  Edit([](CompositeModel& model) {
    SupportWrapper::TicketList tickets;
    // Two open tickets with one comment apiece give the two unread messages expected below.
    for (const char* id : {"1", "2"}) {
      auto ticket = std::make_shared<plugins::Ticket>();
      ticket->Id = id;
      ticket->Status = plugins::TicketStatus::Open;
      ticket->CommentCount = 1;
      tickets.push_back(ticket);
    }
    model.Support().SetTickets(tickets);
    // The event names ticket "1" alone, yet the badge must reach 2: it counts over the whole list,
    // not just the ticket named.
    model.Support().OnTicketUpdated.Enqueue("1");
  });
  Frame();
  EXPECT_EQ(badge->UnreadSupportMessagesCount.Value(), 2);
  EXPECT_TRUE(badge->NeedToShow.Value());
  Edit([](CompositeModel& model) {
    model.Support().SetTickets(SupportWrapper::TicketList{});
    // Another event than before, so this also checks that a changed reply count refreshes the
    // badge. An empty list takes it to 0 and hides it.
    model.Support().OnReplyCountChange.Enqueue();
  });
  Frame();
  EXPECT_EQ(badge->UnreadSupportMessagesCount.Value(), 0);
  EXPECT_FALSE(badge->NeedToShow.Value());
}

}  // namespace
}  // namespace game
