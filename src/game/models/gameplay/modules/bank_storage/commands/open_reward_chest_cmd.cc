/*
 * Opens a closed chest with the rolls the server sends back. The same existence check runs before
 * sending and again when the answer is applied, because the storage can change in between. Only
 * after the second check does the chest leave and the prize get given.
 */
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::OpenRewardChestIn, ::game::OpenRewardChestOut);

namespace game {
namespace {

void EnsureChestToOpen(const SpBankStorageWrapperReadonly& bank, int32_t id) {
  if (!bank.RewardChest(id)) {
    // Code 0 means the failure carries only its text, with no ErrorCodes value.
    throw core::LogicException(0, "Couldn't find chest with id [ " + std::to_string(id) + " ].");
  }
}

}  // namespace

OpenRewardChestCmd::OpenRewardChestCmd(int32_t chestId) {
  _input.ChestId = chestId;
  SetServerMethod("RewardChest.Open");
}

void OpenRewardChestCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  EnsureChestToOpen(BankToRead(model), input.ChestId);
}

void OpenRewardChestCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    // Throws before any change is made, and also lets the removal below dereference the chest
    // without a test.
    EnsureChestToOpen(bank, input.ChestId);
    // An answer without a chest gives the prize of a default OpenedRewardChest, and the stored
    // chest is still removed.
    auto prize = std::make_shared<Prize>(output.Chest ? output.Chest->AsPrize()
                                                      : OpenedRewardChest{}.AsPrize());
    bank.Remove(*bank.RewardChest(input.ChestId));
    (void)bank.Give(prize, /*report=*/true);
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
