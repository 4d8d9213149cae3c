/*
 * Runs the two reward commands on the player's loyalty wrapper: Validate throws a coded
 * LogicException when a rule fails, and Edit applies the server's reply through a shared helper
 * that gives the reward and then cancels reminders. The commands differ in when the step is
 * recorded. A claim is written to the iteration's Claimed list together with the reply, so it
 * needs no undo. A take is written to TakenSteps in PreEdit, so its Edit leaves that list alone
 * and its Undo removes the entry.
 */
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::LoyaltyRewardIn, ::game::LoyaltyRewardOut);

namespace game {
namespace {

// A model without the loyalty part is reported as an invalid operation, not as a coded
// LogicException like the rule failures below.
const SpLoyaltyProgramsWrapperReadonly& LoyaltyToRead(const IGameplayModelReadonly& model) {
  const SpLoyaltyProgramsWrapperReadonly* loyalty = model.User().LoyaltyPrograms();
  if (!loyalty) throw base::InvalidOperationException("The player's model has no loyalty part.");
  return *loyalty;
}

SpLoyaltyProgramsWrapper& LoyaltyToEdit(IGameplayModel& model) {
  SpLoyaltyProgramsWrapper* loyalty = model.User().LoyaltyPrograms();
  if (!loyalty) throw base::InvalidOperationException("The player's model has no loyalty part.");
  return *loyalty;
}

// The callers pass a fixed program id, not the one from the input, so each command depends on its
// own server switch.
void EnsureLoyaltyEnabled(const SpLoyaltyProgramsWrapperReadonly& loyalty,
                          LoyaltyProgramTypeId typeId) {
  if (!loyalty.Enabled(typeId)) throw core::LogicException(6, "Cannot take reward: disabled.");
}

// The reward of a reply: claimed, then the step's reminders withdrawn.
void GiveLoyaltyReward(SpLoyaltyProgramsWrapper& loyalty, const LoyaltyProgram& program,
                       const LoyaltyRewardOut& output) {
  // A reply without a reward still goes through GiveReward with two null chests, so the bank
  // storage's change is queued in that case too.
  loyalty.GiveReward(output.GivenReward ? *output.GivenReward : LoyaltyProgramGivenReward{});
  loyalty.CancelRewardReminders(program);
}

}  // namespace

ClaimLoyaltyRewardCmd::ClaimLoyaltyRewardCmd(LoyaltyProgramTypeId typeId, int32_t step) {
  _input.TypeId = typeId;
  _input.Step = step;
  SetServerMethod("LoyaltyProgram.ClaimLoyaltyReward");
}

void ClaimLoyaltyRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpLoyaltyProgramsWrapperReadonly& loyalty = LoyaltyToRead(model);
  EnsureLoyaltyEnabled(loyalty, LoyaltyProgramTypeId::Weekly);
  const std::shared_ptr<LoyaltyProgram> program = loyalty.Required(input.TypeId);
  // A missing iteration and missing static data give the same error as an unavailable step. The
  // test must come first because the call below dereferences both.
  if (!program->Iteration || !Static) {
    throw core::LogicException(0, "Step [ " + std::to_string(input.Step) + " ] is not available.");
  }
  program->Iteration->EnsureIsAvailable(input.Step, *program, *Static);
}

void ClaimLoyaltyRewardCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  // The wrapper and the program are looked up inside the callback, so they are read when the reply
  // is applied and not carried over from Validate.
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpLoyaltyProgramsWrapper& loyalty = LoyaltyToEdit(model);
    const std::shared_ptr<LoyaltyProgram> program = loyalty.Required(input.TypeId);
    if (!program->Iteration) {
      throw core::LogicException(0,
                                 "Step [ " + std::to_string(input.Step) + " ] is not available.");
    }
    // Claimed is absent until the first claim of the iteration, so the list is created before the
    // step is added.
    if (!program->Iteration->Claimed) program->Iteration->Claimed.emplace();
    program->Iteration->Claimed->push_back(input.Step);
    GiveLoyaltyReward(loyalty, *program, output);
    loyalty.OnChanged.Enqueue();
  });
}

TakeLoyaltyRewardCmd::TakeLoyaltyRewardCmd(LoyaltyProgramTypeId typeId, int32_t step) {
  _input.TypeId = typeId;
  _input.Step = step;
  SetServerMethod("LoyaltyProgram.TakeLoyaltyReward");
}

void TakeLoyaltyRewardCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpLoyaltyProgramsWrapperReadonly& loyalty = LoyaltyToRead(model);
  EnsureLoyaltyEnabled(loyalty, LoyaltyProgramTypeId::Paid);
  const std::shared_ptr<LoyaltyProgram> program = loyalty.Required(input.TypeId);
  // Missing static data, an unknown type and a type without steps all leave steps null, which ends
  // in error 7 below. The local type pointer keeps the steps alive to the end of the method.
  const std::shared_ptr<const LoyaltyProgramType> type = Static ? program->Type(*Static) : nullptr;
  const auto* steps = type && type->Steps ? &*type->Steps : nullptr;
  // Steps are zero-based: with 5 steps, 0 to 4 pass while -1 and 5 throw. This check has to
  // precede the indexing further down.
  if (!steps || input.Step < 0 || input.Step >= static_cast<int32_t>(steps->size())) {
    throw core::LogicException(
        7, "Cannot take reward: invalid step [ " + std::to_string(input.Step) + " ].");
  }
  // An absent TakenSteps list means that nothing has been taken yet.
  if (program->TakenSteps && std::find(program->TakenSteps->begin(), program->TakenSteps->end(),
                                       input.Step) != program->TakenSteps->end()) {
    throw core::LogicException(650, "Cannot take reward: already taken.");
  }
  const auto& step = (*steps)[static_cast<size_t>(input.Step)];
  // A null row in the static steps counts as not completed and gives 651.
  if (!step || !step->Completed(*program)) {
    throw core::LogicException(651, "Cannot take reward: step is not completed.");
  }
}

// Adds exactly one entry, which Undo relies on when it erases one. Validate looks for the step in
// this same list, so once it is added a second take is refused with 650.
void TakeLoyaltyRewardCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpLoyaltyProgramsWrapper& loyalty = LoyaltyToEdit(model);
  const std::shared_ptr<LoyaltyProgram> program = loyalty.Required(input.TypeId);
  if (!program->TakenSteps) program->TakenSteps.emplace();
  program->TakenSteps->push_back(input.Step);
  loyalty.OnChanged.Enqueue();
}

void TakeLoyaltyRewardCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpLoyaltyProgramsWrapper& loyalty = LoyaltyToEdit(model);
    // The temporary pointer returned by Required lives until the call ends, which keeps the
    // program reference valid inside the helper.
    GiveLoyaltyReward(loyalty, *loyalty.Required(input.TypeId), output);
  });
}

// Uses One instead of Required, so a program that has disappeared does not make the undo throw.
// The change is queued even if no entry was found.
void TakeLoyaltyRewardCmd::Undo(IGameplayModel& model, const In& input) {
  SpLoyaltyProgramsWrapper& loyalty = LoyaltyToEdit(model);
  // The program is read again: a merge may have replaced it.
  const std::shared_ptr<LoyaltyProgram> program = loyalty.One(input.TypeId);
  if (program && program->TakenSteps) {
    auto& taken = *program->TakenSteps;
    const auto first = std::find(taken.begin(), taken.end(), input.Step);
    // Erases a single match: [0, 2, 3] with step 2 becomes [0, 3].
    if (first != taken.end()) taken.erase(first);
  }
  loyalty.OnChanged.Enqueue();
}

}  // namespace game
