/*
 * Decides whether a step of an iteration can be claimed by joining the player's record with the
 * static rows. The program's row is found by TypeId, the iteration type by Id, and the step is
 * then asked about its days goal. Nothing is cached, so each answer follows the static data of
 * that moment.
 */
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::LoyaltyProgram);
JSON_RECORD_DEFINE(game::UserLoyaltyProgramData);

namespace game {

std::shared_ptr<const LoyaltyProgramIterationType> LoyaltyProgramIteration::Type(
    const LoyaltyProgramType& program) const {
  return program.Iteration(Id);
}

bool LoyaltyProgramIteration::IsClaimed(int32_t step) const {
  // Without a list nothing counts as claimed.
  return Claimed && std::find(Claimed->begin(), Claimed->end(), step) != Claimed->end();
}

bool LoyaltyProgramIteration::IsAvailable(int32_t index, const LoyaltyProgram& program,
                                          const IStaticDataService& service) const {
  if (IsClaimed(index)) return false;
  const auto programType = program.Type(service);
  const auto iterationType = programType ? Type(*programType) : nullptr;
  // A negative or too large index gives null here, so the answer is false, not the exception that
  // the iteration type's Reward throws.
  const auto step = iterationType ? iterationType->StepAt(index) : nullptr;
  return step && step->IsCompleted(*this);
}

void LoyaltyProgramIteration::EnsureIsAvailable(int32_t index, const LoyaltyProgram& program,
                                                const IStaticDataService& service) const {
  if (!IsAvailable(index, program, service)) {
    throw core::LogicException(0, "Step [ " + std::to_string(index) + " ] is not available.");
  }
}

std::shared_ptr<const LoyaltyProgramType> LoyaltyProgram::Type(
    const IStaticDataService& service) const {
  return AsType(TypeId, service);
}

void UserLoyaltyProgramData::Update(SpUserWrapper& user, UserLoyaltyProgramData& other) {
  Programs = std::move(other.Programs);
  // Queued after the move, so listeners find the new programs; without the wrapper the data is
  // still replaced.
  if (auto* programs = user.LoyaltyPrograms()) programs->OnChanged.Enqueue();
}

}  // namespace game
