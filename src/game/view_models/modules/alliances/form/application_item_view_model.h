#pragma once

// One applicant of the player's alliance: a join request (accept, reject) or an invitation the
// alliance sent (withdraw), with the player's avatar, name, level and rating places. Accepting at
// the members limit opens its alert instead. A second tap while the row's command runs does
// nothing. Main thread.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"

namespace game {

struct UserNote;

struct ApplicationItemData {
  std::shared_ptr<const UserNote> Note;
  bool IsRequest = false;
};

class ApplicationItemViewModel final : public core::RootSimpleViewModel,
                                       public core::ISettableViewModel<ApplicationItemData> {
 public:
  using Data = ApplicationItemData;

  static constexpr const char* MembersLimitTitleKey =
      "l10n:alliance-alert/requests-apply/members-limit#title";
  static constexpr const char* MembersLimitDescriptionKey =
      "l10n:alliance-alert/requests-apply/members-limit#description";

  std::shared_ptr<AvatarItemViewModel> Avatar = std::make_shared<AvatarItemViewModel>();
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();
  core::StringProperty Name;
  core::StringProperty Level;
  core::BoolProperty IsRequest;

  VIEW_MODEL(ApplicationItemViewModel, core::RootSimpleViewModel, VM_FIELD(Avatar),
             VM_FIELD(RatingsPlaces), VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(IsRequest),
             VM_COMMAND(OnAccept), VM_COMMAND(OnReject), VM_COMMAND(OnRemove))

  void Set(const Data& data) override;

  void OnAccept();
  void OnReject();
  // Withdraws the alliance's invitation of the row's player.
  void OnRemove();

  int64_t UserId() const noexcept { return _userId; }

 private:
  template <class TCmd>
  void Run();

  int64_t _userId = 0;
  bool _running = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
