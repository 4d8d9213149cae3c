/*
 * Checks how the header turns the hero's health, needs, energy, level, experience, status and
 * sneaking flag into shown values, and what its two bank buttons open. SetUp() shows one header
 * per test, while slots put recording or fake services in place of the form, network and error
 * ones. Tests change the model through Edit(), let the header catch up with TickAfter(1) or
 * Frame(), then read its observables. Expected maxima and experience come from the static data
 * rather than from constants, and two tests install data extended with the rows they need.
 */
#include "game/view_models/modules/actor/actor_info_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/hero/commands/sneak_cmd.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "support/fake_error_classifier.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/status_offer.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// The id of the player's object in the PvE location the player moves to.
constexpr int32_t kActorInfoPveObjectId = 990001;

class ActorInfoViewModelTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    SectorViewModelFixture::SetUp();
    // The template is in place before the header exists, so that its first update can already
    // format the level: level 2 becomes "Level 2".
    localization->texts[std::string(ActorInfoViewModel::LevelLocalizationKey)] = "Level {0}";
    header = std::make_shared<ActorInfoViewModel>();
    header->Enable();
    Frame();
    Frame();
  }
  void TearDown() override {
    SectorViewModelFixture::TearDown();
    // The fixture still owns the form service through `forms`, so it can be shut down after the
    // base teardown.
    forms->Shutdown();
  }

  // Reads the record of the hero's current level without null checks, so it may be called only
  // while that level has a row with battle figures.
  double MaxHealth() const {
    const auto guard = Read();
    return guard.Model()->User().Hero()->LevelInfo()->BattleParameters->MaxHealth;
  }
  // The figure is a running total from the start of the game, not the cost of one level; the
  // length of a level is the difference between two neighbouring rows.
  double RequiredExperience(int32_t level) const {
    return statics->Data()->UserHero->GetLevel(level)->RequiredTotalExperience;
  }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  // Declared after `forms` because members are initialised in order of declaration and this one
  // registers that object; destruction runs the other way, so the slot goes first.
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  // The bank's opening log is a game command.
  std::shared_ptr<test::RecordingNetworkCmdFactory> network =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  core::test::ScopedService<INetworkCmdFactory> networkSlot{network};
  core::test::ScopedService<core::ILogicCmdErrorService> errorSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
  core::test::ScopedService<core::IErrorClassifier> classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  std::shared_ptr<ActorInfoViewModel> header;  // made in SetUp
};

TEST_F(ActorInfoViewModelTest, HealthShowsItsCeilingWithTheCutTextAndPercentage) {
  const double max = MaxHealth();
  // The values below reach 19.2, shown as 20, so the maximum has to lie above that for the cases
  // to be ordinary, partly filled bars.
  ASSERT_GT(max, 20);
  Edit([](CompositeModel& model) { model.User().Hero()->BattleParameters().Health = 19.2; });
  TickAfter(1);
  // One health value is rounded in two ways. 19.2 goes up to 20 for the gauge and is cut to 19 in
  // the text, while the percentage uses the uncut 19.2: with a maximum of 100 it would be 19. The
  // colour follows the rounded-up figure, so 20 already gives index 1.
  EXPECT_DOUBLE_EQ(header->Health.Value(), 20);
  EXPECT_EQ(header->HealthColorIndex.Value(), 1);
  EXPECT_EQ(header->HealthString.Value(), "19/" + std::to_string(static_cast<int32_t>(max)));
  EXPECT_EQ(header->HealthPercent.Value(), static_cast<int32_t>(19.2 / max * 100));
  EXPECT_DOUBLE_EQ(header->MaxHealth.Value(), static_cast<int32_t>(max));

  // 18.5 goes up to 19, which is still under the colour's limit of 20.
  Edit([](CompositeModel& model) { model.User().Hero()->BattleParameters().Health = 18.5; });
  TickAfter(1);
  EXPECT_EQ(header->HealthColorIndex.Value(), 0) << "19 is below 20";
}

