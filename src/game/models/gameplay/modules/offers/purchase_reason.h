/*
 * Builds small value records that pair a window with what led to it. The static factories are the
 * usual way in: those for a button fill BankClick, those for a shortfall fill MissingResources
 * through the private Missing, and TriggerShown sets the window alone. Fields that do not apply
 * stay empty, so a reader tells the cases apart by which optionals are set.
 */
#pragma once

// Why a bank or store screen was opened, for the purchase analytics: sent with the bank-opening
// log and, as "r" of a store purchase's custom data, with real-money purchases.

#include <cstdint>
#include <optional>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "json/record.h"

namespace game {

// Numbering starts at 1, so a zeroed value names no window.
enum class PurchaseWindowId : int32_t {
  Bank = 1,
  Minibank = 2,
  Trigger = 3,
};

// The button that opened the bank.
enum class BankButtonClickFrom : int32_t {
  GlobalMap = 0,
  Location = 1,
  FormHeader = 2,
  ClaimedDailyReward = 3,
  ClaimedLoyaltyReward = 4,
  RetentionPackHudButton = 5,
  ServerNotification = 6,
  StarterPackHudButton = 7,
};

// What the currency was missing for.
enum class MissingResourcesFor : int32_t {
  Energy = 0,
  CrystalsOffer = 1,
  // Has no named factory below, and neither has QuestReset; a caller passes either one to the
  // general Reason with a window of its choice.
  ResetBlueprintPoints = 2,
  WorkbenchItem = 3,
  Revive = 4,
  QuestReset = 5,
  AllianceCreation = 6,
  AllianceEdit = 7,
  SceneObjectCrystalUpgrade = 8,
  RedeemStolenItem = 9,
  RecycleReroll = 10,
};

// The shortfall that sent the player to the shop.
struct MissingResourcesData {
  // Absence is told by the empty optional and not by zero, since 0 is Energy.
  std::optional<game::MissingResourcesFor> MissingResources;
  // The type is written with its namespace because the member has the same name and hides it
  // inside this struct.
  std::optional<game::OfferTypeId> OfferTypeId;
  // The workbench, or the scene object to upgrade.
  std::optional<SceneObjectTypeId> WorkbenchTypeId;
  // The product the workbench was to make.
  std::optional<InventoryItemTypeId> RecipeInventoryItemTypeId;

  friend bool operator==(const MissingResourcesData&, const MissingResourcesData&) = default;

  JSON_RECORD(MissingResourcesData, JF(MissingResources, "m"), JF(OfferTypeId, "o"),
              JF(WorkbenchTypeId, "w"), JF(RecipeInventoryItemTypeId, "r"));
};

struct PurchaseReason {
  std::optional<PurchaseWindowId> WindowId;
  // Empty when no button was involved; 0 would mean GlobalMap.
  std::optional<BankButtonClickFrom> BankClick;
  std::optional<MissingResourcesData> MissingResources;

  static PurchaseReason BankClicked(BankButtonClickFrom click) {
    return Reason(click, PurchaseWindowId::Bank);
  }
  // The type of the first argument picks the overload: a button fills BankClick, a missing
  // resource fills MissingResources.
  static PurchaseReason Reason(BankButtonClickFrom click, PurchaseWindowId window) {
    PurchaseReason reason;
    reason.WindowId = window;
    reason.BankClick = click;
    return reason;
  }
  static PurchaseReason Reason(MissingResourcesFor resources, PurchaseWindowId window) {
    MissingResourcesData missing;
    missing.MissingResources = resources;
    return Missing(window, missing);
  }
  // Also records which offer could not be paid for. The parameter's type is qualified to match
  // MissingResourcesData, where the plain name means the field.
  static PurchaseReason Reason(MissingResourcesFor resources, game::OfferTypeId offer,
                               PurchaseWindowId window) {
    MissingResourcesData missing;
    missing.MissingResources = resources;
    missing.OfferTypeId = offer;
    return Missing(window, missing);
  }
  static PurchaseReason NotEnoughEnergy() {
    return Reason(MissingResourcesFor::Energy, PurchaseWindowId::Minibank);
  }
  static PurchaseReason NotEnoughRevive() {
    return Reason(MissingResourcesFor::Revive, PurchaseWindowId::Minibank);
  }
  // Sets both the workbench and its product, the only factory here that fills the product.
  static PurchaseReason NotEnoughWorkbench(SceneObjectTypeId workbench,
                                           InventoryItemTypeId product) {
    MissingResourcesData missing;
    missing.MissingResources = MissingResourcesFor::WorkbenchItem;
    missing.WorkbenchTypeId = workbench;
    missing.RecipeInventoryItemTypeId = product;
    return Missing(PurchaseWindowId::Minibank, missing);
  }
  // Reuses WorkbenchTypeId for the object being upgraded, so that field can be read correctly only
  // together with MissingResources: WorkbenchItem means a workbench, SceneObjectCrystalUpgrade an
  // upgraded object.
  static PurchaseReason NotEnoughUpdate(SceneObjectTypeId sceneObjectTypeId) {
    MissingResourcesData missing;
    missing.MissingResources = MissingResourcesFor::SceneObjectCrystalUpgrade;
    missing.WorkbenchTypeId = sceneObjectTypeId;
    return Missing(PurchaseWindowId::Minibank, missing);
  }
  // Names the Bank window, as NotEnoughForRedeem does, while the other NotEnough factories name
  // the Minibank.
  static PurchaseReason NotEnoughOffer(game::OfferTypeId offer) {
    return Reason(MissingResourcesFor::CrystalsOffer, offer, PurchaseWindowId::Bank);
  }
  static PurchaseReason NotEnoughAllianceCreate() {
    return Reason(MissingResourcesFor::AllianceCreation, PurchaseWindowId::Minibank);
  }
  static PurchaseReason NotEnoughForAllianceExtend() {
    return Reason(MissingResourcesFor::AllianceEdit, PurchaseWindowId::Minibank);
  }
  static PurchaseReason NotEnoughForRedeem() {
    return Reason(MissingResourcesFor::RedeemStolenItem, PurchaseWindowId::Bank);
  }
  static PurchaseReason NotEnoughForRecycleReroll() {
    return Reason(MissingResourcesFor::RecycleReroll, PurchaseWindowId::Minibank);
  }
  static PurchaseReason TriggerShown() {
    PurchaseReason reason;
    reason.WindowId = PurchaseWindowId::Trigger;
    return reason;
  }

  friend bool operator==(const PurchaseReason&, const PurchaseReason&) = default;

  // The short keys are scoped to their record: "w" is the window here but the workbench inside the
  // nested record, and "m" is the nested record here but the resource kind within it.
  // NotEnoughEnergy thus fills "w" with Minibank and "m" with a record whose own "m" is Energy.
  JSON_RECORD(PurchaseReason, JF(WindowId, "w"), JF(BankClick, "b"), JF(MissingResources, "m"));

 private:
  // Copies the shortfall into the result, so the factories may pass a local variable. BankClick
  // stays empty.
  static PurchaseReason Missing(PurchaseWindowId window, const MissingResourcesData& missing) {
    PurchaseReason reason;
    reason.WindowId = window;
    reason.MissingResources = missing;
    return reason;
  }
};

}  // namespace game
