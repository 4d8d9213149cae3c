/*
 * Renames the hero ahead of the server's answer: a blank name is refused first, then the old name
 * is kept while the new one is shown, and a rejection brings the old one back.
 */
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ChangeNameIn, void);

namespace game {
namespace {

// Only white space: the space and the controls tab to carriage return.
bool IsBlankName(const std::string& name) {
  // An empty name passes all_of and so counts as blank. Bytes of multi-byte UTF-8 characters lie
  // above the tested range and count as visible.
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == ' ' || (u >= '\t' && u <= '\r');
  });
}

SpUserHeroWrapper& NamedHero(IGameplayModel& model) {
  SpUserHeroWrapper* hero = model.User().Hero();
  if (!hero) throw base::InvalidOperationException("The player's model has no hero module.");
  return *hero;
}

}  // namespace

ChangeNameCmd::ChangeNameCmd(std::string name) : _name(std::move(name)) {
  SetServerMethod("Hero.ChangeName");
}

ChangeNameCmd::InputTuple ChangeNameCmd::Start(IGameplayModel& /*model*/) {
  In input;
  input.Name = _name;
  return input;
}

void ChangeNameCmd::Validate(const IGameplayModelReadonly& /*model*/, const In& input) {
  if (IsBlankName(input.Name)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Hero_InvalidName),
                               "Name cannot be empty.");
  }
}

void ChangeNameCmd::PreEdit(IGameplayModel& model, const In& input) {
  const SpUserHeroWrapper& hero = NamedHero(model);
  // Has to be read before SetName, which replaces the value Undo needs.
  _oldName = hero.Name();
  hero.SetName(input.Name);
}

void ChangeNameCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Without a remembered name there was no edit to take back; the exchange below also makes a
  // second Undo do nothing.
  if (!_oldName) return;
  NamedHero(model).SetName(*std::exchange(_oldName, std::nullopt));
}

}  // namespace game
