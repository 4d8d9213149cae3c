/*
 * Fills one reusable list row from a loader's record, joined with what the model knows about the
 * player. The record gives the place, points, prize and marks, while name, level, avatar and
 * alliance come from the cached user note or, for the signed-in player, from the hero and the
 * loaded alliance. Set overwrites the previous player's values, so missing data is written as
 * empty text or 0. A null record goes to Clear instead.
 */
#include "game/view_models/modules/ratings/rating_item_view_model.h"

#include <limits>
#include <string>
#include <utility>

#include "base/format.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/common/tooltips.h"
#include "game/view_models/modules/ratings/rating_filter_type.h"

namespace game {
namespace {

// Indexed by place minus one; {0} takes the activity's name when the title is built.
constexpr const char* kPlaceTitleKeys[] = {
    "l10n:ratings-form/title/1-place?type={0}#label",
    "l10n:ratings-form/title/2-place?type={0}#label",
    "l10n:ratings-form/title/3-place?type={0}#label",
};

// A plain cast would turn 3,000,000,000 into -1,294,967,296; here it becomes 2,147,483,647.
int32_t ClampToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

void RatingItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                              const SettableData* record) {
  if (!record) {
    Clear();
    return;
  }
  // The action belonged to the record shown before, so the owner has to call IfVisibilityChanged
  // again after each Set.
  _onVisibilityChanged = nullptr;
  _prizeType = record->Prize;
  UserId = record->UserId;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto note = model.UserNotes().Get(UserId);
  const bool isPlayer = model.HasUser() && model.User().Id() == UserId;
  const IUserHeroWrapperReadonly* hero = isPlayer ? model.User().Hero() : nullptr;

  // A player without a rating entry arrives with the largest int32 as Number, so the text says
  // they are beyond place 1000 instead of printing 2147483647.
  if (record->Number <= MaxRatingNumber) {
    NumberString.Set(std::to_string(record->Number));
  } else {
    NumberString.Set(_localization->LocalizeFormat(NotInRatingPlaceKey, MaxRatingNumber));
  }

  std::string titleKey = record->IsNewbie ? JuniorTitleKey : "";
  // A place title wins over the junior one. Juniors carry Number 0 and keep theirs; place 4 of a
  // top list is left with no title.
  if (record->Number >= 1 && record->Number <= 3) titleKey = kPlaceTitleKeys[record->Number - 1];
  if (titleKey.empty()) {
    Title.Set(std::string());
  } else {
    Title.SetLocalizedValue(
        base::Format(base::RuntimeFormat(titleKey),
                     EnumLowerCase(static_cast<RatingFilterType>(record->RatingType))));
  }
  Number.Set(record->Number);

  if (note) {
    Name.Set(note->Name);
  } else {
    Name.Set(hero ? hero->Name() : std::string());
  }
  // Name and level prefer the note and fall back to the hero, whereas the avatar below prefers the
  // hero. With neither, the level is 0.
  const int32_t level = note ? note->Level : hero ? hero->Level() : 0;
  Level.SetLocalizedValue(LevelKey, level);

  // Points far above the 32-bit range show as its largest value, never negative.
  PointsCount.Set(ClampToInt32(record->PointCount));
  IconIndex->Set(static_cast<int32_t>(record->Prize));
  if (hero) {
    AvatarId.Set(static_cast<int32_t>(hero->Avatar()));
  } else {
    AvatarId.Set(note ? static_cast<int32_t>(note->AvatarTypeId) : 0);
  }
  Count.Set(record->PrizeCount);
  IsNewbie.Set(record->IsNewbie);
  IsNewRecord.Set(record->IsNewRecord);
  IsCurrentUser.Set(isPlayer);
  RatingType.Set(static_cast<int32_t>(record->RatingType));

  const auto alliance =
      note && note->AllianceId ? model.AllianceNotes().Get(*note->AllianceId) : nullptr;
  const ISpAllianceWrapperReadonly* loaded = model.Alliance();
  // The loaded alliance stands in only for the signed-in player, and only when their note is
  // absent or names no alliance. A note naming an alliance that is not cached leaves the short
  // name empty.
  if (alliance) {
    if (alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
    AllianceShortName.Set(alliance->ShortName);
  } else if ((!note || !note->AllianceId) && isPlayer && loaded) {
    UserAllianceLogo->Set(loaded->Appearance().Logo());
    AllianceShortName.Set(loaded->Appearance().ShortName());
  } else {
    AllianceShortName.Set(std::string());
  }

  // A single first place is no streak, so the text starts at 2.
  if (record->TakePlaceCount <= 1) {
    TimesInRow.Set(std::string());
  } else {
    TimesInRow.SetLocalizedValue(TakePlaceInRowKey, record->TakePlaceCount);
  }
  Tooltip.Set(Tooltips::RatingsCrystalData(*_localization));
}

// UserId and the prize type are reset along with the shown properties, because the owner reads
// them directly from the row.
void RatingItemViewModel::Clear() {
  Number.Set(0);
  Name.Set(std::nullopt);
  Level.Set("0");
  Title.Set(std::nullopt);
  PointsCount.Set(0);
  IconIndex->Set(static_cast<int32_t>(InventoryItemTypeId::Empty));
  AvatarId.Set(0);
  Count.Set(0);
  IsNewbie.Set(false);
  IsNewRecord.Set(false);
  TimesInRow.Set(std::nullopt);
  RatingType.Set(0);
  IsCurrentUser.Set(false);
  AllianceShortName.Set(std::string());
  UserId = 0;
  _prizeType = InventoryItemTypeId::Empty;
  _onVisibilityChanged = nullptr;
}

void RatingItemViewModel::OnVisibilityChanged(bool oldValue, bool newValue) {
  if (oldValue == newValue || !_onVisibilityChanged) return;
  // The action may replace itself.
  auto action = _onVisibilityChanged;
  action(*this);
}

}  // namespace game
