#pragma once

// The parameter list of an item type, as item information panels and tooltips show it: what a
// food restores, or what a piece of equipment gives, each line a signed difference from what the
// hero wears when a comparison is asked for, and the healing time of a food. ItemParams is one
// line and ItemParameterItemViewModel the cell that shows it; crafting screens build lines of
// their own for the same cell.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

struct InventoryItemType;

// What a line shows.
enum class ParameterType : int32_t {
  Hunger = 0,
  Thirst = 1,
  Curse = 2,
  Attack = 3,
  AttackSpeed = 4,
  Defence = 5,
  MovementSpeed = 6,
  Energy = 7,
  Health = 8,
  WeaponVisibility = 9,
  Level = 10,
  Durability = 11,
  WallsAttack = 12,
  SneakAttack = 13,
};

// The colour index of a line.
enum class ParameterColor : int32_t { Better = 0, Worse = 1, Value = 2, CurseColor = 3 };

struct ItemParams {
  double Value = 0;
  ParameterType Type = ParameterType::Hunger;
  bool IsComparation = false;  // the value is a difference from the worn equipment
  bool IsLessBetter = false;   // a negative difference is the better one
};

class ItemParameterItemViewModel : public core::RootSimpleViewModel,
                                   public core::ISettableViewModel<ItemParams> {
 public:
  core::StringProperty ParameterValue;
  core::IntProperty ParameterColorIndex;  // a ParameterColor
  core::IntProperty ParameterType;        // a ParameterType

  VIEW_MODEL(ItemParameterItemViewModel, core::RootSimpleViewModel, VM_FIELD(ParameterValue),
             VM_FIELD(ParameterColorIndex), VM_FIELD(ParameterType))

  void Set(const ItemParams& value) override;
};

class InventoryItemParamsViewModel : public core::SimpleViewModel {
 public:
  static constexpr std::string_view HealingKey = "l10n:inventory/item/tooltip/health-restore#label";

  core::Collection<ItemParameterItemViewModel> Params;
  core::StringProperty HealingTime;

  VIEW_MODEL(InventoryItemParamsViewModel, core::SimpleViewModel, VM_FIELD(Params),
             VM_FIELD(HealingTime))

  // Fills the lines of the item type; `durability` is the item's current durability, when the
  // caller shows an item that has one.
  virtual void Set(int32_t itemTypeId, bool compareWithEquipment,
                   std::optional<int32_t> durability);

 protected:
  void OnDisabled() override;

 private:
  void SetFoodParams(const InventoryItemType& type);
  void SetEquipmentParams(const InventoryItemType& type, bool compare,
                          std::optional<int32_t> durability);

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
