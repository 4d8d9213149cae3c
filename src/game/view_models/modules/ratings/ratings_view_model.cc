/*
 * Shows the rows of the filter's chosen activity and offers a jump to the player's own row.
 * Enabling or a filter change starts a load, whose completion marks the list dirty; Refresh then
 * reads the rows through the same loader. Loading and reading thus meet in the model and the
 * filter's current choice.
 */
#include "game/view_models/modules/ratings/ratings_view_model.h"

#include <limits>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

RatingsViewModel::RatingsViewModel(RatingPeriod period)
    : Filter(std::make_shared<RatingsFilterViewModel>(period)) {
  // Raw: the filter lives no longer than this list.
  Filter->SetSelectionChangedCallback([this](RatingFilterType) { OnFilterSelectionChanged(); });
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  // Read once, at construction; 0 stands for no user.
  _userId = model.HasUser() ? model.User().Id() : 0;
}

void RatingsViewModel::OnEnabled() { Load(); }

void RatingsViewModel::Load() {
  Filter->Loader().Load(_userId, [weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->MarkAsDirty();
  });
}

void RatingsViewModel::OnFilterSelectionChanged() {
  OnFilterChanged.Push();
  // Marked before the load so that rows the model already holds for the new choice can show
  // without waiting for it.
  MarkAsDirty();
  Load();
}

void RatingsViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* storage = model.User().BankStorage()) subscriber.Enable(storage->OnChanged);
}

std::vector<RatingItemSettableData> RatingsViewModel::ItemsOf(
    core::GuardRef<IGameplayModelReadonly> guard, int32_t count) {
  return Filter->Loader().GetRatingsItems(guard, *_static, _time->UtcNow(), count);
}

std::vector<RatingItemSettableData> RatingsViewModel::GetRatingItems(
    core::GuardRef<IGameplayModelReadonly> guard) {
  // The largest count means no limit.
  return ItemsOf(guard, std::numeric_limits<int32_t>::max());
}

void RatingsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const std::vector<RatingItemSettableData> records = GetRatingItems(guard);
  core::CollectionSetterExtensions::Set(Items, guard, records);
  IsEmpty.Set(Items.Count() == 0);
  RatingItemViewModel* own = PlayerRow();
  if (own) {
    // Set at each refresh, after the rows, since the player's row may be another one or gone.
    own->IfVisibilityChanged([weak = WeakFrom(this)](RatingItemViewModel& row) {
      if (auto self = weak.lock()) self->UpdateShowMe(&row);
    });
  }
  UpdateShowMe(own);
}

RatingItemViewModel* RatingsViewModel::PlayerRow() const {
  for (const auto& row : Items) {
    // The first match wins, as a juniors' list can hold one user under several activities. The raw
    // pointer is good only while Items keeps the row.
    if (row->UserId == _userId) return row.get();
  }
  return nullptr;
}

void RatingsViewModel::UpdateShowMe(const RatingItemViewModel* row) {
  // True only while the player's row exists but is out of view; a null row hides the button.
  CanShowMe.Set(row && Items.Count() > 0 && row->IsCurrentUser.Value() && !row->IsVisible.Value());
}

void RatingsViewModel::ShowMeClick() {
  // Looks the row up again, so a click after the row has gone does nothing.
  if (RatingItemViewModel* own = PlayerRow()) own->ShowItAsFirst();
}

}  // namespace game
