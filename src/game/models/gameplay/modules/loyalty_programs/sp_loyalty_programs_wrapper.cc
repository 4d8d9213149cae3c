#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"

namespace game {

UserLoyaltyProgramData* SpLoyaltyProgramsWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->LoyaltyProgramData.get() : nullptr;
}

std::shared_ptr<LoyaltyProgram> SpLoyaltyProgramsWrapperReadonly::One(
    LoyaltyProgramTypeId typeId) const {
  const auto* data = Data();
  std::shared_ptr<LoyaltyProgram> program;
  if (data && data->Programs) data->Programs->TryGetValue(static_cast<int32_t>(typeId), program);
  return program;
}

std::shared_ptr<LoyaltyProgram> SpLoyaltyProgramsWrapperReadonly::Required(
    LoyaltyProgramTypeId typeId) const {
  auto program = One(typeId);
  if (!program) {
    throw core::LogicException(0, "Program of type '" + ToString(typeId) + "' was not found.");
  }
  return program;
}

bool SpLoyaltyProgramsWrapperReadonly::Enabled(LoyaltyProgramTypeId typeId) const {
  const auto settings = Settings ? Settings->Get<LoyaltyProgramSettings>() : nullptr;
  if (!settings) return false;
  switch (typeId) {
    case LoyaltyProgramTypeId::Weekly:
      return settings->NewWeeklyProgramEnabled;
    case LoyaltyProgramTypeId::Paid:
      return settings->Enabled;
  }
  return false;
}

void SpLoyaltyProgramsWrapper::TrackOnline(double seconds) {
  const auto* data = Data();
  if (!data || !data->Programs) return;
  for (const auto& [typeId, program] : *data->Programs) {
    if (program && program->StayOnline) program->StayOnline->Seconds += seconds;
  }
}

}  // namespace game
