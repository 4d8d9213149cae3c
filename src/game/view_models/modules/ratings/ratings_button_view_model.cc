/*
 * Sets the button's visibility from the server settings at each refresh, and decides at the tap
 * itself whether the ratings may be seen. The tap reads the hero's level and the static minimum
 * afresh, so a level gained since the last refresh counts.
 */
#include "game/view_models/modules/ratings/ratings_button_view_model.h"

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"

namespace game {

void RatingsButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                       core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const WizardWrapperReadonly* wizard = model.User().Wizard()) {
    subscriber.Enable(wizard->OnCheckpointChanged);
  }
}

void RatingsButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> /*guard*/) {
  const auto settings = _serverSettings->Get<RatingSettings>();
  Active.Set(settings && settings->Enabled);
}

void RatingsButtonViewModel::OnRatingsClick() {
  // Stays 0 without a user or a hero, which then passes only a minimum of 0 or less.
  int32_t level = 0;
  {
    // The guard lives in this block alone, so it is gone before the form opens or a notification
    // is queued.
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const IUserHeroWrapperReadonly* hero = model.HasUser() ? model.User().Hero() : nullptr;
    if (hero) level = hero->Level();
  }
  const auto data = _staticData->Data();
  // Without static ratings data the minimum is 0. With a minimum of 5, level 5 opens the form and
  // level 4 gets the notification.
  const int32_t minLevel = data && data->Ratings ? data->Ratings->MinLevelToSeeRatings : 0;
  if (level >= minLevel) {
    std::make_shared<RatingsFormNavigation>(static_cast<RatingsTab>(RatingsId.Value()))->Open();
    return;
  }
  _notifications->Enqueue(std::make_shared<TopGameNotification>(
      _localization->LocalizeFormat(RatingLockedKey, minLevel)));
}

}  // namespace game
