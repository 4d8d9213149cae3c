#pragma once

// A row of the chat room list: the room's number, whether it is the current (or picked) room and
// whether it is full for the player. Pressing an unselected row hands its room to the row's select
// action and then marks the row selected.

#include <functional>
#include <utility>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

struct RoomSelectItemParams {
  ChatRoomDescriptor Descriptor;
  RoomId CurrentRoom;
  bool IsModerator = false;
  std::function<void(const ChatRoomDescriptor&)> Select;
};

class RoomSelectItem final : public core::RootSimpleViewModel,
                             public core::ISelectable,
                             public core::ISettableViewModel<RoomSelectItemParams> {
 public:
  using Params = RoomSelectItemParams;

  core::StringProperty Name;
  core::BoolProperty IsFull;
  core::BoolProperty IsSelected;

  VIEW_MODEL(RoomSelectItem, core::RootSimpleViewModel, VM_FIELD(Name), VM_FIELD(IsFull),
             VM_FIELD(IsSelected), VM_COMMAND(SelectRoom))

  // Selected when the room is the current one (by id); full above OpenForManual, for a moderator
  // above OpenForModerators.
  void Set(const Params& params) override;
  // Nothing on a selected row; otherwise the select action with the room, then selected.
  void SelectRoom();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  // Rows are told apart by RoomId, never by this id.
  int32_t Id() const override { return 0; }
  // The descriptor's room id.
  int64_t RoomId() const noexcept { return _descriptor.Id; }
  const ChatRoomDescriptor& Descriptor() const noexcept { return _descriptor; }

 private:
  ChatRoomDescriptor _descriptor;
  std::function<void(const ChatRoomDescriptor&)> _select;
};

}  // namespace game
