/*
 * Setting a card first reduces its reward to one cell with CellOf, then derives everything shown
 * from that cell: the base class takes the cell, and the name comes from the chest type or the
 * bank good it holds. The index and the pick callback are stored for the later tap, when OnClick
 * passes this card to the callback. Set leaves IsSelected alone, so the owner of the pick has to
 * clear it.
 */
#include "game/view_models/modules/session_chest/session_card_view_model.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

RewardSimpleItemData SessionCardViewModel::CellOf(const SessionChest::Reward* reward) {
  RewardSimpleItemData cell;
  if (!reward) return cell;
  const Prize* prize = reward->Prize.get();
  if (prize && prize->Items && !prize->Items->empty()) {
    // A prize with several goods shows just the first entry of the container; the others have no
    // place on the card.
    const auto& first = *prize->Items->begin();
    cell.BankItemTypeId = first.first;
    cell.Count = first.second;
  } else if (prize && prize->Chests && !prize->Chests->empty()) {
    const auto& first = *prize->Chests->begin();
    cell.RewardChestTypeId = first.first;
    cell.Count = first.second;
  } else if (reward->Chest) {
    cell.RewardChestTypeId = *reward->Chest;
    cell.Count = 1;
  }
  return cell;
}

void SessionCardViewModel::Set(const CardData& data) {
  const RewardSimpleItemData cell = CellOf(data.Reward.get());
  _id = data.Index;
  _onClick = data.SelectCallback;
  RewardSimpleItemViewModel::Set(cell);
  std::string name;
  // CellOf fills at most one of the two ids, so the order of these branches hides nothing. A
  // chest's name carries no quantity.
  if (cell.RewardChestTypeId) {
    try {
      if (const auto chest =
              RewardChestTypeIdExtensions::AsType(*cell.RewardChestTypeId, *Static)) {
        name = LocalizedText::ToText(chest->Name).value_or(std::string());
      }
    } catch (const core::LogicException&) {
      // A chest type the data lacks has no name.
    }
  } else if (cell.BankItemTypeId) {
    const auto statics = Static->Data();
    const auto good =
        statics && statics->Bank ? statics->Bank->Item(*cell.BankItemTypeId) : nullptr;
    const std::string itemName =
        good ? LocalizedText::ToText(good->Name).value_or(std::string()) : std::string();
    // One piece shows the bare name; a count of 3 goes through the quantity format with the name
    // and 3.
    name = cell.Count < 2
               ? itemName
               : Localization->LocalizeFormat(ItemNameQuantityFormatKey, itemName, cell.Count);
  }
  Name.Set(std::move(name));
  PlayOpenCard.Set(data.NeedPlayOpenAnimation);
}

void SessionCardViewModel::OnClick() {
  if (_onClick) _onClick(*this);
}

}  // namespace game
