#pragma once

// The alliance list's invitations sub-tab: one row per invitation the player holds, with the
// alliance's facts and the inviter's name from the notes caches. Missing notes are asked for
// (the alliances' and the inviters' queries side by side, none while one runs), and an id the
// server answered without is not asked for again in the same enabling: its row is built with what
// is cached. Main thread.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_invitation_item_view_model.h"

namespace game {

class AllianceInvitationTabViewModel final : public GameplayRefreshableViewModel {
 public:
  core::Collection<AllianceInvitationItemViewModel> AllianceInvitation;
  core::BoolProperty ShowEmptyStub;

  VIEW_MODEL(AllianceInvitationTabViewModel, GameplayRefreshableViewModel,
             VM_FIELD(AllianceInvitation), VM_FIELD(ShowEmptyStub))

  // Who shows an alliance a row asks for; the list section, which outlives the tab.
  void Set(IAllianceInfoHandler* handler);

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void AskAllianceNotes(const std::vector<int64_t>& ids);
  void AskInviterNotes(const std::vector<int64_t>& ids);
  // Runs the notes query `cmd` for `ids`, one at a time by `asking`; the ids its reply lacks
  // join `unknown`.
  template <class TCmd>
  void Ask(std::shared_ptr<TCmd> cmd, const std::vector<int64_t>& ids,
           bool AllianceInvitationTabViewModel::*asking,
           std::set<int64_t> AllianceInvitationTabViewModel::*unknown, const char* what);
  bool StillShown(int64_t enabling) const { return Enabled() && _enabling == enabling; }

  IAllianceInfoHandler* _handler = nullptr;
  int64_t _enabling = 0;
  bool _askingAlliances = false;
  bool _askingInviters = false;
  // Ids the server answered without, in this enabling.
  std::set<int64_t> _unknownAlliances;
  std::set<int64_t> _unknownInviters;
};

}  // namespace game
