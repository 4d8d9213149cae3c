/*
 * Loads the alliance list page by page and runs the search by name. Refresh notes whether the
 * player is outside an alliance and queries from the current position; DownloadNext moves that
 * position on and appends. FindAlliance fills a separate collection, and clearing the search text
 * returns to the list. Replies come later, so each query carries the enabling and a running
 * number, and a reply that is stale by either is dropped.
 */
#include "game/view_models/modules/alliances/alliance_list_tab_view_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AllianceListTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceListTabViewModel");
  return log;
}

// One row per found alliance whose note the reply holds, numbered from `firstIndex` by its place
// in the reply; an alliance without a note is left out.
std::vector<AllianceItemData> RowsOf(const FindAlliancesOut& reply, int32_t firstIndex,
                                     IAllianceInfoHandler* handler) {
  std::vector<AllianceItemData> rows;
  const auto& found = *reply.FoundAlliances;
  rows.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const FindAlliancesSearchItem& item = found[i];
    std::shared_ptr<AllianceNote> note;
    if (reply.AllianceNotes) {
      const auto& notes = *reply.AllianceNotes;
      const auto it = std::find_if(notes.begin(), notes.end(), [&](const auto& candidate) {
        return candidate && candidate->Id == item.AllianceId;
      });
      if (it != notes.end()) note = *it;
    }
    if (!note) {
      AllianceListTabLog().Warn("Found alliance " + std::to_string(item.AllianceId) +
                                " has no note and is not shown");
      continue;
    }
    // A left-out alliance leaves a gap in the numbers: from 21, with the second of three lacking
    // its note, the rows are 21 and 23.
    rows.push_back({.Index = firstIndex + static_cast<int32_t>(i),
                    .AllianceNote = *note,
                    .RequiredMemberLevel = item.RequiredMemberLevel,
                    .VacanciesCount = item.VacanciesCount,
                    .NewMembersEnabled = item.NewMembersEnabled,
                    .Language = item.Language,
                    .AllianceInfoHandler = handler});
  }
  return rows;
}

// Callers must test this before RowsOf, which dereferences the list of found alliances without a
// check.
bool IsEmptyReply(const FindAlliancesOut& reply) {
  return !reply.FoundAlliances || reply.FoundAlliances->empty();
}

}  // namespace

void AllianceListTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  if (const ISpUserAllianceWrapperReadonly* own = guard.Model()->User().Alliance()) {
    subscriber.Enable(own->OnChanged);
  }
}

void AllianceListTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserAllianceWrapperReadonly* own = guard.Model()->User().Alliance();
  _forJoin = !(own && own->InAlliance());
  ShowHeader.Set(_forJoin);
  Query(false);
}

void AllianceListTabViewModel::OnDisabled() {
  _startPosition = 0;
  ListItems.Clear();
  SetPositionOnTop.Push();
}

void AllianceListTabViewModel::DownloadNext() {
  _startPosition += AlliancesToDownload;
  // Hidden while the page is on its way; ApplyPage shows it again after a full page.
  ShowNext.Set(false);
  SetPositionOnBottom.Push();
  Query(true);
}

void AllianceListTabViewModel::Query(bool append) {
  auto cmd = std::make_shared<FindAlliancesCmd>(_startPosition, AlliancesToDownload);
  cmd->SetForJoin(_forJoin);
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  const int64_t number = ++_listSent;
  // Copied because DownloadNext may move the position before the reply comes, and rows are
  // numbered from the place asked for.
  const int32_t position = _startPosition;
  cmd->IfStarting([weak] {
       if (auto self = weak.lock()) self->ShowLoadingProgress.Set(true);
     })
      .IfOk([weak, enabling, number, position, append](auto& done) {
        auto self = weak.lock();
        // Replies may come out of order: once query 2 is applied, a late reply to 1 is dropped,
        // while 1 arriving first is applied and then 2 as well.
        if (!self || !self->StillShown(enabling) || number <= self->_listApplied) return;
        self->_listApplied = number;
        if (done.Output()) self->ApplyPage(done.Output()->Value, position, append);
      });
  cmd->Execute();
}

void AllianceListTabViewModel::ApplyPage(const FindAlliancesOut& page, int32_t startPosition,
                                         bool append) {
  // After exactly two full pages the third is empty: the rows stay, and ShowNext remains off as
  // DownloadNext left it.
  if (IsEmptyReply(page)) return;
  // The position counts from 0 and the rows from 1, so position 40 gives a first row numbered 41.
  const std::vector<AllianceItemData> rows = RowsOf(page, startPosition + 1, _handler);
  AlliancesEmptyStub.Set(AlliancesEmptyString);
  if (append) {
    core::CollectionSetterExtensions::Add(ListItems, rows);
  } else {
    core::CollectionSetterExtensions::Set(ListItems, rows);
  }
  // Counts the found alliances, not the rows, so one left out for want of a note does not pass for
  // the end of the list.
  ShowNext.Set(page.FoundAlliances->size() == static_cast<std::size_t>(AlliancesToDownload));
}

void AllianceListTabViewModel::FindAlliance() {
  const std::string name = AllianceSearchName.Value().value_or(std::string());
  if (name.empty()) return;
  SearchListItems.Clear();
  ShowSearchItems.Set(true);
  auto cmd = std::make_shared<FindAlliancesCmd>(0, AlliancesToDownload);
  cmd->SetNameFilter(name);
  auto weak = WeakFrom(this);
  const int64_t enabling = _enabling;
  const int64_t number = ++_searchSent;
  cmd->IfStarting([weak] {
       if (auto self = weak.lock()) self->ShowLoadingProgress.Set(true);
     })
      .IfOk([weak, enabling, number](auto& done) {
        auto self = weak.lock();
        // Stricter than the list: only the newest search may show, so a reply to an earlier name
        // is dropped even when it comes first.
        if (!self || !self->StillShown(enabling) || number != self->_searchSent) return;
        if (done.Output()) self->ApplySearch(done.Output()->Value);
      });
  cmd->Execute();
}

void AllianceListTabViewModel::ApplySearch(const FindAlliancesOut& found) {
  if (IsEmptyReply(found)) {
    ShowEmptySearchStub.Set(true);
    return;
  }
  core::CollectionSetterExtensions::Set(SearchListItems, RowsOf(found, 1, _handler));
}

void AllianceListTabViewModel::OnSearchNameEdited(const core::StringProperty::Text& text) {
  // Acts only on leaving a shown search, so an empty text while the list is showing does not throw
  // it back to the top.
  if (text.value_or(std::string()).empty() && ShowSearchItems.Value()) {
    ShowSearchItems.Set(false);
    ShowEmptySearchStub.Set(false);
    SetPositionOnTop.Push();
  }
}

}  // namespace game
