/*
 * Checks the chosen looks against the static data, writes them into the hero ahead of the server's
 * answer and keeps what is needed to take them back. Validate reads only the input and the static
 * data, PreEdit collects one undo per field into a shared state, and Undo plays that state back.
 */
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ChangeAppearanceIn, void);

namespace game {
namespace {

// One template serves the six looks, since Defined and ToString are picked by the value's own
// type; the gender comes from the entry and serves only the message.
template <class E>
void EnsureAppearanceDefined(const UserHeroAppearances::Entry& entry, E value) {
  if (!entry.Defined(value)) {
    throw core::LogicException("Cannot change appearance of '{0}' with '{1}'.",
                               ToString(entry.Gender), ToString(value));
  }
}

SpUserHeroWrapper& AppearanceHero(IGameplayModel& model) {
  SpUserHeroWrapper* hero = model.User().Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero module.");
  return *hero;
}

}  // namespace

ChangeAppearanceCmd::ChangeAppearanceCmd() { SetServerMethod("Hero.ChangeAppearance"); }

ChangeAppearanceCmd::InputTuple ChangeAppearanceCmd::Start(IGameplayModel& /*model*/) {
  return _input;
}

void ChangeAppearanceCmd::Validate(const IGameplayModelReadonly& /*model*/, const In& input) {
  // The service is an optional dependency, so a missing service, data not loaded and a missing
  // hero section all end in the same "not found" error. The local pointer also keeps the data
  // alive while the raw appearances pointer is in use.
  const std::shared_ptr<const StaticData> data = _staticData ? _staticData->Data() : nullptr;
  const UserHeroAppearances* appearances =
      data && data->UserHero ? data->UserHero->Appearances.get() : nullptr;
  if (!appearances) {
    throw core::LogicException("Appearances for '{0}' were not found.", ToString(input.Gender));
  }
  const UserHeroAppearances::Entry& entry = appearances->Of(input.Gender);
  EnsureAppearanceDefined(entry, input.Avatar);
  EnsureAppearanceDefined(entry, input.Skin);
  EnsureAppearanceDefined(entry, input.Haircut);
  EnsureAppearanceDefined(entry, input.HaircutColor);
  EnsureAppearanceDefined(entry, input.Tattoo);
  EnsureAppearanceDefined(entry, input.TattooColor);
}

void ChangeAppearanceCmd::PreEdit(IGameplayModel& model, const In& input) {
  const SpUserHeroWrapper& hero = AppearanceHero(model);
  // An undo left from an earlier run must go before the rollback takes hold of the member. The
  // rollback in turn stands before the first update: if the haircut's update throws, gender,
  // avatar and skin are taken back.
  _undo = nullptr;
  // The request is never sent: take back what was set.
  UndoOnFailure rollback(_undo, model);
  UndoState::SaveTo(hero.Update(&UserHeroData::Gender, input.Gender), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::Avatar, input.Avatar), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::Skin, input.Skin), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::Haircut, input.Haircut), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::HaircutColor, input.HaircutColor), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::Tattoo, input.Tattoo), _undo);
  UndoState::SaveTo(hero.Update(&UserHeroData::TattooColor, input.TattooColor), _undo);
}

void ChangeAppearanceCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The member is emptied before the undo runs, so a second call finds nothing to take back.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
