#pragma once

// The appliers: a stored inventory good moves out of the bank storage into the player's
// inventory, ordinary goods into the pockets or the backpack one stack at a time, furniture into
// the home sector's furniture storage all at once. The bank storage wrapper holds one list of
// them and runs every one that is appropriate for the good.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class IGameplayModel;
class IGameplayModelReadonly;
class SpUserWrapper;
struct BankItem;
struct InventoryItemType;

// The stored entry to apply: by its good (Type set, Id 0) or by its entry id (Id set).
struct BankItemApplierState {
  std::shared_ptr<const BankItemType> Type;
  int32_t Id = 0;

  // The bank's RequiredItem of Id when it is not 0, else of Type's id; both fail when the entry
  // is missing.
  std::shared_ptr<BankItem> AsItem(SpUserWrapper& user) const;
};

class BankItemApplier {
 public:
  explicit BankItemApplier(IGameplayModel& model) : Model(&model) {}
  virtual ~BankItemApplier() = default;
  BankItemApplier(const BankItemApplier&) = delete;
  BankItemApplier& operator=(const BankItemApplier&) = delete;

  virtual bool IsAppropriateFor(const BankItemType& type) const = 0;
  // Throws the LogicException that forbids applying `count` of the good, the count of its stored
  // entry; nothing unless overridden.
  virtual void Validate(const BankItemType& /*type*/, int32_t /*count*/) const {}
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> Apply(const BankItemApplierState& state) = 0;

 protected:
  IGameplayModel* const Model;
  // Needed to apply: an applier without them fails when it reads them.
  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
  core::Dep<ServerSettingsService> ServerSettings = core::Pull<ServerSettingsService>();
};

// The inventory kinds' appliers, chosen by the good's inventory item type.
class SpecificInventoryBankItemApplier {
 public:
  SpecificInventoryBankItemApplier() = default;
  virtual ~SpecificInventoryBankItemApplier() = default;
  SpecificInventoryBankItemApplier(const SpecificInventoryBankItemApplier&) = delete;
  SpecificInventoryBankItemApplier& operator=(const SpecificInventoryBankItemApplier&) = delete;

  virtual bool IsAppropriateFor(const InventoryItemType& type) const = 0;
  virtual void Validate(const IGameplayModelReadonly& /*model*/, const InventoryItemType& /*type*/,
                        int32_t /*count*/) const {}
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> Apply(IGameplayModel& model,
                                                           const BankItemApplierState& state) = 0;

 protected:
  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

// Furniture goes whole into free furniture slots of the home sector's furniture storage.
class FurnitureBankItemApplier final : public SpecificInventoryBankItemApplier {
 public:
  bool IsAppropriateFor(const InventoryItemType& type) const override;
  // LogicException "Storage of type '{0}' was not found." when the home sector has no furniture
  // storage, "Free slot of type '{0}' was not found." when it has fewer free furniture slots
  // than `count`.
  void Validate(const IGameplayModelReadonly& model, const InventoryItemType& type,
                int32_t count) const override;
  // Makes the same checks for the entry's whole count before it changes anything.
  UndoStatePtr<IGameplayModel> Apply(IGameplayModel& model,
                                     const BankItemApplierState& state) override;
};

// One stack per application: a free regular slot of the pockets, else of the backpack, else the
// stacks of the type with room in both.
class DefaultInventoryBankItemApplier final : public SpecificInventoryBankItemApplier {
 public:
  bool IsAppropriateFor(const InventoryItemType& /*type*/) const override { return true; }
  // LogicException (Bank_NoSpaceInInventory, 203) "Cannot apply item: no space in inventory."
  // unless the pockets and backpack take at least one item of the type, whatever the count.
  void Validate(const IGameplayModelReadonly& model, const InventoryItemType& type,
                int32_t count) const override;
  UndoStatePtr<IGameplayModel> Apply(IGameplayModel& model,
                                     const BankItemApplierState& state) override;
};

// The first specific applier that accepts the good's inventory item type, else the default one.
class InventoryBankItemApplier final : public BankItemApplier {
 public:
  explicit InventoryBankItemApplier(IGameplayModel& model);
  bool IsAppropriateFor(const BankItemType& type) const override {
    return type.InventoryData != nullptr;
  }
  void Validate(const BankItemType& type, int32_t count) const override;
  UndoStatePtr<IGameplayModel> Apply(const BankItemApplierState& state) override;

 private:
  SpecificInventoryBankItemApplier& Chosen(const InventoryItemType& type) const;

  std::unique_ptr<SpecificInventoryBankItemApplier> _default;
  std::vector<std::unique_ptr<SpecificInventoryBankItemApplier>> _specific;
};

}  // namespace game
