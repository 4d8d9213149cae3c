/*
 * Serves the two loyalty reward commands and builds a new player's programs. ApplyLoyaltyCommand
 * picks the handler by method name; the handler reads the input, finds the player's program and
 * its static row, and checks the step. It then records the step as used and passes the reward to
 * GiveLoyaltyReward, which rolls the chests, gives the prizes and returns the reply as JSON.
 * Claiming works on the current iteration's steps, taking on the program type's own step list.
 * Refusals are thrown as RuleFault with a code.
 */
#include "apps/local_server/loyalty_rules.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

// Shared by several refusals: a missing program or chest type, a step that cannot be claimed, and
// an unknown method.
constexpr int32_t kLoyaltyGenericCode = 0;
constexpr int32_t kLoyaltyInvalidStepCode = 7;
constexpr int32_t kLoyaltyAlreadyTakenCode = 650;
constexpr int32_t kLoyaltyNotCompletedCode = 651;

// Reads just the "lp" member of the static data text.
struct StaticLoyaltyText {
  std::optional<LoyaltySectionRows> Loyalty;
  JSON_RECORD(StaticLoyaltyText, JF(Loyalty, "lp"));
};

struct LoyaltyRewardInput {
  int32_t TypeId = 0;
  int32_t Step = 0;
  JSON_RECORD(LoyaltyRewardInput, JF(TypeId, "x"), JF(Step, "s"));
};

struct LoyaltyGivenReward {
  std::optional<OpenedChestRecord> FreeChest;
  std::optional<OpenedChestRecord> PaidChest;
  JSON_RECORD(LoyaltyGivenReward, JF(FreeChest, "c"), JF(PaidChest, "p"));
};

struct LoyaltyRewardOutput {
  LoyaltyGivenReward GivenReward;
  JSON_RECORD(LoyaltyRewardOutput, JF(GivenReward, "r"));
};

// Used in fault texts only; a type without a name appears as its number, so 5 gives "5".
std::string LoyaltyTypeName(int32_t typeId) {
  if (typeId == loyalty_types::kPaid) return "Paid";
  if (typeId == loyalty_types::kWeekly) return "Weekly";
  return std::to_string(typeId);
}

// Returns a reference into the player's state, so a step the handlers append to the record is kept
// there.
LoyaltyProgramRecord& RequiredProgram(PlayerState& state, int32_t typeId) {
  if (state.Loyalty.Programs) {
    auto found = state.Loyalty.Programs->find(typeId);
    if (found != state.Loyalty.Programs->end()) return found->second;
  }
  throw RuleFault(kLoyaltyGenericCode,
                  "Program of type '" + LoyaltyTypeName(typeId) + "' was not found.");
}

// A static set without any reward chest section faults the same way as one lacking this type.
const RewardChestTypeRow& RequiredLoyaltyChest(int32_t chestTypeId) {
  const RewardChestTypeRow* type =
      Rows().RewardChests ? Rows().RewardChests->Type(chestTypeId) : nullptr;
  if (!type) {
    throw RuleFault(kLoyaltyGenericCode, "Couldn't find " + std::to_string(chestTypeId) +
                                             " reward chest in static data.");
  }
  return *type;
}

// The reward's free chest, and its paid chest for a bought program, rolled and given. Both chest
// types are looked up before anything is drawn or given.
std::string GiveLoyaltyReward(PlayerState& state, ServerDraws& draws,
                              const LoyaltyRewardRow& reward, bool purchased, int64_t now) {
  const RewardChestTypeRow* free =
      reward.FreeChest ? &RequiredLoyaltyChest(reward.FreeChest->ChestTypeId) : nullptr;
  // The paid chest's type is looked up only for a bought program, so an unbought one cannot fault
  // over it.
  const RewardChestTypeRow* paid = purchased && reward.PaidChest
                                       ? &RequiredLoyaltyChest(reward.PaidChest->ChestTypeId)
                                       : nullptr;
  LoyaltyRewardOutput output;
  // Both chests are rolled before either prize is given, the free one first; swapping them would
  // change which draws each chest gets.
  if (free) output.GivenReward.FreeChest = RollChest(*free, draws);
  if (paid) output.GivenReward.PaidChest = RollChest(*paid, draws);
  if (output.GivenReward.FreeChest) {
    GivePrize(state, PrizeOfRolls(*output.GivenReward.FreeChest), now);
  }
  if (output.GivenReward.PaidChest) {
    GivePrize(state, PrizeOfRolls(*output.GivenReward.PaidChest), now);
  }
  return json::ToJsonStr(output);
}

