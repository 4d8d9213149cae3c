/*
 * Looks up rows of the static loyalty tables and compares their requirements with the player's
 * progress. Paid program steps choose a reward by the program's pass and test online time or play
 * days, while iteration steps are addressed by position and test days. Type and iteration lookups
 * scan by Id and answer null when nothing matches, whereas asking an iteration for the reward of a
 * missing step throws.
 */
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"

#include <string>
#include <type_traits>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

namespace game {
namespace {

// An entry for the exact pass wins over the default. An entry that is found is returned as it is,
// so a null one does not fall back to DefaultReward.
std::shared_ptr<LoyaltyProgramReward> PassReward(const LoyaltyProgramStep& step, int32_t pass) {
  std::shared_ptr<LoyaltyProgramReward> reward;
  if (step.IterativeRewards && step.IterativeRewards->TryGetValue(pass, reward)) return reward;
  return step.DefaultReward;
}

}  // namespace

// Gives the id's name from its JSON enum table, or its number when the table lacks it, so error
// texts can show unknown ids too.
std::string ToString(LoyaltyProgramTypeId id) {
  constexpr auto table = json_enum_table(static_cast<LoyaltyProgramTypeId*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == id) return std::string(table.names[i]);
  }
  return std::to_string(static_cast<std::underlying_type_t<LoyaltyProgramTypeId>>(id));
}

std::shared_ptr<LoyaltyProgramReward> LoyaltyProgramStep::Reward(
    const LoyaltyProgram& program) const {
  return PassReward(*this, program.IterationIndex);
}

std::shared_ptr<LoyaltyProgramReward> LoyaltyProgramStep::NextReward(
    const LoyaltyProgram& program) const {
  // Looks one pass ahead: with IterationIndex 2 the entry for 3 is used, or the default if there
  // is none.
  return PassReward(*this, program.IterationIndex + 1);
}

// Online time takes precedence: when a step has StayOnline, its PlayDays is not looked at.
// Reaching the exact amount is enough, a missing player counter means not completed, and a step
// with neither requirement never completes.
bool LoyaltyProgramStep::Completed(const LoyaltyProgram& program) const {
  if (StayOnline) return program.StayOnline && StayOnline->Seconds <= program.StayOnline->Seconds;
  if (PlayDays) return program.PlayDays && program.PlayDays->Count >= PlayDays->Count;
  return false;
}

bool LoyaltyProgramIterationType::Step::IsCompleted(
    const LoyaltyProgramIteration& iteration) const {
  // Unlike a paid step, a missing requirement or a missing day counter counts as completed here.
  // With both present, 3 days meet a requirement of 3.
  return !Days || !iteration.Days || iteration.Days->Amount >= Days->Amount;
}

// Null means either an index outside the list or a null row at that index; Reward treats both as
// out of range.
std::shared_ptr<const LoyaltyProgramIterationType::Step> LoyaltyProgramIterationType::StepAt(
    int32_t step) const {
  if (!Steps || step < 0 || static_cast<size_t>(step) >= Steps->size()) return nullptr;
  return (*Steps)[static_cast<size_t>(step)];
}

std::shared_ptr<LoyaltyProgramReward> LoyaltyProgramIterationType::Reward(int32_t step) const {
  const auto row = StepAt(step);
  if (!row) {
    const size_t count = Steps ? Steps->size() : 0;
    // The count is made signed before subtracting, so an iteration without steps reports [ 0, -1 ]
    // instead of a huge wrapped number.
    throw core::LogicException(0, "[ " + std::to_string(step) +
                                      " ] step is out of range. Expected [ 0, " +
                                      std::to_string(static_cast<int64_t>(count) - 1) + " ].");
  }
  return row->Reward;
}

// Matches by Id, not by position in the list. Null rows are skipped and the first match wins.
std::shared_ptr<const LoyaltyProgramIterationType> LoyaltyProgramType::Iteration(int32_t id) const {
  if (!Iterations) return nullptr;
  for (const auto& iteration : *Iterations) {
    if (iteration && iteration->Id == id) return iteration;
  }
  return nullptr;
}

// The zero is only the lookup's target and is returned solely if the table holds it; an iteration
// without an entry gets DefaultPriceId.
std::optional<int32_t> LoyaltyProgramType::PriceId(int32_t iteration) const {
  int32_t priceId = 0;
  if (IterativePriceIds && IterativePriceIds->TryGetValue(iteration, priceId)) return priceId;
  return DefaultPriceId;
}

std::shared_ptr<const LoyaltyProgramType> StaticLoyaltyProgramData::One(
    LoyaltyProgramTypeId id) const {
  if (!All) return nullptr;
  for (const auto& type : *All) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::shared_ptr<const LoyaltyProgramType> AsType(LoyaltyProgramTypeId id,
                                                 const IStaticDataService& service) {
  // The local copy of the pointer keeps the static data alive while One searches it.
  const auto data = service.Data();
  if (!data || !data->LoyaltyPrograms) return nullptr;
  return data->LoyaltyPrograms->One(id);
}

}  // namespace game

JSON_RECORD_DEFINE(game::LoyaltyProgramType);

JSON_RECORD_DEFINE(game::StaticLoyaltyProgramData);
