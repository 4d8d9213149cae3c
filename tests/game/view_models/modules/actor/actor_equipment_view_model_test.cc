/*
 * Exercises a chooser over a list of ids on its own, then the equipment view model that holds two
 * such choosers, for skin and hair, next to the slots of worn items. The fixture's tests get their
 * view model from Shown(), which enables it, sets the hero's gender with editing off and runs a
 * frame. Later steps change the model through Edit() or call Set() again, then read the observable
 * values. The slots are read after a Frame(), while the choosers are read straight after Set() or
 * Next().
 */
#include "game/view_models/modules/actor/actor_equipment_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/actor/hero_appearance_view_model.h"
#include "logging/log.h"
#include "support/view_models/sector_view_model_fixture.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

TEST(HeroAppearanceViewModelTest, ChoosesAndStepsThroughItsList) {
  core::test::ViewQueueSlots viewQueues;
  HeroAppearanceViewModel choice;
  choice.Set({4, 5, 6}, 5);
  EXPECT_EQ(choice.Selected.Value(), 5);
  choice.Set({4, 5, 6}, 9);
  EXPECT_EQ(choice.Selected.Value(), 4) << "not in the list: the first";
  choice.Next();
  choice.Next();
  EXPECT_EQ(choice.Selected.Value(), 6);
  choice.Next();
  EXPECT_EQ(choice.Selected.Value(), 4) << "wraps forward";
  choice.Previous();
  EXPECT_EQ(choice.Selected.Value(), 6) << "wraps back";

  // This overload gets no id, so the position carries over: 6 stands at index 2 of {4, 5, 6}, and
  // index 2 of the new list is 16.
  choice.Set(std::vector<int32_t>{14, 15, 16});
  EXPECT_EQ(choice.Selected.Value(), 16) << "the same position in the new list";
  // Index 2 does not exist in a list of two, so the position cannot carry over here.
  choice.Set(std::vector<int32_t>{20, 21});
  EXPECT_EQ(choice.Selected.Value(), 20) << "a shorter list: the first";
  choice.SetFirst({30, 31});
  EXPECT_EQ(choice.Selected.Value(), 30);

  choice.Set(std::vector<int32_t>{});
  EXPECT_EQ(choice.Selected.Value(), 30) << "an empty list keeps the selection";
  // With no items there is nothing to step to, and wrapping by a remainder of the list's size
  // would divide by zero, so both steps must leave the 30 alone.
  choice.Next();
  choice.Previous();
  EXPECT_EQ(choice.Selected.Value(), 30);
}

class ActorEquipmentViewModelTest : public test::SectorViewModelFixture {
 protected:
  // The reference points into the static data held by `statics`, so a test that replaces the
  // statics must not keep using it afterwards.
  const UserHeroAppearances::Entry& EntryOf(UserHeroGender gender) const {
    return statics->Data()->UserHero->Appearances->Of(gender);
  }
  int32_t HeroGender() const {
    const auto guard = Read();
    return static_cast<int32_t>(guard.Model()->User().Hero()->Gender());
  }
  std::shared_ptr<ActorEquipmentViewModel> Shown() {
    auto doll = std::make_shared<ActorEquipmentViewModel>();
    doll->Enable();
    doll->Set(HeroGender(), false);
    Frame();
    return doll;
  }
};

