#pragma once

// One card of the session chest: the reward's cell (its first bank good, else its first reward
// chest, else the chest type the card names) with its name, the picked flag and the opening
// animation flag. A tap hands the card to the chest's pick handler. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/view_models/common/reward_simple_item_view_model.h"

namespace game {

// The input of a card.
struct SessionCardData {
  std::shared_ptr<SessionChest::Reward> Reward;
  int32_t Index = 0;
  std::function<void(core::ISelectable&)> SelectCallback;
  bool NeedPlayOpenAnimation = false;
};

class SessionCardViewModel final : public RewardSimpleItemViewModel,
                                   public core::ISettableViewModel<SessionCardData>,
                                   public core::ISelectable {
 public:
  using CardData = SessionCardData;
  using RewardSimpleItemViewModel::Set;

  static constexpr std::string_view ItemNameQuantityFormatKey =
      "l10n:item/format-name-quontity#label";

  core::BoolProperty IsSelected;
  core::BoolProperty PlayOpenCard;
  core::StringProperty Name;

  VIEW_MODEL(SessionCardViewModel, RewardSimpleItemViewModel, VM_FIELD(IsSelected),
             VM_FIELD(PlayOpenCard), VM_FIELD(Name), VM_COMMAND(OnClick))

  void Set(const CardData& data) override;
  // The card's tap.
  void OnClick();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  // The card's index in the chest.
  int32_t Id() const override { return _id; }

  // What the card shows of the reward; an empty cell for a reward with nothing to show.
  static RewardSimpleItemData CellOf(const SessionChest::Reward* reward);

 private:
  std::function<void(core::ISelectable&)> _onClick;
  int32_t _id = 0;
};

}  // namespace game
