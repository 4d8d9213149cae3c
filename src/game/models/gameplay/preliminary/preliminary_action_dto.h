#pragma once

// The wire records of preliminary actions: one action as the user changes carry it, and the
// server's answer to one action.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "game/models/common/opaque_record.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "game/models/gameplay/modules/inventory/preliminary_apply_item_action_dto.h"
#include "game/models/gameplay/modules/scenes/scene_action_records.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "json/record.h"

namespace game {

// The records of the other action kinds; each kind's module replaces its alias with its record.
using PreliminaryVisitBankStorageActionDto =
    OpaqueRecord<struct PreliminaryVisitBankStorageActionDtoTag>;

// An item move from a slot to a slot; no count moves the whole stack.
struct PreliminaryMoveItemActionDto final {
  int32_t FromContainerId = 0;
  int32_t FromStorageId = 0;
  int32_t FromSlotIndex = 0;
  int32_t ToContainerId = 0;
  int32_t ToStorageId = 0;
  int32_t ToSlotIndex = 0;
  std::optional<int32_t> Count;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(PreliminaryMoveItemActionDto, JF(FromContainerId, "o"), JF(FromStorageId, "s"),
              JF(FromSlotIndex, "d"), JF(ToContainerId, "k"), JF(ToStorageId, "r"),
              JF(ToSlotIndex, "n"), JF(Count, "c"), JF(PlayerPlace, "l"));
};

// The start of a collect of a scene object.
struct PreliminaryCollectActionDto final {
  int32_t SceneObjectId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(PreliminaryCollectActionDto, JF(SceneObjectId, "i"), JF(PlayerPlace, "p"));
};

// A form opened or closed on the server's side.
struct PreliminaryOpenFormActionDto final {
  OpenedFormTypeId TypeId{};

  JSON_RECORD(PreliminaryOpenFormActionDto, JF(TypeId, "t"));
};

struct PreliminaryCloseFormActionDto final {
  OpenedFormTypeId TypeId{};

  JSON_RECORD(PreliminaryCloseFormActionDto, JF(TypeId, "t"));
};

// A special offer shown: the kind has no members.
struct PreliminaryUltraOfferShownActionDto final {
  JSON_RECORD(PreliminaryUltraOfferShownActionDto);
};

// The client's state check taken when an action ran.
struct DebugInfoDto final {
  // The hash of the player's random generator just before the action ran.
  std::optional<int32_t> UserRandomHash;

  JSON_RECORD(DebugInfoDto, JF(UserRandomHash, "rd"));
};

// One optimistic action not yet confirmed by the server: the id, the model time and exactly one
// kind member, the one of the action's kind.
struct PreliminaryActionDto final {
  int32_t Id = 0;
  base::DateTime Time;
  std::optional<PreliminaryAttackActionDto> Attack;
  std::optional<PreliminaryPositionActionDto> Position;
  std::optional<PreliminaryMineResourceActionDto> MineResource;
  std::optional<PreliminaryCollectActionDto> Collect;
  std::optional<PreliminaryBattleStateActionDto> BattleState;
  std::optional<PreliminaryApplyItemActionDto> ApplyItem;
  std::optional<PreliminaryResetStateActionDto> ResetState;
  std::optional<PreliminaryMoveItemActionDto> MoveItem;
  std::optional<PreliminarySneakActionDto> Sneak;
  std::optional<PreliminaryOpenFormActionDto> OpenForm;
  std::optional<PreliminaryCloseFormActionDto> CloseForm;
  std::optional<PreliminaryVisitBankStorageActionDto> VisitBankStorage;
  std::optional<PreliminaryAutoBattleStateActionDto> AutoBattleState;
  std::optional<PreliminaryUltraOfferShownActionDto> UltraOfferShown;
  std::optional<DebugInfoDto> DebugDto;

  JSON_RECORD_DECL(PreliminaryActionDto, JF(Id, "i"), JF(Time, "t"), JF(Attack, "z"),
                   JF(Position, "p"), JF(MineResource, "m"), JF(Collect, "c"), JF(BattleState, "b"),
                   JF(ApplyItem, "x"), JF(ResetState, "o"), JF(MoveItem, "v"), JF(Sneak, "s"),
                   JF(OpenForm, "of"), JF(CloseForm, "cf"), JF(VisitBankStorage, "vb"),
                   JF(AutoBattleState, "ab"), JF(UltraOfferShown, "us"), JF(DebugDto, "dd"));
};

// The server's answer to one sent action.
struct PreliminaryActionResponseDto final {
  int32_t Id = 0;

  JSON_RECORD(PreliminaryActionResponseDto, JF(Id, "i"));
};

}  // namespace game