TEST_F(ActorEquipmentViewModelTest, ShowsTheEquippedSlotsAndNoneWhileTheAppearanceIsEdited) {
  std::optional<int32_t> weapon;
  {
    // The block ends the read guard before Shown() takes its own and runs a frame; only the plain
    // type id leaves it.
    const auto guard = Read();
    const auto item =
        guard.Model()->User().Inventory()->Equipment()->Items().OneAt(SlotTypeId::Weapon);
    ASSERT_NE(item, nullptr) << "the new player wears an axe";
    weapon = static_cast<int32_t>(item->TypeId);
  }
  const auto doll = Shown();
  EXPECT_EQ(doll->Weapon.Value(), weapon);
  EXPECT_EQ(doll->Head.Value(), std::nullopt);

  doll->Set(HeroGender(), true);
  Frame();
  EXPECT_EQ(doll->Weapon.Value(), std::nullopt) << "the edited body without equipment";

  doll->Set(HeroGender(), false);
  Frame();
  EXPECT_EQ(doll->Weapon.Value(), weapon);

  // Taking away the axe's whole count empties the weapon slot. No Set() follows, so the view model
  // has to notice the change through the model.
  Edit([](CompositeModel& model) {
    const auto equipment = model.User().Inventory()->Equipment();
    const auto axe = equipment->Items().OneAt(SlotTypeId::Weapon);
    (void)equipment->Subtract(axe->Id, axe->Count());
  });
  Frame();
  EXPECT_EQ(doll->Weapon.Value(), std::nullopt) << "follows the equipment";
}

TEST_F(ActorEquipmentViewModelTest, EditingAnotherGenderKeepsPositionsAndTheSameRevertsToTheHeros) {
  const auto own = static_cast<UserHeroGender>(HeroGender());
  const auto other = own == UserHeroGender::Male ? UserHeroGender::Female : UserHeroGender::Male;
  const auto& ownEntry = EntryOf(own);
  const auto& otherEntry = EntryOf(other);
  // With a single entry Next() would wrap onto the same id, and a kept choice could not be told
  // from a changed one.
  ASSERT_GE(ownEntry.Skins.size(), 2u);
  ASSERT_GE(ownEntry.Haircuts.size(), 2u);
  const auto doll = Shown();
  const int32_t savedSkin = doll->SkinColor->Selected.Value();
  const int32_t savedHaircut = doll->Hairstyle->Selected.Value();
  {
    const auto guard = Read();
    const auto& hero = *guard.Model()->User().Hero();
    EXPECT_EQ(savedSkin, static_cast<int32_t>(hero.SkinColor()));
    EXPECT_EQ(savedHaircut, static_cast<int32_t>(hero.Haircut()));
  }

  doll->Set(static_cast<int32_t>(own), true);
  doll->SkinColor->Next();
  doll->Hairstyle->Next();
  // Gives the position of an id in a list, or the list's size when the id is absent.
  const auto index = [](const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) - list.begin();
  };
  const auto skinIndex = index(ownEntry.Skins, doll->SkinColor->Selected.Value());

  // Changing the gender carries the skin over by index, since the two genders have separate lists,
  // but puts the hair back to the first entry of the new list.
  doll->Set(static_cast<int32_t>(other), true);
  EXPECT_EQ(doll->Gender.Value(), static_cast<int32_t>(other));
  EXPECT_EQ(index(otherEntry.Skins, doll->SkinColor->Selected.Value()), skinIndex)
      << "the skin keeps its position";
  EXPECT_EQ(doll->Hairstyle->Selected.Value(), otherEntry.Haircuts.front());

  // Passing the gender already shown is the way back: both choosers return to the ids saved on the
  // hero, although the gender shown is still the other one.
  doll->Set(static_cast<int32_t>(other), true);
  EXPECT_EQ(doll->SkinColor->Selected.Value(), savedSkin) << "the same gender: the hero's own";
  EXPECT_EQ(doll->Hairstyle->Selected.Value(), savedHaircut);
}

TEST_F(ActorEquipmentViewModelTest, AGenderWithoutAnAppearanceEntryKeepsTheChoices) {
  const auto doll = Shown();
  // Stepping first moves the choice off the hero's saved haircut, so that keeping it differs from
  // resetting it.
  doll->Hairstyle->Next();
  const int32_t chosen = doll->Hairstyle->Selected.Value();
  // No appearance entry exists for 7: the lookup fails, a warning is logged and the chooser stays
  // as it was.
  doll->Set(7, true);
  EXPECT_EQ(doll->Hairstyle->Selected.Value(), chosen);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Appearances for '7' were not found"));
}

}  // namespace
}  // namespace game