TEST_F(ActorInfoViewModelTest, ThirstHungerAndEnergyGaugesFollowTheirRules) {
  struct Case {
    double value;
    int32_t shown;
    int32_t colour;
  };
  // Thirst and hunger round up as health does, except close to zero: 0.0005 shows 0, where a plain
  // ceiling would give 1. The other cases stand around the colour's limit: 19 stays at index 0,
  // while 19.2 (shown as 20) and 20 get index 1.
  for (const Case& c : {Case{0.0005, 0, 0}, Case{19.2, 20, 1}, Case{19, 19, 0}, Case{20, 20, 1}}) {
    SCOPED_TRACE(c.value);
    Edit([&](CompositeModel& model) {
      model.User().Hero()->SetThirst(c.value);
      model.User().Hero()->SetHunger(c.value);
    });
    TickAfter(1);
    EXPECT_EQ(header->Thirst.Value(), c.shown);
    EXPECT_EQ(header->ThirstColorIndex.Value(), c.colour);
    EXPECT_EQ(header->Hunger.Value(), c.shown);
    EXPECT_EQ(header->HungerColorIndex.Value(), c.colour);
  }
  // The map's energy plus the transports' (7.5 in all).
  Edit([](CompositeModel& model) {
    // Stays true past transports without energy info, so the 7.5 lands on the first one that has
    // it and later ones get 0. The sum is then 7.5 however many transports are active, provided at
    // least one carries energy info.
    bool first = true;
    for (const auto& transport : model.User().Transports()->Active()) {
      if (transport->EnergyInfo) transport->EnergyInfo->Energy = first ? 7.5 : 0;
      first = first && !transport->EnergyInfo;
    }
  });
  // Energy is summed first and then cut, not rounded up: 12.3 + 7.5 = 19.8 shows 19 with colour 0,
  // and 12.7 + 7.5 = 20.2 shows 20 with colour 1.
  for (const Case& c : {Case{12.3, 19, 0}, Case{12.7, 20, 1}}) {
    SCOPED_TRACE(c.value);
    Edit([&](CompositeModel& model) { model.User().Map()->SetEnergy(c.value); });
    TickAfter(1);
    EXPECT_EQ(header->Energy.Value(), c.shown);
    EXPECT_EQ(header->EnergyColorIndex.Value(), c.colour);
  }
}

TEST_F(ActorInfoViewModelTest, ALevelTheDataLacksKeepsTheLevelsValuesAndShowsNoPercentage) {
  Edit([](CompositeModel& model) { model.User().Hero()->SetLevel(1); });
  TickAfter(1);
  // These are taken after the tick at level 1, a level with a row, and serve as the values that
  // must survive the jump to an unknown level.
  const double maxHealth = header->MaxHealth.Value();
  const auto healthText = header->HealthString.Value();
  const double nextLevel = header->NextLevelExperience.Value();
  ASSERT_GT(maxHealth, 0);
  // Levels count from 1, so the number of rows is also the last known level; with 50 rows this
  // gives 55.
  const auto beyond =
      static_cast<int32_t>(statics->Data()->UserHero->LevelInfos.size()) + 5;  // no row

  // The health changes together with the level, which shows that the gauge still moves while the
  // text and the maximum stay at their old values.
  Edit([&](CompositeModel& model) {
    model.User().Hero()->SetLevel(beyond);
    model.User().Hero()->BattleParameters().Health = 19.2;
  });
  TickAfter(1);
  EXPECT_EQ(header->Level.Value(), beyond);
  EXPECT_DOUBLE_EQ(header->MaxHealth.Value(), maxHealth);
  EXPECT_EQ(header->HealthString.Value(), healthText) << "the level's maximum is unknown";
  EXPECT_EQ(header->HealthPercent.Value(), 0) << "no maximum, no share";
  EXPECT_DOUBLE_EQ(header->NextLevelExperience.Value(), nextLevel);
  EXPECT_DOUBLE_EQ(header->Health.Value(), 20) << "the health itself still shows";
}

