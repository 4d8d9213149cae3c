// The transport commands: mounting puts the player's object into a timed state, applied at once
// and undone on a rejection (dismounting: transport_dismount_cmd_test.cc; charging:
// transport_charge_cmds_test.cc).

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/transports/transport_cmds_fixture.h"

namespace game {
namespace {

using test::TransportCmdsTest;

// Mounting changes two things at once, the object's state and sneaking, but a rejection undoes
// only the state. Sneaking stays off afterwards.
TEST_F(TransportCmdsTest, MountingPutsThePlayerIntoTheMountStateAndStopsSneakingForGood) {
  Inside(11);
  auto& network = Capture<MountTransportIn, TransportStateOut>();
  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Mount");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"x":1})");
  // This reference is used only before the rejection. Later checks go through playerObject again,
  // since the rollback may put another state object in its place.
  const StateObjectInfo& state = *playerObject->StateInfo;
  ASSERT_TRUE(state.CurrentState->MountState);
  // The mount state is followed by an idle one, so the object returns to rest without another
  // command.
  ASSERT_TRUE(state.NextState && state.NextState->State->NothingState);
  EXPECT_FALSE(user->Hero()->IsSneaking());
  EXPECT_FALSE(user->Transports()->IsMounted());  // only when the state ends

  Reject(*network);
  EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
  EXPECT_EQ(playerObject->StateInfo->NextState, nullptr);
  EXPECT_FALSE(user->Hero()->IsSneaking());
}

// The pointers are compared, not the contents: the object that came in the reply becomes the
// player's state and replaces the one the command had predicted.
TEST_F(TransportCmdsTest, TheServersStateIsTakenAndAReplyWithoutItChangesNothing) {
  Inside(11);
  auto& network = Capture<MountTransportIn, TransportStateOut>();
  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  TransportStateOut out;
  out.StateInfo = std::make_shared<StateObjectInfo>();
  network->Ok(Answer(out));
  network->Finished();
  EXPECT_EQ(playerObject->StateInfo, out.StateInfo);

  // The second mount lays its own predicted state over the server's. The empty reply must bring
  // back the server's earlier object, not a fresh idle state.
  std::make_shared<MountTransportCmd>(1, nullptr)->Execute();
  network->Ok(Answer(TransportStateOut()));
  network->Finished();
  EXPECT_EQ(playerObject->StateInfo, out.StateInfo);  // the mount state undone
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired()) << "the next poll brings the whole state";
}

// Each case breaks one condition and keeps the others valid, so the message shows which check
// refused. Inside moves horse 1 along to the chosen scene, so the two scene cases do not fail on
// the horse's location.
TEST_F(TransportCmdsTest, MountingIsRefusedBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    int32_t sceneId;
    int32_t transportId;
    // A plain function pointer is enough because the lambda captures nothing. Null means that the
    // record is used as Inside leaves it.
    void (*prepare)(UserGameData&);
    const char* failure;
  };
  // Scene 10 belongs to group 1, whose entrance is 9, while 11 has no group and allows mounting.
  // That is why the last three cases use 11: they get past the scene check and fail on the
  // transport itself.
  const Case cases[] = {
      {"in the sector", 1, 1, nullptr,
       "0 Transport cannot be mounted on current scene: [ Transport: Horse, Scene: 700 ]."},
      {"inside a group but not at its entrance", 10, 1, nullptr,
       "0 Transport cannot be mounted on current scene: [ Transport: Horse, Scene: 800 ]."},
      {"an unknown transport", 11, 5, nullptr, "0 Transport with id '5' was not found."},
      {"a transport elsewhere", 11, 2, nullptr,
       "3 Invalid transport state: must be located at (7:User, 11)."},
      {"already mounted", 11, 1, [](UserGameData& d) { d.TransportData->MountedTransportId = 2; },
       "0 Invalid transport state: must be dismounted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first round has no user yet. Later rounds dispose of the previous one before Inside
    // replaces it, and the fixture's destructor handles the last.
    if (user) user->Dispose();
    Inside(c.sceneId);
    // The edit comes after the user was built and still counts, because the user works on this
    // same shared record.
    if (c.prepare) c.prepare(*data);
    auto& network = Capture<MountTransportIn, TransportStateOut>();
    std::make_shared<MountTransportCmd>(c.transportId, nullptr)->Execute();
    // No captured command and a command without input both mean that nothing was sent.
    EXPECT_FALSE(network && network->input);
    EXPECT_EQ(Failure(), c.failure);
    EXPECT_TRUE(playerObject->StateInfo->CurrentState->NothingState);
  }
}

}  // namespace
}  // namespace game
