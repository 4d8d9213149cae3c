#pragma once

// One row of the alliance list or of a search result: the alliance's public facts, what the player
// can do with it (join, apply, nothing) and why not, and the way to its information. A join or a
// request acts on the row only while it still shows the alliance it was sent for, in the same
// enabling; a second tap while the row's command runs does nothing. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"

namespace game {

class IStaticDataService;

// Opens an alliance's information; the list section implements it.
class IAllianceInfoHandler {
 public:
  virtual ~IAllianceInfoHandler() = default;
  virtual void SetAllianceInfo(const ::game::AllianceNote& note) = 0;
  virtual void SetUserAllianceInfo() = 0;
};

enum class AllianceItemStatus : int32_t {
  UserInAlliance = 0,
  IsUserInvited = 1,
  AllianceOpened = 2,
  AllianceClosed = 3,
  CantCreateRequest = 4,
  IsJoinRequested = 5,
};

struct AllianceItemData {
  // 1-based position in the list or in the search result.
  int32_t Index = 0;
  ::game::AllianceNote AllianceNote;
  int32_t RequiredMemberLevel = 0;
  int32_t VacanciesCount = 0;
  bool NewMembersEnabled = false;
  // A locale code.
  std::string Language;
  // The list section, which outlives its rows.
  IAllianceInfoHandler* AllianceInfoHandler = nullptr;
};

class AllianceListItemViewModel final : public RootGameplayRefreshableViewModel,
                                        public core::ISettableViewModel<AllianceItemData> {
 public:
  std::shared_ptr<AllianceCommonInfoViewModel> CommonInfo =
      std::make_shared<AllianceCommonInfoViewModel>();
  core::IntProperty AllianceIndex;
  // An AllianceItemStatus.
  core::IntProperty AllianceItemInfoState;
  core::BoolProperty IsMembersLimitReach;
  core::BoolProperty IsUserLowLevel;
  core::BoolProperty RequestLimitReached;
  core::BoolProperty IsUserInAlliance;

  VIEW_MODEL(AllianceListItemViewModel, RootGameplayRefreshableViewModel, VM_FIELD(CommonInfo),
             VM_FIELD(AllianceIndex), VM_FIELD(AllianceItemInfoState),
             VM_FIELD(IsMembersLimitReach), VM_FIELD(IsUserLowLevel), VM_FIELD(RequestLimitReached),
             VM_FIELD(IsUserInAlliance), VM_COMMAND(OnJoinClick), VM_COMMAND(OnInfoClick))

  void Set(const AllianceItemData& data) override;

  // Joins an open alliance (input blocked while it runs) or applies to a closed one.
  void OnJoinClick();
  void OnInfoClick();

 protected:
  void OnEnabled() override { ++_enabling; }
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void Join();
  void Request();
  // True while this enabling is the one `enabling` names and the row shows `allianceId`.
  bool StillShows(int64_t enabling, int64_t allianceId) const {
    return Enabled() && _enabling == enabling && _allianceId == allianceId;
  }

  std::optional<AllianceItemData> _data;
  int64_t _allianceId = 0;
  bool _isUserAlliance = false;
  bool _running = false;
  int64_t _enabling = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
};

}  // namespace game