TEST_F(ActorInfoViewModelTest, TheHealthPercentageIsTheCutShareOfTheLevelsMaximum) {
  // Levels past the served ones, each with its maximum health as the server may send it.
  struct Case {
    const char* what;
    std::optional<double> max;  // none: the level's record has no battle figures
    double health;
    int32_t percent;
  };
  // The first four cases have no usable maximum. Dividing by zero would give an infinity, or NaN
  // for 0 / 0, and converting either to an integer is undefined, so 0 is expected instead; -0.0
  // compares equal to 0.0 and belongs with them. The rest are cut shares: 99.9 / 200 is 49.95
  // percent and gives 49, and 150.7 / 100 gives 150.
  const Case cases[] = {
      {"a zero maximum", 0.0, 19.2, 0},
      {"a zero maximum and no health", 0.0, 0.0, 0},
      {"a negative zero maximum", -0.0, 19.2, 0},
      {"no battle figures", std::nullopt, 19.2, 0},
      {"a share, cut", 200.0, 99.9, 49},
      {"a full bar", 80.0, 80.0, 100},
      {"above the maximum, cut but not held at 100", 100.0, 150.7, 150},
  };
  auto data = test::ServedStaticData();
  auto& levels = data->UserHero->LevelInfos;
  ASSERT_FALSE(levels.empty());
  // Taken before any row is added: the next free level number, which will belong to the first
  // case.
  const auto firstLevel = static_cast<int32_t>(levels.size()) + 1;
  const UserHeroLevelInfo last = *levels.back();
  ASSERT_NE(last.BattleParameters, nullptr);
  for (const Case& c : cases) {
    auto row = std::make_shared<UserHeroLevelInfo>(last);
    // Copying a row copies only its pointer to the battle figures. Each row therefore gets figures
    // of its own before the maximum is written; otherwise the write would also change the last
    // served level and the rows made before it.
    row->BattleParameters =
        c.max ? std::make_shared<BattleTypeParameters>(*last.BattleParameters) : nullptr;
    if (c.max) row->BattleParameters->MaxHealth = *c.max;
    levels.push_back(row);
  }
  // The extended data goes in before the hero is moved to any of the new levels, so their rows can
  // be found.
  statics->Set(data);

  // Walks the cases in the order in which their rows were added, so that case i meets level
  // firstLevel + i.
  int32_t level = firstLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Edit([&](CompositeModel& model) {
      model.User().Hero()->SetLevel(level);
      model.User().Hero()->BattleParameters().Health = c.health;
    });
    TickAfter(1);
    // Stops the test if the header has not reached this level, since the percentage would then
    // belong to the previous case.
    ASSERT_EQ(header->Level.Value(), level);
    EXPECT_EQ(header->HealthPercent.Value(), c.percent);
    ++level;
  }
}

TEST_F(ActorInfoViewModelTest, TheExperienceBarSpansTheCurrentLevel) {
  // Level 1 has no level before it, so its bar starts at zero: half of the first total is shown as
  // it is, cut to a whole number.
  Edit([&](CompositeModel& model) {
    model.User().Hero()->SetLevel(1);
    model.User().Hero()->SetExperience(RequiredExperience(1) / 2);
  });
  TickAfter(1);
  EXPECT_EQ(header->Level.Value(), 1);
  EXPECT_EQ(header->LevelKey.Value(), "Level 1");
  EXPECT_DOUBLE_EQ(header->CurrentExperience.Value(),
                   static_cast<int32_t>(RequiredExperience(1) / 2));
  EXPECT_DOUBLE_EQ(header->NextLevelExperience.Value(),
                   static_cast<int32_t>(RequiredExperience(1)));

  // From level 2 on, the previous total is taken off both ends. With totals of 100 and 250, an
  // experience of 103 would show 3 out of 150.
  Edit([&](CompositeModel& model) {
    model.User().Hero()->SetLevel(2);
    model.User().Hero()->SetExperience(RequiredExperience(1) + 3);
  });
  TickAfter(1);
  EXPECT_EQ(header->Level.Value(), 2);
  EXPECT_EQ(header->LevelKey.Value(), "Level 2");
  EXPECT_DOUBLE_EQ(header->CurrentExperience.Value(), 3);
  EXPECT_DOUBLE_EQ(header->NextLevelExperience.Value(),
                   static_cast<int32_t>(RequiredExperience(2) - RequiredExperience(1)));
}

