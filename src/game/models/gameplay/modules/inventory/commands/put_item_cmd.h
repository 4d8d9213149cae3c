#pragma once

// Sends one stack (or a count of it) to some storages of a container: a local command that plans
// the moves on simulations of the target storages under the gameplay model's read guard (the
// caller's, when it holds one) and starts one MoveItemCmd per planned move, in order, with the
// player's place. Each move is a preliminary action of its own; one that fails reports its own
// error and the following moves still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class IInventoryWrapperReadonly;
class InventoryStorageWrapperReadonly;
class MoveItemCmd;

struct PutItemCmdIn {
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
  int32_t FromContainerId = 0;
  int32_t FromStorageId = 0;
  int32_t FromSlotIndex = 0;
  int32_t ToContainerId = 0;
  std::vector<int32_t> ToStorageIds;
  std::optional<int32_t> Count;  // none moves the whole stack
};

class PutItemCmd final : public core::WrapperInputLogicCmd<PutItemCmdIn> {
 public:
  using In = PutItemCmdIn;

  PutItemCmd() : WrapperInputLogicCmd("PutItemCmd") {}

  PutItemCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);
  PutItemCmd& From(const IInventoryWrapperReadonly& container,
                   const InventoryStorageWrapperReadonly& storage, int32_t index);
  PutItemCmd& From(int32_t containerId, int32_t storageId, int32_t index);
  // Null storages are skipped.
  PutItemCmd& To(const IInventoryWrapperReadonly& container,
                 const std::vector<const InventoryStorageWrapperReadonly*>& storages);
  PutItemCmd& To(int32_t containerId, std::vector<int32_t> storageIds);
  PutItemCmd& Slot(SlotTypeId slotType);
  PutItemCmd& Count(std::optional<int32_t> count);
  // Runs once the moves this put planned have run or been cancelled; at once when it planned none
  // or its planning failed. Set before Execute.
  PutItemCmd& AfterMoves(std::function<void()> handler);

 protected:
  void Start() override;

 private:
  // The planned moves, under the read guard.
  std::vector<std::shared_ptr<MoveItemCmd>> Plan(const IGameplayModelReadonly& model) const;

  In _in;
  SlotTypeId _slotType = SlotTypeId::Regular;
  std::function<void()> _afterMoves;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
