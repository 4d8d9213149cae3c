#pragma once

// The list sub-tab of the alliance window's list section: the server's alliances in pages of 50
// and a search by name whose results stand beside the list. Replies act only on the enabling that
// sent their query; list replies are applied in the order their queries were sent, each numbered
// from the position it was sent with, and only the latest search's reply is applied. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_item_view_model.h"

namespace game {

class AllianceListTabViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr int32_t AlliancesToDownload = 50;
  static constexpr const char* AlliancesEmptyString = "";

  core::Collection<AllianceListItemViewModel> ListItems;
  core::Collection<AllianceListItemViewModel> SearchListItems;
  // Set when a query starts; the view clears it.
  core::BoolProperty ShowLoadingProgress;
  core::StringProperty AlliancesEmptyStub;
  core::BoolProperty ShowHeader;
  core::BoolProperty ShowNext;
  core::BoolProperty ShowEmptySearchStub;
  core::BoolProperty ShowSearchItems;
  core::StringProperty AllianceSearchName{
      std::string(), [this](const core::StringProperty::Text&,
                            const core::StringProperty::Text& text) { OnSearchNameEdited(text); }};
  core::Trigger SetPositionOnTop;
  core::Trigger SetPositionOnBottom;

  VIEW_MODEL(AllianceListTabViewModel, GameplayRefreshableViewModel, VM_FIELD(ListItems),
             VM_FIELD(SearchListItems), VM_FIELD(ShowLoadingProgress), VM_FIELD(AlliancesEmptyStub),
             VM_FIELD(ShowHeader), VM_FIELD(ShowNext), VM_FIELD(ShowEmptySearchStub),
             VM_FIELD(ShowSearchItems), VM_FIELD(AllianceSearchName), VM_FIELD(SetPositionOnTop),
             VM_FIELD(SetPositionOnBottom), VM_COMMAND(DownloadNext), VM_COMMAND(FindAlliance))

  // Who opens an alliance's information for the rows; the list section, which outlives the tab.
  void Set(IAllianceInfoHandler* handler) { _handler = handler; }

  // The next page, appended.
  void DownloadNext();
  // The first 50 alliances whose name holds the search text; nothing without a text.
  void FindAlliance();

 protected:
  void OnEnabled() override { ++_enabling; }
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void Query(bool append);
  void ApplyPage(const FindAlliancesOut& page, int32_t startPosition, bool append);
  void ApplySearch(const FindAlliancesOut& found);
  void OnSearchNameEdited(const core::StringProperty::Text& text);
  bool StillShown(int64_t enabling) const { return Enabled() && _enabling == enabling; }

  IAllianceInfoHandler* _handler = nullptr;
  int32_t _startPosition = 0;
  bool _forJoin = false;
  int64_t _enabling = 0;
  // Numbers of the list queries sent and of the last one applied; of the last search sent.
  int64_t _listSent = 0;
  int64_t _listApplied = 0;
  int64_t _searchSent = 0;
};

}  // namespace game
