#pragma once

// The alliance form's members tab: the player's alliance's members (leader first, then by level)
// with their rank actions, or its applicants (join requests, then the invitations it sent), the
// members count against the limit and the size extension on sale. Missing notes are asked for
// once per enabling and id; the lists are then built with what is cached. Made by its view.
// Main thread.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/common/initialization.h"
#include "game/view_models/modules/alliances/form/application_item_view_model.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"

namespace game {

enum class MembersTabState : int32_t { Members = 1, Applications = 2 };

class MembersTabViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // {0} the largest alliance size.
  static constexpr const char* MaxCountKey = "l10n:alliance-form/members-tab/extend-limit#label";
  // {0} the places the next extension adds.
  static constexpr const char* ExtendCountKey = "l10n:alliance-form/members-tab/extend#label";
  static constexpr const char* ConfirmPurchaseTitleKey =
      "l10n:bank-form/alerts/confirm-purchase#title";
  static constexpr const char* ConfirmPurchaseDescriptionKey =
      "l10n:bank-form/alerts/confirm-purchase#description";

  core::Collection<MemberItemViewModel> Members;
  core::Collection<ApplicationItemViewModel> Applications;
  core::IntProperty State;
  core::IntProperty RankId;
  core::IntProperty RequestsTotal;
  core::IntProperty RequestsCurrent;
  core::IntProperty ApplicationsTotal;
  core::BoolProperty CanShowMe;
  core::StringProperty MembersCount;
  core::StringProperty MaxCountLabel;
  core::StringProperty ExtendMembersCount;
  core::IntProperty ExtendPrice;
  core::BoolProperty ShowExtendButton;

  VIEW_MODEL(MembersTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Members),
             VM_FIELD(Applications), VM_FIELD(State), VM_FIELD(RankId), VM_FIELD(RequestsTotal),
             VM_FIELD(RequestsCurrent), VM_FIELD(ApplicationsTotal), VM_FIELD(CanShowMe),
             VM_FIELD(MembersCount), VM_FIELD(MaxCountLabel), VM_FIELD(ExtendMembersCount),
             VM_FIELD(ExtendPrice), VM_FIELD(ShowExtendButton), VM_COMMAND(OnMembers),
             VM_COMMAND(OnApplications), VM_COMMAND(ShowMeInMembers), VM_COMMAND(ExtendAlliance))

  void OnMembers();
  void OnApplications();
  // Scrolls to the player's own row.
  void ShowMeInMembers();
  // The confirmation when the account holds the next extension's price, the minibank otherwise;
  // nothing without a next extension.
  void ExtendAlliance();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void RefreshMembers(core::GuardRef<IGameplayModelReadonly> guard,
                      const ISpAllianceWrapperReadonly& alliance);
  void RefreshApplications(core::GuardRef<IGameplayModelReadonly> guard,
                           const ISpAllianceWrapperReadonly& alliance);
  void RefreshExtension(const ISpAllianceWrapperReadonly& alliance);
  void RecomputeCanShowMe();
  // Asks for the notes of the ids not asked for yet in this enabling; false while some id was
  // never asked for (the list waits for the answer).
  bool AskNotes(const std::vector<int64_t>& ids);
  bool StillShown(int64_t enabling) const { return Enabled() && _enabling == enabling; }

  int64_t _currentUserId = 0;
  int64_t _enabling = 0;
  bool _askingNotes = false;
  bool _extending = false;
  bool _warnedNotes = false;
  std::set<int64_t> _askedNotes;
  std::shared_ptr<game::Initialization<ISpAllianceWrapperReadonly>> _initialization =
      std::make_shared<game::Initialization<ISpAllianceWrapperReadonly>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
