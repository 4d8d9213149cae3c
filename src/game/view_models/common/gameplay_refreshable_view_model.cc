/*
 * Ties a view model's dirty flag to the player's normalization event. Enabling finds the event
 * through the guarded model and keeps a handler id with a weak link to the event's core; disabling
 * uses both to unsubscribe. An id of 0 means not subscribed, which makes repeated enabling and
 * disabling harmless.
 */
#include "game/view_models/common/gameplay_refreshable_view_model.h"

#include "base/exceptions.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

namespace {

// The player's normalization part, through the player's read-only face.
const ISpUserNormalizationWrapperReadonly& NormalizationOf(const IGameplayModelReadonly& model) {
  const ISpUserNormalizationWrapperReadonly* normalization = model.User().Normalization();
  if (normalization == nullptr) {
    throw base::InvalidOperationException("The player's model has no normalization part");
  }
  return *normalization;
}

}  // namespace

GameplayRefreshableViewModelSubscriber::GameplayRefreshableViewModelSubscriber(
    MarkAsDirtyHandler markAsDirty)
    : RefreshableViewModelSubscriber(std::move(markAsDirty)),
      _markAsDirtyOnNormalized([this](const core::GuardRef<IGameplayModelReadonly>&) {
        MarkAsDirty(core::RefreshableMask::EventOnNormalized);
      }),
      _modelService(core::PullRequired<core::IGuardService<IGameplayModelReadonly>>().Get()) {}

GameplayRefreshableViewModelSubscriber::~GameplayRefreshableViewModelSubscriber() {
  // The handler captures this, so a subscription left behind would call into a destroyed object.
  DisableOnNormalized();
}

void GameplayRefreshableViewModelSubscriber::EnableOnNormalized() {
  core::Guard<IGameplayModelReadonly> guard = _modelService->ReadOrUseCurrent();
  EnableOnNormalized(guard);
}

void GameplayRefreshableViewModelSubscriber::EnableOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  // Checked before the model is touched, so a repeated call neither adds a second handler nor
  // throws for a missing normalization part.
  if (_onUserNormalizedId != 0) return;
  auto& onNormalized = NormalizationOf(*guard.Model()).OnNormalized;
  _onUserNormalizedId = onNormalized.Subscribe(_markAsDirtyOnNormalized, {});
  _onUserNormalized = onNormalized.Core();
}

void GameplayRefreshableViewModelSubscriber::DisableOnNormalized() {
  if (_onUserNormalizedId == 0) return;
  // The event may have gone along with its model; then there is nothing to unsubscribe from and
  // only the local state is cleared.
  if (auto core = _onUserNormalized.lock()) core->Unsubscribe(_onUserNormalizedId);
  _onUserNormalized.reset();
  _onUserNormalizedId = 0;
}

void GameplayRefreshableViewModelSubscriber::Unsubscribe() {
  RefreshableViewModelSubscriber::Unsubscribe();
  DisableOnNormalized();
}

}  // namespace game
