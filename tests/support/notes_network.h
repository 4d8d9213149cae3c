#pragma once

// The notes query's ("Notes.GetNotes") network command as the game family sends it, for the tests
// whose RecordingNetworkCmdFactory answers it with a FakeNetworkCmd.

#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/protocol/cmd_family.h"
#include "support/fake_network_cmd.h"

namespace game::test {

using NotesInput = FamilyCmdInput<GameCmdFamily, GetNotesIn>;
using NotesOutput = FamilyCmdOutput<GameCmdFamily, GetNotesOut>;
using NotesNetwork = core::test::FakeNetworkCmd<NotesInput, NotesOutput>;

}  // namespace game::test
