#pragma once

// A screen's side of the item cells that records what its cells hand it, each call as
// "Name container.storage.index[>container.storage.index]" (a cell argument as its location, none
// as "none"), and answers GetBetterItem with `better` (none: the first argument). Main thread.

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/view_models/inventory/item_location.h"

namespace game::test {

class RecordingInventoryBehaviour final : public IInventoryBehaviour {
 public:
  std::shared_ptr<const InventoryItemType> GetBetterItem(
      const std::shared_ptr<const InventoryItemType>& itemA,
      const std::shared_ptr<const InventoryItemType>& itemB) override {
    calls.push_back("GetBetterItem");
    if (better == Better::Second) return itemB;
    return itemA;
  }
  void MoveItem(const std::shared_ptr<IItemLocation>& location) override {
    calls.push_back("MoveItem " + Where(location.get()));
    lastLocation = location;
  }
  void OnItemSelected(const std::shared_ptr<IInventoryItem>& item) override {
    calls.push_back("OnItemSelected " + Where(item ? item->Location().get() : nullptr));
  }
  void MoveItemTo(const std::shared_ptr<IItemLocation>& from,
                  const std::shared_ptr<IItemLocation>& to) override {
    calls.push_back("MoveItemTo " + Where(from.get()) + ">" + Where(to.get()));
    lastLocation = to;
  }
  void HighlightItem(const std::shared_ptr<IInventoryItem>& item) override {
    calls.push_back("HighlightItem " + Where(item ? item->Location().get() : nullptr));
  }
  void OnApplyClick() override { calls.push_back("OnApplyClick"); }
  void OnDivideClick() override { calls.push_back("OnDivideClick"); }
  void OnDeleteClick() override { calls.push_back("OnDeleteClick"); }
  void OnPutAllClick() override { calls.push_back("OnPutAllClick"); }

  static std::string Where(const IItemLocation* at) {
    if (!at) return "none";
    return std::to_string(at->ContainerId()) + "." + std::to_string(at->StorageId()) + "." +
           std::to_string(at->Index());
  }

  enum class Better { First, Second };
  Better better = Better::First;
  std::vector<std::string> calls;
  std::shared_ptr<IItemLocation> lastLocation;
};

}  // namespace game::test
