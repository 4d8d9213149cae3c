#pragma once

// One invitation the player holds: the inviting alliance's public facts, the inviter's name and
// the row's position, with accept, decline (each blocking the input while it runs, once at a
// time) and a look at the alliance. An invitation whose alliance note is missing shows empty
// facts and is still answered by its alliance id; its look does nothing. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_item_view_model.h"

namespace game {

struct UserNote;

struct AllianceInvitationItemSettableData {
  int32_t Index = 0;  // 1-based
  // The inviting alliance, answered by this id with or without its note.
  int64_t AllianceId = 0;
  std::shared_ptr<const ::game::AllianceNote> AllianceNote;
  std::shared_ptr<const UserNote> InviterUserNote;
  IAllianceInfoHandler* AllianceInfoHandler = nullptr;
};

class AllianceInvitationItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           AllianceInvitationItemSettableData> {
 public:
  using SettableData = AllianceInvitationItemSettableData;

  std::shared_ptr<AllianceCommonInfoViewModel> CommonInfo =
      std::make_shared<AllianceCommonInfoViewModel>();
  core::StringProperty InviterName;
  core::IntProperty AllianceIndex;

  VIEW_MODEL(AllianceInvitationItemViewModel, core::RootSimpleViewModel, VM_FIELD(CommonInfo),
             VM_FIELD(InviterName), VM_FIELD(AllianceIndex), VM_COMMAND(OnAcceptInvitation),
             VM_COMMAND(OnDeclineInvitation), VM_COMMAND(OnInfoClick))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const SettableData& data) override;

  void OnAcceptInvitation();
  void OnDeclineInvitation();
  void OnInfoClick();

  int64_t AllianceId() const noexcept { return _allianceId; }

 private:
  template <class TCmd>
  void Answer();

  int64_t _allianceId = 0;
  std::shared_ptr<const ::game::AllianceNote> _note;
  IAllianceInfoHandler* _handler = nullptr;
  bool _running = false;
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
};

}  // namespace game
