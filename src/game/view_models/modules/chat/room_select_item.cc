/*
 * Fills a room row from its parameters and, on a press, reports the room before marking the row.
 */
#include "game/view_models/modules/chat/room_select_item.h"

#include <string>

namespace game {

void RoomSelectItem::Set(const Params& params) {
  _descriptor = params.Descriptor;
  _select = params.Select;
  IsSelected.Set(params.Descriptor.Id == params.CurrentRoom.Id);
  Name.Set(std::to_string(params.Descriptor.Id));
  const ChatRoomStatus fullAbove =
      params.IsModerator ? ChatRoomStatus::OpenForModerators : ChatRoomStatus::OpenForManual;
  // Relies on the order of ChatRoomStatus; a room exactly at the limit is not yet full.
  IsFull.Set(params.Descriptor.Status > fullAbove);
}

void RoomSelectItem::SelectRoom() {
  if (Selected()) return;
  // A copy: the action may refill the rows.
  const auto select = _select;
  if (select) select(_descriptor);
  SetSelected(true);
}

}  // namespace game
