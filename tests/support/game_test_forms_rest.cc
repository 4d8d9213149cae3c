// The forms of the "Scene.UseBed" exchange (bed_records.h) in the game and bundle families
// (game_test_forms.h).
#include "support/game_test_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, test_support::BedDto, game::test::OptionalRestDto);
GAME_NETWORK_CMD_FORM(GameCmdFamily, void, game::test::OptionalRestDto);
GAME_NETWORK_CMD_FORM(BundleCmdFamily, test_support::BedDto, game::test::OptionalRestDto);
