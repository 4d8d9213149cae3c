/*
 * Copies the hero's name, level, portrait and alliance into the view's properties each time the
 * hero changes, and passes the user's id to the rating places. The first refresh with a user after
 * an enable also sends the ratings query; disabling rearms it.
 */
#include "game/view_models/modules/settings_form/hero_info_view_model.h"

#include <string>

#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void HeroInfoViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  // Without a hero there is nothing to follow, so the hero's change event stays unsubscribed.
  if (const auto* hero = model.User().Hero()) subscriber.Enable(hero->OnChanged());
}

void HeroInfoViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  if (hero) HeroName.Set(hero->Name());

  const ISpUserAllianceWrapperReadonly* own = user.Alliance();
  const auto allianceId = own ? own->Id() : std::nullopt;
  // The user's alliance wrapper supplies only the id; the texts and logo come from the note stored
  // under it. No alliance and no note for the id both end in the else branch.
  const auto alliance = allianceId ? model.AllianceNotes().Get(*allianceId) : nullptr;
  if (alliance) {
    if (alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
    AllianceAbbr.Set(alliance->ShortName);
    AllianceName.Set(alliance->Name);
  } else {
    AllianceAbbr.Set(std::string());
  }

  if (hero) {
    Level.SetLocalizedValue(LevelKey, hero->Level());
    AvatarIconIndex.Set(static_cast<int32_t>(hero->Avatar()));
  }
  // Refresh runs on each hero change, so the flag keeps a rename or level-up from sending the
  // query again. It is set after Execute: if that throws, the next refresh tries again.
  if (!_isInited) {
    std::make_shared<GetUserRatingsCmd>(user.Id())->Execute();
    _isInited = true;
  }
  RatingsPlaces->Set(user.Id());
}

void HeroInfoViewModel::OnDisabled() {
  GameplayRefreshableViewModel::OnDisabled();
  _isInited = false;
}

}  // namespace game
