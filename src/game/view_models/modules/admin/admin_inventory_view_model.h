#pragma once

// The developers' admin inventory form: the static item types found by a search of their ids'
// names (any letter case, blueprints left out), the first 30 by name, each with a count the
// developer sets and a command that asks the server to add that many to the player's inventory.
// The count never goes below 1, stops at the largest 32-bit number and is 1 again once a request
// has finished. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/admin/navigation/admin_invenory_form_navigation.h"

namespace game {

class AdminInventoryItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<std::shared_ptr<const InventoryItemType>> {
 public:
  // The name of the item's id, or its number without one.
  core::StringProperty Name;
  // The item's icon cell.
  std::shared_ptr<InventoryItemViewModel> Type = std::make_shared<InventoryItemViewModel>();
  // The type stacks more than one unit in a slot.
  core::BoolProperty MultipleItemsEnable;
  // How many to add; a value below 1 pushed from the view becomes 1.
  core::IntProperty Count{1, [this](const int32_t&, const int32_t& newValue) {
                            if (newValue < 1) Count.Set(1);
                          }};

  VIEW_MODEL(AdminInventoryItemViewModel, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(Type),
             VM_FIELD(MultipleItemsEnable), VM_FIELD(Count), VM_COMMAND(Buy), VM_COMMAND(Increment),
             VM_COMMAND(Decrement))

  void Set(const std::shared_ptr<const InventoryItemType>& type) override;
  // Asks the server for Count items of the type; Count is 1 again when the request has finished.
  void Buy();
  void Increment();
  void Decrement();

  InventoryItemTypeId ItemTypeId() const noexcept { return _typeId; }

 private:
  InventoryItemTypeId _typeId{};
};

class AdminInventoryViewModel final
    : public core::WindowSimpleViewModel<AdminInvenoryFormNavigation> {
 public:
  static constexpr const char* DefaultText = "Search pattern";
  static constexpr size_t kMaxRows = 30;

  core::Collection<AdminInventoryItemViewModel> Items;
  // The search text; a change pushed from the view lists anew.
  core::StringProperty SearchFilter{
      std::string(DefaultText),
      [this](const std::optional<std::string>& oldValue,
             const std::optional<std::string>& newValue) { OnFilterChanged(oldValue, newValue); }};

  VIEW_MODEL(AdminInventoryViewModel, core::WindowSimpleViewModel<AdminInvenoryFormNavigation>,
             VM_FIELD(Items), VM_FIELD(SearchFilter))

  // Lists with `newValue` as the search text; none when it is empty.
  void OnFilterChanged(const std::optional<std::string>& oldValue,
                       const std::optional<std::string>& newValue);

 protected:
  // Lists without a search text (the field keeps its text).
  void OnEnabled() override;

 private:
  void SetItems(const std::optional<std::string>& search);

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
