/*
 * Checks how an effect cell turns plain effect data into the texts and the type number it shows.
 * The localization is replaced by one that writes down its arguments, so a duration text shows the
 * seconds, the unit count and the flag that the cell passed. The cell is set directly, with no
 * game model or frame behind it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/culture_info.h"
#include "base/format.h"
#include "core/app/localization.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "game/view_models/inventory/effect_item_view_model.h"
#include "support/scoped_service.h"
#include "support/view_models/view_queue_slots.h"

namespace game::inventory {
namespace {

// Writes a time span as "seconds/size/appendZero", so the test sees what the cell asked for.
class SpanLocalization final : public core::ILocalization {
 public:
  std::string Locale() const override { return "en"; }
  base::CultureInfo CurrentCulture() const override { return base::CultureInfo("en"); }
  uint64_t Revision() const override { return 0; }
  std::string Localize(std::string_view key) override { return std::string(key); }
  std::string Localize(std::string_view key, std::initializer_list<base::FormatArg>) override {
    return std::string(key);
  }
  // The three arguments come out joined by slashes, and the flag as "True" or "False", so a wrong
  // unit or flag is visible in the text.
  std::string LocalizeTime(double seconds, core::DateFormatSize size, bool appendZero) override {
    return base::Format("{0}/{1}/{2}", seconds, static_cast<int32_t>(size), appendZero);
  }
  std::string GetLocalTime(base::DateTime) override { return ""; }
  std::string FormatNumber(double count, int32_t, core::FormatRanges) override {
    return base::Format("{0}", count);
  }
};

class EffectItemViewModelTest : public ::testing::Test {
 protected:
  // The slots stand above the cell so that they are registered before it is built and go away
  // after it.
  core::test::ScopedService<core::ILocalization> localizationSlot{
      std::make_shared<SpanLocalization>()};
  core::test::ViewQueueSlots viewQueues;
  EffectItemViewModel cell;
};

TEST_F(EffectItemViewModelTest, ShowsTheEffectItsPowerAndItsDurationInOneUnit) {
  struct Case {
    double power;
    double hours;
    const char* powerText;
    const char* durationText;
  };
  // Power is a share: 0.15 × 100 gives "15%", and 0.125 keeps its decimal. Hours become seconds:
  // 1.5 × 3600 = 5400. A zero duration is still formatted and not left empty.
  const Case cases[] = {{0.15, 1.5, "15%", "5400/1/True"},
                        {1, 24, "100%", "86400/1/True"},
                        {0.125, 0, "12.5%", "0/1/True"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.powerText);
    EffectData data;
    data.EffectTypeId = static_cast<EffectTypeId>(3);
    data.Power = c.power;
    data.DurationHours = c.hours;
    // The same cell takes all the cases in turn, so each Set must replace what the one before it
    // left.
    cell.Set(data);
    EXPECT_EQ(cell.Power.Value(), c.powerText);
    EXPECT_EQ(cell.EffectDuration.Value(), c.durationText);
    EXPECT_EQ(cell.EffectItemTypeId.Value(), 3);
  }
}

}  // namespace
}  // namespace game::inventory