TEST_F(ActorInfoViewModelTest, AWaitingUltraStatusOfferShowsUltra) {
  EXPECT_EQ(header->PremiumStatus.Value(), static_cast<int32_t>(PremiumProgramStatus::None))
      << "the new player has no effect and no offer";
  // The status offer's static row, as the bank serves it.
  auto data = test::ServedStaticData();
  // The offer's type gets its static row before the model receives an offer of that type, so that
  // the header can look it up.
  test::AddStatusOfferType(*data, OfferTypeId::Ultra30D);
  statics->Set(data);
  Edit([](CompositeModel& model) {
    test::PutBoughtStatusOffer(model, OfferTypeId::Ultra30D);
    // The change event is queued by hand along with the edit; the header is expected to show the
    // new status within one frame.
    model.User().BankStorage()->OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(header->PremiumStatus.Value(), static_cast<int32_t>(PremiumProgramStatus::Ultra));
}

TEST_F(ActorInfoViewModelTest, TheBankButtonsOpenTheBankAtTheirOffers) {
  // Pumps the main thread before looking, as the click's work is finished there, and gives null
  // when no form is open or its navigation is of another kind. It uses EXPECT because ASSERT
  // cannot be used in a function that returns a value; the callers assert on the result.
  const auto opened = [this] {
    PumpMainThread();
    const auto current = forms->Current();
    EXPECT_NE(current, nullptr);
    return current ? std::dynamic_pointer_cast<BankFormNavigation>(current->Navigation()) : nullptr;
  };
  // The opening log goes to the current cluster's segment.
  ConnectSegment();
  header->OnBankOpenClick();
  const auto crystals = opened();
  ASSERT_NE(crystals, nullptr);
  EXPECT_EQ(crystals->Tab(), BankTab::Supplies);
  EXPECT_EQ(crystals->SubTab(), BankSubTab::Crystals);
  ASSERT_TRUE(crystals->Reason().has_value());
  EXPECT_EQ(crystals->Reason()->BankClick, BankButtonClickFrom::FormHeader);
  // The first form has to be gone before the second click, or Current() could still give the
  // crystals' navigation; closing takes effect on the main thread, hence the pump.
  crystals->Close();
  PumpMainThread();

  header->OnTokenClick();
  const auto tokens = opened();
  ASSERT_NE(tokens, nullptr);
  EXPECT_EQ(tokens->SubTab(), BankSubTab::SoftCurrency);
  // Compares the whole list of tags, so a missing log, a repeated one or an unrelated command
  // would fail the test.
  std::vector<std::string> logged;
  for (const auto& order : network->Orders()) logged.push_back(order.tag);
  EXPECT_EQ(logged, (std::vector<std::string>{"LogOpenBank", "LogOpenBank"}));
}

// The header follows the player's object of the location the player stands in: after a move to
// another location (whose player's object is another), the sneaking flag the player switches
// there shows.
TEST_F(ActorInfoViewModelTest, TheSneakingFlagFollowsThePlayerIntoAnotherLocation) {
  int32_t sectorPlayer = 0;
  {
    const auto guard = Read();
    sectorPlayer = guard.Model()->User().Scenes()->Current()->Player()->Id;
  }
  Edit([](CompositeModel& model) {
    UserGameData& data = *model.User().Data();
    // The first star dereferences the iterator and the second the pointer it yields; the list of
    // PvE scenes must not be empty.
    Scene& pveScene = **data.SceneData->PveScenes->begin();
    const int32_t pve = pveScene.Id;
    // The player's object there, as entering makes one: another object with another id.
    auto entered = std::make_shared<SceneObject>(*model.User().Scenes()->Current()->Player());
    // The copy still carries the sector object's id, so it is changed before the object is filed
    // under it.
    entered->Id = kActorInfoPveObjectId;
    // The scene's object list may be unset, and it has to exist before something can be added.
    if (!pveScene.SceneObjects) pveScene.SceneObjects.emplace();
    pveScene.SceneObjects->Add(entered->Id, entered);
    // This is the move itself: a new state with the same owner and start time but the PvE scene's
    // id, after which Current() leads to that scene.
    data.MapData->InSceneState = std::make_shared<UserMapStateInScene>(
        data.MapData->InSceneState->SceneOwner, pve, data.MapData->InSceneState->FromTime);
    model.User().Map()->OnChanged.Enqueue();
  });
  NormalizationTick();
  Frame();
  {
    const auto guard = Read();
    const auto player = guard.Model()->User().Scenes()->Current()->Player();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Id, sectorPlayer) << "the fixture's locations share the player's object";
  }
  // The flag must be off before the command, or the last check could pass without the header
  // following the new object.
  ASSERT_FALSE(header->IsSneaking.Value());
  std::make_shared<SneakCmd>()->Execute();
  Frame();
  Frame();
  EXPECT_TRUE(header->IsSneaking.Value());
}

}  // namespace
}  // namespace game
