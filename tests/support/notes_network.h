#pragma once

// The notes queries' ("Notes.GetNotes", "GetUserNotes", "GetAllianceNotes") network commands as
// the game family sends them, for the tests whose RecordingNetworkCmdFactory answers them with a
// FakeNetworkCmd.

#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/protocol/cmd_family.h"
#include "support/fake_network_cmd.h"

namespace game::test {

using NotesInput = FamilyCmdInput<GameCmdFamily, GetNotesIn>;
using NotesOutput = FamilyCmdOutput<GameCmdFamily, GetNotesOut>;
using NotesNetwork = core::test::FakeNetworkCmd<NotesInput, NotesOutput>;

using UserNotesInput = FamilyCmdInput<GameCmdFamily, GetUserNotesIn>;
using UserNotesOutput = FamilyCmdOutput<GameCmdFamily, GetUserNotesOut>;
using UserNotesNetwork = core::test::FakeNetworkCmd<UserNotesInput, UserNotesOutput>;

using AllianceNotesInput = FamilyCmdInput<GameCmdFamily, GetAllianceNotesIn>;
using AllianceNotesOutput = FamilyCmdOutput<GameCmdFamily, GetAllianceNotesOut>;
using AllianceNotesNetwork = core::test::FakeNetworkCmd<AllianceNotesInput, AllianceNotesOutput>;

}  // namespace game::test
