#pragma once

// A reward chest waiting in the bank storage: its name, in the detailed view what it may hold
// (the main package apart when it has several), and the command that opens it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"

namespace game {

struct RewardChestData;

class RewardChestViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           RewardChestData> {
 public:
  using SettableData = RewardChestData;

  core::StringProperty Name;
  core::StringProperty Description;
  core::BoolProperty IsOpened;
  core::Collection<BankItemViewModel> Items;
  core::Collection<BankItemViewModel> PrimaryItems;

  VIEW_MODEL(RewardChestViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(Description),
             VM_FIELD(IsOpened), VM_FIELD(Items), VM_FIELD(PrimaryItems), VM_COMMAND(OpenPopup),
             VM_COMMAND(Open))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const RewardChestData& data) override;
  // The same as Open.
  void OpenPopup() { Open(); }
  // Opens the chest ("RewardChest.Open"); nothing while an opening runs or once the chest has
  // left the bank storage.
  void Open();

 protected:
  void OnEnabled() override;

 private:
  int32_t _chestId = 0;
  bool _isDetailedView = false;
  bool _openInProgress = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

// A reward chest's row data (RewardChestViewModel::SettableData).
struct RewardChestData {
  int32_t Id = 0;
  std::shared_ptr<const RewardChestType> ChestType;  // none when the static data lacks it
  std::optional<std::string> Name;
  bool IsDetailedView = false;  // false in the storage list
  bool IsOpened = false;        // false in the storage list
};

}  // namespace game
