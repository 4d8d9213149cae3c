/*
 * Reads the hero's current parameters from the client's model, fills an admin command with them,
 * then runs it and hands back its outcome.
 */
#include "support/wound_hero.h"

#include <memory>

#include "game/models/gameplay/modules/hero/commands/set_parameters_admin_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game::test {

SignedInAssembly::Outcome WoundHero(SignedInAssembly& run) {
  auto wound = std::make_shared<SetParametersAdminCmd>();
  run.ReadPlayer([&](const SpUserWrapper& user) {
    // Only health is a fixed value; energy is read from the map, not the hero.
    wound->Health(1)
        .Hunger(user.Hero()->Hunger())
        .Thirst(user.Hero()->Thirst())
        .Energy(user.Map()->Energy())
        .Curse(user.Hero()->Curse());
  });
  return run.Run(wound);
}

}  // namespace game::test
