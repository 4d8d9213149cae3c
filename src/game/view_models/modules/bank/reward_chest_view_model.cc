/*
 * Shows a stored reward chest and sends the command that opens it. Set remembers the chest id,
 * which Open uses to check that the chest is still in the bank storage before sending.
 * _openInProgress blocks a second opening until the command finishes, the row gets another chest
 * or the row is enabled again.
 */
#include "game/view_models/modules/bank/reward_chest_view_model.h"

#include <vector>

#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void RewardChestViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& /*guard*/,
                               const RewardChestData& data) {
  // A row given another chest drops the opening of the one before.
  if (data.Id != _chestId) _openInProgress = false;
  _chestId = data.Id;
  _isDetailedView = data.IsDetailedView;
  Name.Set(data.Name);
  if (_isDetailedView) {
    std::vector<BankItemViewModel::SettableData> primary;
    std::vector<BankItemViewModel::SettableData> others;
    if (data.ChestType && data.ChestType->Packages) {
      const auto& packages = *data.ChestType->Packages;
      // Several packages: the first is the main one.
      const bool hasMain = packages.size() > 1;
      for (size_t i = 0; i < packages.size(); ++i) {
        if (!packages[i] || !packages[i]->Items) continue;
        // With three packages, the items of the first go to PrimaryItems and those of the other
        // two to Items; a single package goes to Items whole.
        const bool isPrimary = hasMain && i == 0;
        for (const auto& item : *packages[i]->Items) {
          if (!item) continue;
          BankItemViewModel::SettableData row;
          row.BankItemTypeId = item->TypeId;
          row.Count = item->Count;
          row.IsPrimary = isPrimary;
          (isPrimary ? primary : others).push_back(row);
        }
      }
    }
    // Both lists are replaced even when empty, so a chest without static data does not keep the
    // rows of the one before.
    core::CollectionSetterExtensions::Set(Items, others);
    core::CollectionSetterExtensions::Set(PrimaryItems, primary);
  }
  IsOpened.Set(data.IsOpened);
  Description.Set(std::string());
}

void RewardChestViewModel::Open() {
  if (_openInProgress) return;
  {
    // The guard lives only in this block, so it is released before the command executes.
    const auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
    if (bank == nullptr || !bank->RewardChest(_chestId)) return;
  }
  const int32_t id = _chestId;
  auto cmd = std::make_shared<OpenRewardChestCmd>(id);
  cmd->IfFinished([weak = WeakFrom(this), id] {
    // A row reused for another chest has cleared the flag already.
    if (auto self = weak.lock(); self && self->_chestId == id) self->_openInProgress = false;
  });
  // Set before Execute, so a command finishing inside that call can still clear it.
  _openInProgress = true;
  cmd->Execute();
}

void RewardChestViewModel::OnEnabled() {
  RootSimpleViewModel::OnEnabled();
  _openInProgress = false;
}

}  // namespace game
