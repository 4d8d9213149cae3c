/*
 * Works out what the player can do with one listed alliance and carries out the tap. Set shows the
 * alliance's own facts at once; Refresh adds what depends on the player, namely membership, hero
 * level and pending requests, and turns it into a single status. OnJoinClick acts on that status,
 * so a tap follows what the row last showed: Join for an open alliance, Request for a closed one.
 * Both share the running flag, raised before the command runs and dropped when it finishes.
 */
#include "game/view_models/modules/alliances/alliance_list_item_view_model.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/alliances/block_ui_while_running.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AllianceListItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceListItemViewModel");
  return log;
}

// The first match wins, so the order is the rule: a pending request outranks a full alliance, and
// a full alliance outranks the player's membership. Open or closed matters only when none of the
// three holds.
AllianceItemStatus StatusOf(bool requested, bool cantRequest, bool inAlliance, bool open) {
  if (requested) return AllianceItemStatus::IsJoinRequested;
  if (cantRequest) return AllianceItemStatus::CantCreateRequest;
  if (inAlliance) return AllianceItemStatus::UserInAlliance;
  return open ? AllianceItemStatus::AllianceOpened : AllianceItemStatus::AllianceClosed;
}

}  // namespace

void AllianceListItemViewModel::Set(const AllianceItemData& data) {
  _data = data;
  _allianceId = data.AllianceNote.Id;
  AllianceIndex.Set(data.Index);
  CommonInfo->Set(AllianceCommonInfoViewModel::SimpleSettableData{
      .AllianceNote = data.AllianceNote,
      .Language = data.Language,
      .MinLevelRequired = data.RequiredMemberLevel});
  if (Enabled()) MarkAsDirty();
}

void AllianceListItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                          core::GuardRef<IGameplayModelReadonly> guard) {
  if (const ISpUserAllianceWrapperReadonly* own = guard.Model()->User().Alliance()) {
    subscriber.Enable(own->OnChanged);
  }
}

void AllianceListItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_data) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.User().Alliance();
  const bool inAlliance = own && own->InAlliance();
  _isUserAlliance = inAlliance && own->Id() == _allianceId;
  IsUserInAlliance.Set(inAlliance);

  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  const int32_t heroLevel = hero ? hero->Level() : 0;
  const bool requested = own && std::any_of(own->Requests().begin(), own->Requests().end(),
                                            [this](const auto& request) {
                                              return request && request->AllianceId == _allianceId;
                                            });
  // Zero vacancies or fewer means full. The level limit is inclusive: with 10 required, level 9 is
  // too low and 10 passes; a player without a hero counts as level 0.
  const bool full = _data->VacanciesCount < 1;
  const bool lowLevel = heroLevel < _data->RequiredMemberLevel;
  AllianceItemInfoState.Set(static_cast<int32_t>(
      StatusOf(requested, full || lowLevel, inAlliance, _data->NewMembersEnabled)));

  const std::shared_ptr<const StaticData> statics = _static ? _static->Data() : nullptr;
  // Strictly greater: with a maximum of 50, 50 requests leave the flag off and 51 raise it. It
  // stays off without static data and has no part in the status.
  const bool overRequests = statics && statics->Alliance &&
                            _data->AllianceNote.RequestsCount > statics->Alliance->MaxRequests;
  // The reasons are given only to a player outside an alliance, though a member's status above may
  // still be CantCreateRequest.
  IsMembersLimitReach.Set(!inAlliance && full);
  IsUserLowLevel.Set(!inAlliance && lowLevel);
  RequestLimitReached.Set(!inAlliance && overRequests);
}

void AllianceListItemViewModel::OnJoinClick() {
  if (_running || !_data) return;
  switch (static_cast<AllianceItemStatus>(AllianceItemInfoState.Value())) {
    case AllianceItemStatus::AllianceOpened:
      Join();
      break;
    case AllianceItemStatus::AllianceClosed:
      Request();
      break;
    default:
      break;
  }
}

void AllianceListItemViewModel::Join() {
  auto cmd = std::make_shared<JoinAllianceCmd>(_allianceId);
  BlockUiWhileRunning(*cmd, _blockUi.Get(), [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_running = false;
  });
  _running = true;
  cmd->Execute();
}

void AllianceListItemViewModel::Request() {
  std::shared_ptr<AddAllianceRequestCmd> cmd;
  // Building the command can throw; this comes before the running flag is raised, so the row still
  // takes taps afterwards.
  try {
    cmd = std::make_shared<AddAllianceRequestCmd>(_allianceId);
  } catch (const base::Exception& e) {
    AllianceListItemLog().Warn(std::string("Request not sent: ") + e.what());
    return;
  }
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  // Set may give the row another alliance while the command runs, so the id sent is kept to
  // compare with when the reply comes.
  const int64_t allianceId = _allianceId;
  cmd->IfOk([weak, enabling, allianceId] {
       auto self = weak.lock();
       if (self && self->StillShows(enabling, allianceId)) {
         // Shown without waiting for the player's alliance data to change; the next Refresh works
         // the status out again from the request list.
         self->AllianceItemInfoState.Set(static_cast<int32_t>(AllianceItemStatus::IsJoinRequested));
       }
     })
      .IfFinished([weak] {
        // Dropped whatever the row shows by now; behind the StillShows check, a reused row would
        // stay locked.
        if (auto self = weak.lock()) self->_running = false;
      });
  _running = true;
  cmd->Execute();
}

void AllianceListItemViewModel::OnInfoClick() {
  if (!_data || !_data->AllianceInfoHandler) return;
  if (_isUserAlliance) {
    _data->AllianceInfoHandler->SetUserAllianceInfo();
  } else {
    _data->AllianceInfoHandler->SetAllianceInfo(_data->AllianceNote);
  }
}

}  // namespace game
