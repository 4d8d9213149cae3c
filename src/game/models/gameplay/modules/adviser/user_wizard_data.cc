/*
 * Replaces both counter maps with those of another copy, and hashes the two in a fixed order.
 */
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserWizardData);

namespace game {

void UserWizardData::Update(SpUserWrapper& /*user*/, UserWizardData& other) {
  // The maps are moved, so the caller must not rely on the counts in `other` afterwards.
  TriggerExposures = std::move(other.TriggerExposures);
  TriggerCompletions = std::move(other.TriggerCompletions);
}

int32_t UserWizardData::CalcHash() const {
  return core::Hash::Of(TriggerExposures).With(TriggerCompletions);
}

}  // namespace game
