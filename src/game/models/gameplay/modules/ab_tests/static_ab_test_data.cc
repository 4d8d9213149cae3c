/*
 * Finds an A/B test's row in the static tables by a linear search. The member lookup answers null
 * for a missing test; the free function builds on it and throws instead.
 */
#include "game/models/gameplay/modules/ab_tests/static_ab_test_data.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticAbTestData);

namespace game {

std::shared_ptr<const AbTestType> StaticAbTestData::AbTestTypeOf(AbTestId id) const {
  for (const auto& row : AbTests) {
    // List entries may be null, so the pointer is tested before the id.
    if (row && row->Id == id) return row;
  }
  return nullptr;
}

std::shared_ptr<const AbTestType> AsType(AbTestId id, const IStaticDataService& staticData) {
  const std::shared_ptr<const StaticData> data = staticData.Data();
  std::shared_ptr<const AbTestType> row =
      data && data->AbTests ? data->AbTests->AbTestTypeOf(id) : nullptr;
  // Absent static data, an absent section and an absent row all end here.
  if (!row) {
    throw base::ArgumentException(
        base::Format("The static data has no A/B test {0}.", static_cast<int32_t>(id)));
  }
  return row;
}

}  // namespace game
