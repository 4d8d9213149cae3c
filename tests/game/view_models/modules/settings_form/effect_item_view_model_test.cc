/*
 * Checks the settings form's effect row in two ways: the percent text on bare Effect objects, and
 * the bound row against a live model. The model path runs Edit to store an effect, Frame to let
 * the change through, then Set with the effect's type id under a read guard. Time left is measured
 * from the model's normalization time, so the test moves that time by hand and never waits on a
 * real clock.
 */
#include "game/view_models/modules/settings_form/effect_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game::settings {
namespace {

// Sets the type alone. A test that needs a power adds the matching Experience or EnergyConsumption
// part itself; without one the text comes from no value at all.
std::shared_ptr<Effect> EffectOf(EffectTypeId type) {
  auto effect = std::make_shared<Effect>();
  effect->TypeId = type;
  return effect;
}

// The stored values are fractions and the text is in percent: 0.25 gives "+25" and 0.1 gives
// "+10". The attack effect carries neither part and is expected to read "-0", with a minus rather
// than a plus.
TEST(SettingsEffectPowerTextTest, OnlyExperienceAndEnergyEffectsShowTheirPercent) {
  auto experience = EffectOf(EffectTypeId::ExperienceIncrease);
  experience->Experience = std::make_shared<ExperienceEffect>();
  experience->Experience->Multiplier = 0.25;
  auto energy = EffectOf(EffectTypeId::EnergyConsumptionReduce);
  energy->EnergyConsumption = std::make_shared<EnergyConsumptionEffect>();
  energy->EnergyConsumption->Value = 0.1;
  auto attack = EffectOf(EffectTypeId::AttackIncrease);
  EXPECT_EQ(EffectItemViewModel::PowerText(*experience), "+25");
  EXPECT_EQ(EffectItemViewModel::PowerText(*energy), "+10");
  EXPECT_EQ(EffectItemViewModel::PowerText(*attack), "-0");
}

class SettingsEffectItemViewModelTest : public test::SectorViewModelFixture {
 protected:
  // The player's normalisation time, which the time left counts from.
  static base::DateTime NormalizedAt() { return Read().Model()->User().Normalization()->Time(); }
  // Falls back to an empty string when the static row or its description is missing, so a caller
  // does not dereference null.
  std::string NameOf(EffectTypeId type) const {
    const auto row = AsType(type, *statics);
    return row && row->DescriptionInfo ? localization->Localize(row->DescriptionInfo->Name) : "";
  }
};

TEST_F(SettingsEffectItemViewModelTest, ShowsTheEffectAndCountsItsTimeDownOnEachTick) {
  const base::DateTime start = NormalizedAt();
  Edit([&](CompositeModel& model) {
    auto effect = EffectOf(EffectTypeId::ExperienceIncrease);
    effect->Experience = std::make_shared<ExperienceEffect>();
    effect->Experience->Multiplier = 0.5;
    // Ninety seconds past the normalization time, so the first text is "90s" whatever the actual
    // start is.
    effect->FinishTime = start + base::TimeSpan::FromSeconds(90);
    model.User().Effects()->Add(effect);
  });
  Frame();
  auto row = std::make_shared<EffectItemViewModel>();
  row->Enable();
  {
    // The guard lives only in this block, so the read has ended before the next Edit.
    const auto guard = Read();
    row->Set(guard, static_cast<int32_t>(EffectTypeId::ExperienceIncrease));
  }
  EXPECT_TRUE(row->IsActive.Value());
  EXPECT_EQ(row->EffectName.Value(), "+50% " + NameOf(EffectTypeId::ExperienceIncrease));
  EXPECT_EQ(row->TimeToExpire.Value(), "90s");

  Edit([&](CompositeModel& model) {
    model.User().Normalization()->SetTime(start + base::TimeSpan::FromSeconds(30));
  });
  // The new time is 30 seconds on, and 90 - 30 leaves "60s" once the tick and the frame have run.
  NormalizationTick();
  Frame();
  EXPECT_EQ(row->TimeToExpire.Value(), "60s");

  // A type the player has no effect of: inactive, the texts kept.
  {
    const auto guard = Read();
    row->Set(guard, static_cast<int32_t>(EffectTypeId::AttackIncrease));
  }
  EXPECT_FALSE(row->IsActive.Value());
  EXPECT_EQ(row->TimeToExpire.Value(), "60s");
  row->Disable();
}

}  // namespace
}  // namespace game::settings