// Lenient where data is absent: a step without a day requirement, or an iteration without a day
// count, passes. Otherwise an Amount of 1 completes a step asking for 1 day but not one asking for
// 2.
bool IsIterationStepCompleted(const LoyaltyIterationStepRow& step,
                              const LoyaltyIterationRecord& iteration) {
  return !step.Days || !iteration.Days || iteration.Days->Amount >= step.Days->Amount;
}

// Strict where data is absent, unlike the iteration check: a missing counter or a step without a
// requirement is not completed. StayOnline is tested first, so a step with both requirements is
// judged by its seconds alone.
bool IsPaidStepCompleted(const LoyaltyStepRow& step, const LoyaltyProgramRecord& program) {
  if (step.StayOnline) {
    return program.StayOnline && step.StayOnline->Seconds <= program.StayOnline->Seconds;
  }
  if (step.PlayDays) return program.PlayDays && program.PlayDays->Count >= step.PlayDays->Count;
  return false;
}

CommandAnswer ClaimLoyaltyReward(PlayerState& state, ServerDraws& draws, const RawJson& raw,
                                 int64_t now) {
  const LoyaltyRewardInput input = ReadRuleInput<LoyaltyRewardInput>(raw);
  LoyaltyProgramRecord& program = RequiredProgram(state, input.TypeId);
  const LoyaltyProgramTypeRow* type = LoyaltyRows() ? LoyaltyRows()->One(program.TypeId) : nullptr;
  // Found by the id stored in the player's record, not by position in the list.
  const LoyaltyIterationTypeRow* iteration = type ? type->Iteration(program.Iteration.Id) : nullptr;
  const std::vector<int32_t>& claimed = program.Iteration.Claimed;
  // A day outside the iteration, or of an iteration the static set lacks, is not available.
  const bool available = iteration && input.Step >= 0 &&
                         static_cast<size_t>(input.Step) < iteration->Steps.size() &&
                         std::find(claimed.begin(), claimed.end(), input.Step) == claimed.end() &&
                         IsIterationStepCompleted(iteration->Steps[static_cast<size_t>(input.Step)],
                                                  program.Iteration);
  // One fault covers every reason, so the caller cannot tell a claimed step from one out of range
  // or not yet completed.
  if (!available) {
    throw RuleFault(kLoyaltyGenericCode,
                    "Step [ " + std::to_string(input.Step) + " ] is not available.");
  }
  // The reward and the purchase flag are copied first, so giving prizes, which changes the state,
  // does not depend on the program record.
  const LoyaltyRewardRow reward = iteration->Steps[static_cast<size_t>(input.Step)].Reward;
  const bool purchased = program.IsPurchased;
  // Recorded before the reward is given; a repeated claim then finds the step in `claimed` and is
  // refused.
  program.Iteration.Claimed.push_back(input.Step);
  return {GiveLoyaltyReward(state, draws, reward, purchased, now)};
}

