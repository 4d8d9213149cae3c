#pragma once

// The network command forms of the game, user and alliance families that the tests' own logic
// commands use, compiled once in test support (game_test_forms_<family>.cc) and taken from there
// by every test that includes this header. A test with a form of its own that no other test shares
// compiles it itself, beside its commands (network_cmd_forms.h).

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/network/network_cmd_forms.h"
#include "support/bed_records.h"

namespace game::test {
using OptionalRestDto = std::optional<test_support::RestDto>;
}  // namespace game::test

extern GAME_NETWORK_CMD_FORM(GameCmdFamily, int32_t, void);
extern GAME_NETWORK_CMD_FORM(GameCmdFamily, void, int32_t);
extern GAME_NETWORK_CMD_FORM(GameCmdFamily, int32_t, int32_t);
extern GAME_NETWORK_CMD_FORM(GameCmdFamily, test_support::BedDto, game::test::OptionalRestDto);
extern GAME_NETWORK_CMD_FORM(GameCmdFamily, void, game::test::OptionalRestDto);
extern GAME_NETWORK_CMD_FORM(BundleCmdFamily, test_support::BedDto, game::test::OptionalRestDto);

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, int32_t, void);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, void, int32_t);
extern GAME_NETWORK_CMD_FORM(UserCmdFamily, int32_t, std::string);

extern GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, void);
extern GAME_NETWORK_CMD_FORM(AllianceCmdFamily, void, int32_t);
extern GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, int32_t);
extern GAME_NETWORK_CMD_FORM(AllianceCmdFamily, int32_t, std::string);
