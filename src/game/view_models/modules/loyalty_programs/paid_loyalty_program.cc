/*
 * Joins the player's paid program with its static type once, at construction, and answers
 * questions about single steps from the pair. Steps are addressed by an index from 0, and an index
 * outside the type's list gets false or null. The cell builders turn a step's reward into plain
 * cell data: they look the chest up in the static data and decide whether a cell stands for the
 * chest or for one good. Missing data leads to empty results, not to errors.
 */
#include "game/view_models/modules/loyalty_programs/paid_loyalty_program.h"

#include <algorithm>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/main_quest/cells/reward_item_view_model.h"

namespace game {

// The static data service is kept by reference for the later chest lookups, so it has to outlive
// this object. A model without a user leaves both pointers null.
PaidLoyaltyProgram::PaidLoyaltyProgram(const IGameplayModelReadonly& model,
                                       const IStaticDataService& statics)
    : _statics(statics) {
  const SpLoyaltyProgramsWrapper* programs =
      model.HasUser() ? model.User().LoyaltyPrograms() : nullptr;
  program = programs ? programs->One(LoyaltyProgramTypeId::Paid) : nullptr;
  // The type is reached through the player's program, so a set type implies a set program.
  type = program ? program->Type(statics) : nullptr;
}

int32_t PaidLoyaltyProgram::StepCount() const {
  return type && type->Steps ? static_cast<int32_t>(type->Steps->size()) : 0;
}

int32_t PaidLoyaltyProgram::TakenCount() const {
  return program && program->TakenSteps ? static_cast<int32_t>(program->TakenSteps->size()) : 0;
}

bool PaidLoyaltyProgram::IsTaken(int32_t day) const {
  // The list holds step indexes in no assumed order, so it is searched by value; a missing list
  // means nothing is taken.
  if (!program || !program->TakenSteps) return false;
  const auto& taken = *program->TakenSteps;
  return std::find(taken.begin(), taken.end(), day) != taken.end();
}

bool PaidLoyaltyProgram::IsMet(int32_t day) const {
  // Passing this range check needs a step count above 0, hence a type and with it a program, which
  // makes both dereferences below valid.
  if (day < 0 || day >= StepCount()) return false;
  const auto& step = (*type->Steps)[static_cast<size_t>(day)];
  return step && step->Completed(*program);
}

std::shared_ptr<LoyaltyProgramReward> PaidLoyaltyProgram::RewardOf(int32_t day) const {
  if (day < 0 || day >= StepCount()) return nullptr;
  const auto& step = (*type->Steps)[static_cast<size_t>(day)];
  return step ? step->Reward(*program) : nullptr;
}

LoyaltyRewardData PaidLoyaltyProgram::UsualCell(const LoyaltyProgramReward& reward, int32_t day,
                                                std::weak_ptr<IRewardInfo> panel) const {
  LoyaltyRewardData data;
  data.LoyaltyDay = day;
  data.IsUsual = true;
  data.RewardInfo = std::move(panel);
  // Without a free chest the cell still carries its day, the free flag and the panel, with chest
  // type 0.
  if (!reward.FreeChest) return data;
  data.RewardChestTypeId = static_cast<int32_t>(reward.FreeChest->ChestTypeId);
  const auto chest = FindRewardChest(data.RewardChestTypeId, _statics);
  if (chest && chest->IsStatic && chest->Packages && !chest->Packages->empty()) {
    const auto& package = chest->Packages->front();
    if (package && package->Items && !package->Items->empty() && package->Items->front()) {
      // The good is copied into the cell. When any part on the way to it is missing, or the chest
      // is not static, ItemInfo stays empty and the cell stands for the chest.
      data.ItemInfo = *package->Items->front();
    }
  }
  return data;
}

std::vector<LoyaltyRewardData> PaidLoyaltyProgram::PremiumCells(
    const LoyaltyProgramReward& reward, int32_t day, std::weak_ptr<IRewardInfo> panel) const {
  std::vector<LoyaltyRewardData> cells;
  if (!reward.PaidChest) return cells;
  // This is the common part of the day's cells; each good's cell below is a copy of it with its
  // own ItemInfo.
  LoyaltyRewardData data;
  data.LoyaltyDay = day;
  data.RewardChestTypeId = static_cast<int32_t>(reward.PaidChest->ChestTypeId);
  data.RewardInfo = std::move(panel);
  const auto chest = FindRewardChest(data.RewardChestTypeId, _statics);
  const RewardChestPackageInfo* package = chest && chest->Packages && !chest->Packages->empty()
                                              ? chest->Packages->front().get()
                                              : nullptr;
  // A chest the static data lacks still gets its cell, which says so.
  if (!chest || !chest->IsStatic || (package && package->Items && package->Items->size() > 2)) {
    // Three goods in the first package give this single chest cell, while two goods give two cells
    // from the loop below.
    cells.push_back(data);
    return cells;
  }
  // A static chest with no first package or no goods list yields no cells at all.
  if (!package || !package->Items) return cells;
  for (const auto& item : *package->Items) {
    if (!item) continue;
    LoyaltyRewardData cell = data;
    cell.ItemInfo = *item;
    cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace game