CommandAnswer TakeLoyaltyReward(PlayerState& state, ServerDraws& draws, const RawJson& raw,
                                int64_t now) {
  const LoyaltyRewardInput input = ReadRuleInput<LoyaltyRewardInput>(raw);
  LoyaltyProgramRecord& program = RequiredProgram(state, input.TypeId);
  const LoyaltyProgramTypeRow* type = LoyaltyRows() ? LoyaltyRows()->One(program.TypeId) : nullptr;
  const std::vector<LoyaltyStepRow>* steps = type && type->Steps ? &*type->Steps : nullptr;
  // Steps are zero-based: with 5 of them, 0 to 4 are valid. A type without a row or a step list
  // refuses every step.
  if (!steps || input.Step < 0 || static_cast<size_t>(input.Step) >= steps->size()) {
    throw RuleFault(kLoyaltyInvalidStepCode,
                    "Cannot take reward: invalid step [ " + std::to_string(input.Step) + " ].");
  }
  // Checked ahead of completion, so a step already taken answers 650 whatever the counters say.
  if (std::find(program.TakenSteps.begin(), program.TakenSteps.end(), input.Step) !=
      program.TakenSteps.end()) {
    throw RuleFault(kLoyaltyAlreadyTakenCode, "Cannot take reward: already taken.");
  }
  const LoyaltyStepRow& step = (*steps)[static_cast<size_t>(input.Step)];
  if (!IsPaidStepCompleted(step, program)) {
    throw RuleFault(kLoyaltyNotCompletedCode, "Cannot take reward: step is not completed.");
  }
  LoyaltyRewardRow reward = step.DefaultReward;
  // A reward for the current pass replaces the default whole, without merging. With entries for
  // passes 0 and 1, an IterationIndex of 2 falls back to DefaultReward.
  if (step.IterativeRewards) {
    auto pass = step.IterativeRewards->find(program.IterationIndex);
    if (pass != step.IterativeRewards->end()) reward = pass->second;
  }
  const bool purchased = program.IsPurchased;
  program.TakenSteps.push_back(input.Step);
  return {GiveLoyaltyReward(state, draws, reward, purchased, now)};
}

}  // namespace

const LoyaltyIterationTypeRow* LoyaltyProgramTypeRow::Iteration(int32_t id) const {
  if (!Iterations) return nullptr;
  for (const LoyaltyIterationTypeRow& row : *Iterations) {
    if (row.Id == id) return &row;
  }
  return nullptr;
}

const LoyaltyProgramTypeRow* LoyaltySectionRows::One(int32_t typeId) const {
  for (const LoyaltyProgramTypeRow& row : All) {
    if (row.Id == typeId) return &row;
  }
  return nullptr;
}

// The text is parsed on the first call and the result kept for the life of the process, so the
// returned pointers stay valid. An absent section is remembered too and gives null on later calls.
const LoyaltySectionRows* LoyaltyRows() {
  static const std::optional<LoyaltySectionRows> rows = [] {
    std::optional<StaticLoyaltyText> text = json::FromJsonStr<StaticLoyaltyText>(StaticDataText());
    return text ? text->Loyalty : std::nullopt;
  }();
  return rows ? &*rows : nullptr;
}

// The paid program starts with 600 seconds online and 1 play day, so steps asking for no more than
// that can be taken at once. The weekly one starts in iteration 1 with a day count of 1, which
// opens its one-day steps.
LoyaltySection NewLoyalty() {
  LoyaltyProgramRecord paid;
  paid.TypeId = loyalty_types::kPaid;
  paid.StayOnline = LoyaltyStayOnlineRecord{600};
  paid.PlayDays = LoyaltyPlayDaysRecord{1};
  LoyaltyProgramRecord weekly;
  weekly.TypeId = loyalty_types::kWeekly;
  weekly.Iteration.Id = 1;
  weekly.Iteration.Days = LoyaltyDaysRecord{1};
  LoyaltySection section;
  section.Programs.emplace();
  // The key must equal the record's TypeId: the handlers find the record by key, then its static
  // row by TypeId.
  section.Programs->Add(loyalty_types::kPaid, std::move(paid));
  section.Programs->Add(loyalty_types::kWeekly, std::move(weekly));
  return section;
}

// Keep these names in step with ApplyLoyaltyCommand; one accepted here but not handled there ends
// in its unknown method fault.
bool IsLoyaltyCommand(std::string_view serverMethod) {
  return serverMethod == "LoyaltyProgram.ClaimLoyaltyReward" ||
         serverMethod == "LoyaltyProgram.TakeLoyaltyReward";
}

CommandAnswer ApplyLoyaltyCommand(PlayerState& state, ServerDraws& draws,
                                  std::string_view serverMethod, const RawJson& input,
                                  int64_t now) {
  if (serverMethod == "LoyaltyProgram.ClaimLoyaltyReward") {
    return ClaimLoyaltyReward(state, draws, input, now);
  }
  if (serverMethod == "LoyaltyProgram.TakeLoyaltyReward") {
    return TakeLoyaltyReward(state, draws, input, now);
  }
  throw RuleFault(kLoyaltyGenericCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server

// Defines the JSON code that JSON_RECORD_DECL only declares in the header; it stands outside the
// namespace, hence the qualified name.
JSON_RECORD_DEFINE(local_server::LoyaltySection);
