#pragma once

// The givers: a bank good that a prize gives becomes the player's state. Currency goes to the
// account, an inventory good into the bank storage (a blueprint is learnt first), an effect onto
// the hero. The bank storage wrapper holds one list of them and asks the first that applies.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
struct InventoryItemType;
struct StaticData;

// A good and how many of it to give; the good's row outlives the state (a giver's call). With
// `Data` (the static data the row was found in, alive for the call) the givers read their other
// rows there instead of asking the service for each.
struct BankItemGiverState {
  const BankItemType& Item;
  int32_t Count = 0;
  const StaticData* Data = nullptr;
};

class BankItemGiver {
 public:
  explicit BankItemGiver(IGameplayModel& model) : Model(&model) {}
  virtual ~BankItemGiver() = default;
  BankItemGiver(const BankItemGiver&) = delete;
  BankItemGiver& operator=(const BankItemGiver&) = delete;

  virtual bool IsApplicable(const BankItemType& type) const = 0;
  // Gives the state's good; the undo states of the edits are not kept (claims run on confirmed
  // answers only).
  virtual PrizeClaimResult Give(const BankItemGiverState& state) = 0;

 protected:
  IGameplayModel* const Model;
  // Needed to give: a giver without the static data fails when it reads it.
  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

// The good's ResourcesData times the count goes to the account.
class ResourcesBankItemGiver final : public BankItemGiver {
 public:
  using BankItemGiver::BankItemGiver;
  bool IsApplicable(const BankItemType& type) const override {
    return type.ResourcesData != nullptr;
  }
  PrizeClaimResult Give(const BankItemGiverState& state) override;
};

// The good's effect is applied once, whatever the count.
class EffectBankItemGiver final : public BankItemGiver {
 public:
  using BankItemGiver::BankItemGiver;
  bool IsApplicable(const BankItemType& type) const override { return type.EffectData != nullptr; }
  PrizeClaimResult Give(const BankItemGiverState& state) override;
};

// The inventory kinds' givers, chosen by the good's inventory item type.
class SpecificInventoryBankItemGiver {
 public:
  SpecificInventoryBankItemGiver() = default;
  virtual ~SpecificInventoryBankItemGiver() = default;
  SpecificInventoryBankItemGiver(const SpecificInventoryBankItemGiver&) = delete;
  SpecificInventoryBankItemGiver& operator=(const SpecificInventoryBankItemGiver&) = delete;

  virtual bool IsApplicable(const InventoryItemType& type) const = 0;
  virtual PrizeClaimResult Give(IGameplayModel& model, const BankItemGiverState& state) = 0;

 protected:
  core::Dep<IStaticDataService> Static = core::Pull<IStaticDataService>();
};

// A blueprint not yet learnt is learnt with one of the items; the rest go into the bank storage.
class BlueprintBankItemGiver final : public SpecificInventoryBankItemGiver {
 public:
  bool IsApplicable(const InventoryItemType& type) const override;
  PrizeClaimResult Give(IGameplayModel& model, const BankItemGiverState& state) override;
};

// The items go into the bank storage without a durability coefficient.
class DefaultInventoryBankItemGiver final : public SpecificInventoryBankItemGiver {
 public:
  bool IsApplicable(const InventoryItemType& /*type*/) const override { return true; }
  PrizeClaimResult Give(IGameplayModel& model, const BankItemGiverState& state) override;
};

// The first specific giver that accepts the good's inventory item type, else the default one.
class InventoryBankItemGiver final : public BankItemGiver {
 public:
  explicit InventoryBankItemGiver(IGameplayModel& model);
  bool IsApplicable(const BankItemType& type) const override {
    return type.InventoryData != nullptr;
  }
  PrizeClaimResult Give(const BankItemGiverState& state) override;

 private:
  std::unique_ptr<SpecificInventoryBankItemGiver> _default;
  std::vector<std::unique_ptr<SpecificInventoryBankItemGiver>> _specific;
};

}  // namespace game
