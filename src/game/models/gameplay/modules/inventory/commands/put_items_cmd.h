#pragma once

// Sends every stack of the Regular slots of some source storages to some target storages of a
// container (take all, put all): a local command that plans under the gameplay model's read
// guard (the caller's, when it holds one) on one simulation per target storage, shared by all the
// plans so that each sees the room the ones before it took, and starts the planned MoveItemCmds
// in order with the player's place.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
class MoveItemCmd;

struct PutItemsCmdIn {
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
  int32_t FromContainerId = 0;
  std::vector<int32_t> FromStorageIds;
  int32_t ToContainerId = 0;
  std::vector<int32_t> ToStorageIds;
};

class PutItemsCmd final : public core::WrapperInputLogicCmd<PutItemsCmdIn> {
 public:
  using In = PutItemsCmdIn;

  PutItemsCmd() : WrapperInputLogicCmd("PutItemsCmd") {}

  PutItemsCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);
  // Null storages are skipped.
  PutItemsCmd& From(const IInventoryWrapperReadonly& container,
                    const std::vector<const InventoryStorageWrapperReadonly*>& storages);
  PutItemsCmd& To(const IInventoryWrapperReadonly& container,
                  const std::vector<const InventoryStorageWrapperReadonly*>& storages);
  // Runs once the moves this command planned have run or been cancelled; at once when it planned
  // none or its planning failed. Set before Execute.
  PutItemsCmd& AfterMoves(std::function<void()> handler);

 protected:
  void Start() override;

 private:
  std::vector<std::shared_ptr<MoveItemCmd>> Plan(const IGameplayModelReadonly& model) const;

  In _in;
  std::function<void()> _afterMoves;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
