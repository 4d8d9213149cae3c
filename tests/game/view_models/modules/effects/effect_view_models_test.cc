/*
 * Checks how effects are put into words, from the bare power text to the rows and icons that show
 * it. The power text is tested on effects built in memory, without a fixture. The view models need
 * a signed-in player, an offer that grants effects and localized names, which the fixture builds
 * before a view model is set or opened. The list takes its rows from the offer but their power
 * from the effects the player holds, so the two sources are set up separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/effects/effect_cells.h"
#include "game/view_models/modules/effects/effect_extension.h"
#include "game/view_models/modules/effects/effect_list_popup_view_model.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

// Links three places: the offer type in the static data, the offer the player holds and the
// navigation that opens the list.
constexpr auto kEffectListOffer = static_cast<OfferTypeId>(990041);

// Builds an effect of the given type and lets `part` fill in its detail record. With an empty
// function the effect has a type but no detail, which the cases without a power text rely on.
Effect Held(EffectTypeId type, const std::function<void(Effect&)>& part) {
  Effect effect;
  effect.TypeId = type;
  if (part) part(effect);
  return effect;
}

// The type decides which part is read, whether it is scaled to percent and which sign it gets:
// 0.25 experience gives "+ 25", while 1.5 repair stays "+ 1.5". The text holds no percent sign,
// even for the scaled types.
TEST(EffectExtensionTest, ThePowerTextFollowsTheEffectsTypeAndPart) {
  struct Case {
    std::string name;
    Effect effect;
    std::string text;
  };
  using T = EffectTypeId;
  const std::vector<Case> cases = {
      {"experience 0.25 in percent",
       Held(T::ExperienceIncrease,
            [](Effect& e) {
              (e.Experience = std::make_shared<ExperienceEffect>())->Multiplier = 0.25;
            }),
       "+ 25"},
      {"health regen in percent",
       Held(T::HealthRegen,
            [](Effect& e) { (e.Health = std::make_shared<HealthEffect>())->Value = 0.05; }),
       "+ 5"},
      {"repair 1.5 unscaled",
       Held(T::RepairIncrease,
            [](Effect& e) { (e.Repair = std::make_shared<RepairEffect>())->Multiplier = 1.5; }),
       "+ 1.5"},
      {"challenge points in percent",
       Held(T::ChallengePointsIncrease,
            [](Effect& e) {
              (e.ChallengePoints = std::make_shared<ChallengePointsEffect>())->Value = 0.1;
            }),
       "+ 10"},
      {"visibility 0.3 reduces, 15 digits",
       Held(T::VisibilityReduce,
            [](Effect& e) { (e.Visibility = std::make_shared<VisibilityEffect>())->Value = 0.3; }),
       "- 30"},
      {"hunger recovery unscaled",
       Held(T::HungerRecovery,
            [](Effect& e) {
              (e.HungerRecovery = std::make_shared<HungerRecoveryEffect>())->Multiplier = 0.2;
            }),
       "+ 0.2"},
      {"thirst recovery unscaled",
       Held(T::ThirstRecovery,
            [](Effect& e) {
              (e.ThirstRecovery = std::make_shared<ThirstRecoveryEffect>())->Multiplier = 2;
            }),
       "+ 2"},
      {"health recovery unscaled",
       Held(T::HealthRecovery,
            [](Effect& e) {
              (e.HealthRecovery = std::make_shared<HealthRecoveryEffect>())->Multiplier = 0.75;
            }),
       "+ 0.75"},
      {"curse income unscaled",
       Held(T::CurseIncomeIncrease,
            [](Effect& e) {
              (e.CurseIncomeIncrease = std::make_shared<CurseIncomeIncreaseEffect>())->Multiplier =
                  1.25;
            }),
       "+ 1.25"},
      {"thirst cost unscaled",
       Held(T::ThirstCostIncrease,
            [](Effect& e) {
              (e.ThirstCostIncrease = std::make_shared<ThirstCostIncreaseEffect>())->Multiplier = 3;
            }),
       "+ 3"},
      {"attack shows no power", Held(T::AttackIncrease, {}), ""},
      {"energy shows no power", Held(T::EnergyConsumptionReduce, {}), ""},
      {"the free session chest shows no power", Held(T::FreeSessionChest, {}), ""},
      {"a part the record lacks", Held(T::ExperienceIncrease, {}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EffectExtension::GetEffectPowerString(c.effect), c.text);
  }
}

// SetUpWorld() must run before anything is opened or set, as it publishes the static data, fills
// in the texts and signs the player in, in that order.
class EffectViewModelsTest : public test::SceneSwitchFixture {
 protected:
  // The served data with the experience and attack types named, a location type named "Swamp"
  // through the table and a status offer granting both effects; the new player holds the offer
  // and an experience effect of 0.25.
  void SetUpWorld(bool holdsOffer) {
    // Work is done on a copy, which Set() publishes once the names and the offer are in it.
    auto data = test::CopyStaticData(*statics->Data());
    for (const auto& [id, type] : data->Effects->All) {
      if (!type) continue;
      // The names are kept in the description record, so a type without one gets it first.
      if (!type->DescriptionInfo)
        type->DescriptionInfo = std::make_shared<EffectDescriptionTypeInfo>();
      // These are localization keys, not the shown names; the texts further down turn "xp-name"
      // into "Experience".
      if (type->Id == EffectTypeId::ExperienceIncrease) type->DescriptionInfo->Name = "xp-name";
      if (type->Id == EffectTypeId::AttackIncrease) type->DescriptionInfo->Name = "attack-name";
    }
    // Remembered so that the location cell can be asked for the very type that is renamed here.
    location = (*data->UserScene->Scenes->begin())->Id;
    (*data->UserScene->Scenes->begin())->Name = LocalizedText::From("swamp-name");
    data->UserScene->Cache();
    auto offer = std::make_shared<OfferType>();
    offer->Id = kEffectListOffer;
    offer->RewardInfo = std::make_shared<OfferRewardInfo>();
    offer->RewardInfo->Status = std::make_shared<StatusPrize>();
    offer->RewardInfo->Status->Effects.emplace();
    // The order matters: the list shows experience at index 0 and attack at index 1.
    for (const auto type : {EffectTypeId::ExperienceIncrease, EffectTypeId::AttackIncrease}) {
      auto granted = std::make_shared<StatusPrize::Effect>();
      granted->TypeId = type;
      offer->RewardInfo->Status->Effects->push_back(granted);
    }
    // Containers that already exist are kept and added to; emplacing them regardless would drop
    // the offers served.
    if (!data->Offers) data->Offers.emplace();
    if (!data->Offers->All) data->Offers->All.emplace();
    data->Offers->All->push_back(offer);
    statics->Set(data);
    localization->texts["xp-name"] = "Experience";
    localization->texts["attack-name"] = "Attack";
    localization->texts["swamp-name"] = "Swamp";
    SignInWorld([&](UserGameData& player) {
      if (holdsOffer) {
        if (!player.OffersData) player.OffersData = std::make_shared<UserOffersData>();
        if (!player.OffersData->Offers) player.OffersData->Offers.emplace();
        auto held = std::make_shared<Offer>();
        // The player's offer holds no effects here, just the id that leads to the offer type
        // granting them.
        held->TypeId = kEffectListOffer;
        player.OffersData->Offers->push_back(held);
      }
      if (!player.EffectData) player.EffectData = std::make_shared<UserEffectData>();
      if (!player.EffectData->All) player.EffectData->All.emplace();
      // The experience effect is added whether or not the offer is held, and no attack effect is
      // added here; the list test relies on that difference.
      auto effect = std::make_shared<Effect>(Held(EffectTypeId::ExperienceIncrease, [](Effect& e) {
        (e.Experience = std::make_shared<ExperienceEffect>())->Multiplier = 0.25;
      }));
      effect->Id = 77;
      player.EffectData->All->push_back(effect);
    });
  }
  std::shared_ptr<EffectListPopupViewModel> OpenList() {
    // The navigation is stored in the fixture so that a test can still ask whether it was closed,
    // and the view model must receive it before Enable().
    navigation = std::make_shared<EffectListPopupNavigation>(kEffectListOffer);
    navigation->Open();
    Frame();
    auto viewModel = std::make_shared<EffectListPopupViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    Frame();
    return viewModel;
  }

  SceneTypeId location{};
  std::shared_ptr<EffectListPopupNavigation> navigation;
};

// The offer grants two effects and the hero holds one. The row joins the power text, a percent
// sign and the name: "+ 25" gives "+ 25% Experience", and an empty power leaves "% Attack".
TEST_F(EffectViewModelsTest, TheListShowsEachEffectOfTheOfferWithThePowerTheHeroHolds) {
  SetUpWorld(true);
  const auto list = OpenList();
  ASSERT_EQ(list->Effects.Count(), 2);
  EXPECT_EQ(list->Effects.At(0)->EffectName.Value(), "+ 25% Experience");
  EXPECT_EQ(list->Effects.At(0)->Icon.Value(),
            static_cast<int32_t>(EffectTypeId::ExperienceIncrease));
  EXPECT_EQ(list->Effects.At(1)->EffectName.Value(), "% Attack")
      << "an attack the hero does not hold: no power";
  EXPECT_TRUE(navigation->IsOpened());
}

// The offer type exists in the static data, but the player does not hold it, and that alone makes
// the list stay empty and close its navigation.
TEST_F(EffectViewModelsTest, AnOfferThePlayerLacksClosesTheListAtOnce) {
  SetUpWorld(false);
  const auto list = OpenList();
  EXPECT_EQ(list->Effects.Count(), 0);
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(EffectViewModelsTest, TheSmallCellsNameTheirEffectAndLocation) {
  SetUpWorld(true);
  LocationEffectItemViewModel row;
  // The location comes first and the effect second; each is resolved through its own table and
  // then localized.
  row.Set({location, EffectTypeId::ExperienceIncrease});
  EXPECT_EQ(row.Id.Value(), static_cast<int32_t>(EffectTypeId::ExperienceIncrease));
  EXPECT_EQ(row.Description.Value(), "Experience");
  EXPECT_EQ(row.Location.Value(), "Swamp") << "the location type's name from the table";

  LocationEffectItemViewModel unknown;
  // Neither id is in the static data, so both lookups miss, and the cell must show empty texts
  // instead of failing.
  unknown.Set({static_cast<SceneTypeId>(424242), static_cast<EffectTypeId>(424242)});
  EXPECT_EQ(unknown.Description.Value(), "") << "ids the data lacks: empty texts";
  EXPECT_EQ(unknown.Location.Value(), "");

  EffectSimpleItemViewModel missing;
  {
    // This cell reads through a guard passed in by the caller. The block releases the guard as
    // soon as Set() has returned, before the name is checked.
    const auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    missing.Set(guard, static_cast<EffectTypeId>(424242));
  }
  EXPECT_EQ(missing.EffectName.Value(), "");

  EffectIconViewModel icon;
  icon.Set(EffectTypeId::VisibilityReduce);
  // The icon's id is the number of the effect type, so renumbering the enum would change the icon
  // shown.
  EXPECT_EQ(icon.Id.Value(), 7);
}

}  // namespace
}  // namespace game
