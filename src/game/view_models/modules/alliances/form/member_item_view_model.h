#pragma once

// One member of an alliance's member list: avatar, name, level, rating places and mission
// points, with the actions the viewing player's rank allows on the row (kick, leave, remove the
// alliance), each confirmed first and blocking the input while its command runs. Rows are reused
// by position: a row given another member drops its visibility callback, and a confirmation acts
// only while the row still shows the member it was opened for. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"

namespace game {

struct AllianceMember;
struct UserNote;

// A row's input; `Note` none while the member's public record is not held.
struct MemberItemState {
  std::shared_ptr<const AllianceMember> Member;
  std::shared_ptr<const UserNote> Note;
  int32_t MissionPoints = 0;
};

// The order of a member list: the leader first, then the members with a note by level, higher
// first, then those without; equal ones keep their order.
void SortMembersLeaderFirst(std::vector<MemberItemState>& states);

class MemberItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           MemberItemState> {
 public:
  using State = MemberItemState;
  using VisibilityAction = std::function<void(MemberItemViewModel&)>;

  // {0} the level.
  static constexpr const char* LevelKey = "l10n:alliance-form/members-tab/member-item/level#label";
  static constexpr const char* RemoveAllianceTitleKey =
      "l10n:alliance-form/members-tab/member-item/remove-alliance-confirmation/header#title";
  // {0} the deletion period.
  static constexpr const char* RemoveAllianceDescriptionKey =
      "l10n:alliance-form/members-tab/member-item/remove-alliance-confirmation/description#message";
  static constexpr const char* KickTitleKey =
      "l10n:alliance-form/members-tab/member-item/kick-alliance-confirmation/header#title";
  static constexpr const char* KickDescriptionKey =
      "l10n:alliance-form/members-tab/member-item/kick-alliance-confirmation/description#message";
  static constexpr const char* LeaveTitleKey =
      "l10n:alliance-form/members-tab/member-item/leave-alliance-confirmation/header#title";
  static constexpr const char* LeaveDescriptionKey =
      "l10n:alliance-form/members-tab/member-item/leave-alliance-confirmation/description#message";

  std::shared_ptr<AvatarItemViewModel> Avatar = std::make_shared<AvatarItemViewModel>();
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();
  core::StringProperty Name;
  core::StringProperty Level;
  core::BoolProperty IsMemberLeader;
  core::BoolProperty CanRemoveAlliance;
  core::BoolProperty CanLeaveAlliance;
  core::BoolProperty CanRemoveMember;
  core::IntProperty MissionPoints;
  core::Trigger ScrollToItTrigger;
  core::BoolProperty IsVisible{true, [this](const bool& oldValue, const bool& newValue) {
                                 OnVisibilityChanged(oldValue, newValue);
                               }};

  VIEW_MODEL(MemberItemViewModel, core::RootSimpleViewModel, VM_FIELD(Avatar),
             VM_FIELD(RatingsPlaces), VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(IsMemberLeader),
             VM_FIELD(CanRemoveAlliance), VM_FIELD(CanLeaveAlliance), VM_FIELD(CanRemoveMember),
             VM_FIELD(MissionPoints), VM_FIELD(ScrollToItTrigger), VM_FIELD(IsVisible),
             VM_COMMAND(OnRemoveAlliance), VM_COMMAND(OnRemoveMember), VM_COMMAND(OnLeave))

  // Fills the row and drops its visibility callback. A member without a note shows an empty
  // name, level 0 and no action.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const State& state) override;
  // Run with the row when the view changes IsVisible to another value.
  void IfVisibilityChanged(VisibilityAction action) { _onVisibilityChanged = std::move(action); }
  void ShowItAsFirst() { ScrollToItTrigger.Push(); }
  // The shown member's user id; 0 before the first Set.
  int64_t UserId() const noexcept { return _userId; }

  // Each asks first; Yes runs its command once at a time with the input blocked.
  void OnRemoveAlliance();
  void OnRemoveMember();
  void OnLeave();

 private:
  void OnVisibilityChanged(bool oldValue, bool newValue);
  // The confirmation, then `run` on Yes while the row still shows the same member.
  void Confirm(const char* titleKey, std::string description, std::function<void()> run);
  // Once at a time, with the input blocked while it runs.
  template <class TCmd, class... TArgs>
  void RunBlocking(const char* what, TArgs... args);

  int64_t _userId = 0;
  bool _running = false;
  VisibilityAction _onVisibilityChanged;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
