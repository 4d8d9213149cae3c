/*
 * Runs AuthHandlers against a WorldStore, sending request envelopes as JSON text and reading the
 * replies back. A reply brings a chain of actions beside its value or failure; Apply plays the
 * chain onto a DeviceAuthState, and the next call sends that state back, so a test can follow one
 * device through several sign-ins. The order counts: a device is recognised only once the actions
 * of its earlier reply have been applied to its state. The tests look at the accounts through
 * Snapshot and use Change to bring about what the calls themselves don't, such as a new address or
 * a move to another cluster.
 */
#include "apps/local_server/auth_handlers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/world_store.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "json/json_main.h"

namespace local_server {
namespace {

using game::AuthRequestDto;
using game::AuthResponseDto;
using game::DeviceAuthActionType;
using game::DeviceAuthState;

using AuthenticateReply = AuthResponseDto<game::AuthenticateCmdOut>;

// Applies the chain's state actions as the client's chain does (the others change no state).
void Apply(const AuthenticateReply& reply, DeviceAuthState& state) {
  // The actions are applied in the order of the reply, and for each one only the parameters
  // belonging to its type are dereferenced.
  for (const auto& action : reply.Actions) {
    switch (action.Type) {
      case DeviceAuthActionType::ReplaceClusterBlock:
        // Replaces the whole block, users and connection data together, unlike the next case,
        // which leaves the block's users alone.
        state.ClusterIdToBlock.Set(action.ReplaceClusterBlockParams->ClusterId,
                                   *action.ReplaceClusterBlockParams->ClusterBlock);
        break;
      case DeviceAuthActionType::ReplaceClusterConnectionData: {
        const int32_t id = action.ReplaceConnectionDataParams->Cluster->Id;
        // A cluster the device doesn't know yet gets an empty block first, so the reference below
        // has an entry to fill.
        if (!state.ClusterIdToBlock.ContainsKey(id)) state.ClusterIdToBlock.Set(id, {});
        auto& block = state.ClusterIdToBlock[id];
        block.Cluster = action.ReplaceConnectionDataParams->Cluster;
        block.ClusterHash = action.ReplaceConnectionDataParams->ClusterHash;
        break;
      }
      case DeviceAuthActionType::SetCurrentCluster:
        state.CurrentClusterId = action.SetClusterParams->ClusterId;
        break;
      case DeviceAuthActionType::ReplaceStateTransparendData:
        state.TransparentData = action.ReplaceStateTransparendDataParams->TransparentData;
        break;
      // SaveState, which the binding calls send, ends up here and leaves the state as it is.
      default:
        break;
    }
  }
}

// Reduces a chain to its action types in order, so one comparison checks which actions came, how
// many and in what sequence.
std::vector<DeviceAuthActionType> TypesOf(const AuthenticateReply& reply) {
  std::vector<DeviceAuthActionType> types;
  for (const auto& action : reply.Actions) types.push_back(action.Type);
  return types;
}

class AuthHandlersTest : public ::testing::Test {
 protected:
  // Sends the same client version with each call. The test of a call without a version goes to the
  // handlers directly instead.
  std::string Call(std::string_view method, std::string body) {
    return handlers.Handle({std::string(method), "1023", std::move(body)});
  }

  // Builds the envelope without a value first, then moves it into the typed envelope together with
  // the value. The device state is copied in, so the caller's stays unchanged until a reply is
  // applied to it.
  template <class T>
  std::string Body(const DeviceAuthState& state, T value) {
    AuthRequestDto<> envelope;
    envelope.AppId = core::AppId::Unknown;
    envelope.ClientVersion = "1023";
    envelope.DeviceAuthState = state;
    return json::ToJsonStr(AuthRequestDto<T>(std::move(envelope), std::move(value)));
  }

  // Makes the full trip through JSON text both ways. Without a login, the device's state is all
  // that can identify the player. The state is only read here: a test that wants the device to
  // change has to pass the reply to Apply.
  AuthenticateReply Authenticate(const DeviceAuthState& state,
                                 std::optional<game::ExplicitLoginData> login = std::nullopt) {
    game::AuthenticateCmdIn in;
    in.ExplicitLoginData = std::move(login);
    in.ClientData = game::ClientData{};
    const std::string text = Call("AuthenticateIncludeBundlesManifest", Body(state, in));
    auto reply = json::FromJsonStr<AuthenticateReply>(text);
    EXPECT_TRUE(reply.has_value()) << text;
    // An unreadable reply has already failed the expectation above; the empty one returned in its
    // place lets the caller go on without dereferencing a missing optional.
    return reply ? *reply : AuthenticateReply{};
  }

  // Must stay above the handlers, which are built from it, as members are initialised in the order
  // of their declaration. gtest makes a new fixture for each test, so each starts from a new
  // world, which has no accounts.
  WorldStore world{NewWorld()};
  AuthHandlers handlers{world};
};

TEST_F(AuthHandlersTest, AnEmptyDeviceBecomesAGuestThroughTheChainAndThenIsKnown) {
  DeviceAuthState state;
  const AuthenticateReply first = Authenticate(state);
  using T = DeviceAuthActionType;
  // A device without any state needs the full chain: the block with its user, the connection data,
  // the current cluster and the transparent data.
  EXPECT_EQ(TypesOf(first), (std::vector{T::ReplaceClusterBlock, T::ReplaceClusterConnectionData,
                                         T::SetCurrentCluster, T::ReplaceStateTransparendData}));
  ASSERT_TRUE(first.Value.Success);
  const World now = world.Snapshot();
  // Has to stop the test if no account was made, since the next line takes the first one.
  ASSERT_EQ(now.Accounts.size(), 1u);
  const Account& guest = now.Accounts[0];
  EXPECT_TRUE(guest.Guest);
  EXPECT_EQ(guest.AuthKey.size(), 32u);
  // The social id is derived from the account id: account 7 would give "um7".
  EXPECT_EQ(first.Value.Success->SocialData->SocialId, "um" + std::to_string(guest.Id));
  EXPECT_EQ(first.Value.Success->GameAuthKey, guest.GameAuthKey);
  EXPECT_EQ(first.Value.Success->GameAuthSeed, guest.GameAuthSeed);
  EXPECT_NE(guest.GameAuthKey, guest.GameAuthSeed);

  Apply(first, state);
  const auto* user = state.ClusterIdToBlock[1].GetUserByPriority();
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->IsGuest());
  EXPECT_EQ(state.ClusterIdToBlock[1].Cluster->Id, 1);

  // The device now sends back what the first chain gave it. It gets an empty chain and the same
  // social id, and the account count stays at one, so no second guest was made.
  const AuthenticateReply second = Authenticate(state);
  EXPECT_TRUE(second.Actions.empty());
  ASSERT_TRUE(second.Value.Success);
  EXPECT_EQ(second.Value.Success->SocialData->SocialId, first.Value.Success->SocialData->SocialId);
  EXPECT_EQ(world.Snapshot().Accounts.size(), 1u);
}

TEST_F(AuthHandlersTest, AKnownDeviceWithOlderConnectionDataGetsTheWorldsAlone) {
  DeviceAuthState state;
  // Authenticate finishes and returns its own reply before Apply begins to change the state, so
  // passing the same state to both is fine.
  Apply(Authenticate(state), state);
  // The world's cluster gets a new address and a new hash, while the device still holds the
  // earlier pair.
  world.Change([](World& w) {
    w.Cluster.SegmentAddresses = {"127.0.0.1:4321"};
    w.ClusterHash = "c4321";
  });
  const AuthenticateReply moved = Authenticate(state);
  // Only the connection data is sent. A whole block would replace the device's user as well, which
  // the check after Apply would notice if the guest were lost.
  ASSERT_EQ(TypesOf(moved), (std::vector{DeviceAuthActionType::ReplaceClusterConnectionData}));
  ASSERT_TRUE(moved.Value.Success);
  Apply(moved, state);
  EXPECT_EQ(state.ClusterIdToBlock[1].Cluster->SegmentAddresses,
            (std::vector<std::string>{"127.0.0.1:4321"}));
  EXPECT_TRUE(state.ClusterIdToBlock[1].GetUserByPriority()->IsGuest());  // the user stays

  // With the new pair applied the device agrees with the world again, so nothing is left to send.
  EXPECT_TRUE(Authenticate(state).Actions.empty());
}

TEST_F(AuthHandlersTest, AWrongKeyOrAnUnknownAccountIsRefused) {
  DeviceAuthState state;
  Apply(Authenticate(state), state);
  // Delta 0 keeps the account's id and replaces its key; delta 1 keeps the key but names the next
  // id, which no account has, as the world holds a single one.
  for (int64_t idDelta : {0, 1}) {
    // Each round alters a copy of the state, so the second doesn't inherit the first one's wrong
    // key.
    DeviceAuthState forged = state;
    auto& credentials = *forged.ClusterIdToBlock[1].Guest->Credentials;
    credentials.Id += idDelta;
    if (idDelta == 0) credentials.AuthKey = std::string(32, '0');
    const AuthenticateReply reply = Authenticate(forged);
    ASSERT_TRUE(reply.Fail) << idDelta;
    EXPECT_EQ(reply.Fail->Code, -200);
    EXPECT_FALSE(reply.Value.Success);
  }
  // An unknown account is refused, not replaced: only the guest from the first sign-in remains.
  EXPECT_EQ(world.Snapshot().Accounts.size(), 1u);
}

TEST_F(AuthHandlersTest, TheSignInEchoesTheKeptProfileUnderTheAccountsOwnId) {
  DeviceAuthState state;
  Apply(Authenticate(state), state);
  ASSERT_TRUE(Authenticate(state).Value.Success->SocialData);
  // Until a profile is kept with the account, the reply carries social data without a name.
  EXPECT_FALSE(Authenticate(state).Value.Success->SocialData->FullName);
  world.Change([](World& w) {
    game::UserSocialData kept;
    kept.SocialId = "um999";  // another id than the account's is never echoed
    kept.FullName = "Ann Lee";
    kept.FacebookId = "1001";
    w.Accounts.front().SocialData = kept;
  });
  // Plain auto copies the data out of the reply, which is a temporary gone at the end of this
  // statement; a reference into it would dangle.
  const auto social = Authenticate(state).Value.Success->SocialData;
  ASSERT_TRUE(social);
  EXPECT_EQ(social->FullName, "Ann Lee");
  EXPECT_EQ(social->FacebookId, "1001");
  // The id comes from the account, so the stored "um999" doesn't show, while the name and the
  // Facebook id pass through unchanged.
  EXPECT_EQ(social->SocialId, world.Snapshot().Accounts.front().SocialId());
}

TEST_F(AuthHandlersTest, AnExplicitLoginMakesItsAccountCurrent) {
  world.Change([](World& w) {
    // The reference is used only inside the callback, while the new guest is turned into an
    // account with an email and a password digest.
    Account& account = w.AddGuest();
    account.Guest = false;
    account.Email = "player@example.com";
    account.PasswordDigest = "digest";
  });
  game::ExplicitLoginData login;
  // The second value equals the account's PasswordDigest. Later the same email is sent with
  // another value and is refused.
  login.GlobalCredentials = game::GlobalAuthCredentials{"player@example.com", "digest"};
  DeviceAuthState state;
  const AuthenticateReply reply = Authenticate(state, login);
  using T = DeviceAuthActionType;
  // The chain is shorter than a new guest's: just the block holding the account's user and the
  // choice of its cluster.
  EXPECT_EQ(TypesOf(reply), (std::vector{T::ReplaceClusterBlock, T::SetCurrentCluster}));
  Apply(reply, state);
  const auto& block = state.ClusterIdToBlock[1];
  ASSERT_TRUE(block.NonGuest);
  EXPECT_EQ(block.NonGuest->GlobalCredentials->Email, "player@example.com");
  EXPECT_FALSE(block.NonGuest->GlobalCredentials->Password);  // never handed back
  // The block now on the device is enough to sign in without an explicit login, although it holds
  // no password.
  EXPECT_TRUE(Authenticate(state).Value.Success);

  login.GlobalCredentials->Password = "other";
  const AuthenticateReply refused = Authenticate(DeviceAuthState{}, login);
  ASSERT_TRUE(refused.Fail);
  // A refused explicit login has its own code; wrong credentials in the device's state give -200.
  EXPECT_EQ(refused.Fail->Code, -201);
}

TEST_F(AuthHandlersTest, AnAccountMovedToAnotherClusterMovesItsKnownDevice) {
  DeviceAuthState state;
  Apply(Authenticate(state), state);
  // Adds a second cluster and points the account to it, while the device's state still names
  // cluster 1.
  world.Change([](World& w) {
    game::GameCluster cluster;
    cluster.Id = 2;
    cluster.SegmentAddresses = {"127.0.0.1:2"};
    w.OtherClusters.push_back(cluster);
    w.Accounts[0].ClusterId = 2;
  });
  const AuthenticateReply moved = Authenticate(state);
  using T = DeviceAuthActionType;
  // The device has no block for cluster 2, so it gets a whole one and is then switched to it.
  EXPECT_EQ(TypesOf(moved), (std::vector{T::ReplaceClusterBlock, T::SetCurrentCluster}));
  EXPECT_TRUE(moved.Value.Success);
  Apply(moved, state);
  EXPECT_EQ(state.CurrentClusterId, 2);
  EXPECT_EQ(state.ClusterIdToBlock[2].Cluster->SegmentAddresses[0], "127.0.0.1:2");
  // The test sets no hash for the added cluster; the block still has to arrive with one, here "c2"
  // for id 2.
  EXPECT_EQ(state.ClusterIdToBlock[2].ClusterHash, "c2");
  EXPECT_TRUE(state.ClusterIdToBlock[2].Guest);
  EXPECT_TRUE(Authenticate(state).Actions.empty());  // there now
}

TEST_F(AuthHandlersTest, TheEnvelopesFacebookUserIsBoundThroughTheChainOrNamesItsAccount) {
  using Reply = AuthResponseDto<game::ConnectFacebookCmdOut>;
  // Returns the raw text, so a failure can be compared word for word while other replies are
  // parsed by the caller. Reconnect data is sent only when a known account id is given.
  auto connect = [&](const DeviceAuthState& device, std::optional<game::FacebookCredentials> user,
                     std::optional<int64_t> known = std::nullopt) {
    AuthRequestDto<> envelope;
    envelope.ClientVersion = "1023";
    envelope.DeviceAuthState = device;
    envelope.CurrentLoggedFbUser = std::move(user);
    game::ConnectFacebookCmdIn in;
    if (known) in.ReconnectData = game::FbAccountReconnectDto{*known};
    // Methods are found by their text and an unknown one gets a fault, so this spelling has to
    // stay.
    return Call("ConnnectToFacebookEx", json::ToJsonStr(AuthRequestDto<game::ConnectFacebookCmdIn>(
                                            std::move(envelope), in)));
  };
  DeviceAuthState state;
  Apply(Authenticate(state), state);
  // Without a Facebook user in the envelope the call ends as a failure with an empty chain.
  EXPECT_EQ(connect(state, std::nullopt),
            R"({"a":[],"f":{"c":-254,"m":"Facebook credentials are not set"}})");

  const auto bound =
      json::FromJsonStr<Reply>(connect(state, game::FacebookCredentials{"1001", "t"}));
  ASSERT_TRUE(bound);
  ASSERT_EQ(bound->Actions.size(), 2u);
  EXPECT_EQ(bound->Actions[1].Type, DeviceAuthActionType::SaveState);
  EXPECT_FALSE(bound->Value.Error);
  // The user arrives in the block's NonGuest place: binding turns the device's guest into a full
  // account.
  const auto& user = bound->Actions[0].ReplaceClusterBlockParams->ClusterBlock->NonGuest;
  ASSERT_TRUE(user && user->FacebookCredentials);
  EXPECT_EQ(user->FacebookCredentials->UserId, "1001");
  EXPECT_FALSE(user->FacebookCredentials->AccessToken);  // never handed back

  // A second device gets a guest account of its own, so the world now holds two accounts.
  DeviceAuthState other;
  Apply(Authenticate(other), other);
  const auto taken =
      json::FromJsonStr<Reply>(connect(other, game::FacebookCredentials{"1001", "u"}));
  // A Facebook user who is already bound is reported as an error inside the value, with the
  // holder's id, and not as a failed reply. The different token plays no part: the binding goes by
  // the user id "1001".
  ASSERT_TRUE(taken && taken->Value.Error);
  EXPECT_TRUE(taken->Actions.empty());
  // The first device signed in first, so the first account is the one holding the binding.
  const int64_t holder = world.Snapshot().Accounts[0].Id;
  EXPECT_EQ(taken->Value.Error->UserId, holder);
  EXPECT_EQ(taken->Value.Error->Code, -251);

  // A reconnect naming another account than the holder changes nothing; naming the holder moves
  // the binding to the device's account.
  const auto wrong =
      json::FromJsonStr<Reply>(connect(other, game::FacebookCredentials{"1001", "u"}, holder + 99));
  ASSERT_TRUE(wrong && wrong->Value.Error);
  EXPECT_EQ(wrong->Value.Error->UserId, holder);
  const auto moved =
      json::FromJsonStr<Reply>(connect(other, game::FacebookCredentials{"1001", "u"}, holder));
  ASSERT_TRUE(moved);
  EXPECT_FALSE(moved->Value.Error);
  ASSERT_EQ(moved->Actions.size(), 2u);
  const auto& movedUser = moved->Actions[0].ReplaceClusterBlockParams->ClusterBlock->NonGuest;
  ASSERT_TRUE(movedUser && movedUser->FacebookCredentials);
  EXPECT_EQ(movedUser->FacebookCredentials->UserId, "1001");
  const auto accounts = world.Snapshot().Accounts;
  for (const auto& account : accounts) {
    // Compares two truths, so one line covers both accounts: the former holder must have lost the
    // id and the other must have gained it. An account without a Facebook id compares unequal to
    // "1001".
    EXPECT_EQ(account.FacebookId == std::optional<std::string>("1001"), account.Id != holder)
        << account.Id;
  }
}

TEST_F(AuthHandlersTest, ProcessActionAnswersByTheSentData) {
  struct Case {
    std::string data;
    std::string reply;
  };
  // The replies are compared as whole texts, so the order of their members counts too. "fail"
  // gives an ordinary reply with a failure in "f", while "fault" gives one that starts with a bare
  // e. "extend" reports the same "s" as "proceed" but adds two actions to the chain.
  const Case cases[] = {
      {"proceed", R"({"o":{"s":0},"a":[]})"},
      {"stop", R"({"o":{"s":1},"a":[]})"},
      {"rollback", R"({"o":{"s":2},"a":[]})"},
      {"extend", R"({"o":{"s":0},"a":[{"t":200},{"t":200}]})"},
      {"fail", R"({"a":[],"f":{"c":-216,"m":"No external bindings provided"}})"},
      {"fault", R"(e{"c":0,"m":"The action was refused"})"},
  };
  for (const Case& c : cases) {
    game::DeviceAuthAction action;
    action.Type = DeviceAuthActionType::SendToServer;
    action.SendToServerParams = game::SendToServerParams{c.data};
    // The device state is empty in each case, so the answer can depend only on the data sent.
    EXPECT_EQ(Call("ProcessAction", Body(DeviceAuthState{}, game::ProcessActionCmdIn{action})),
              c.reply)
        << c.data;
  }
}

TEST_F(AuthHandlersTest, TheStoreAccountIsBoundThroughTheChainAndRefusedToAnotherAccount) {
  DeviceAuthState state;
  Apply(Authenticate(state), state);
  game::ConnectToStoreCmdIn in;
  in.Credentials = game::SocialPlatformsCredentials{};
  in.Credentials->GooglePlayGamesCredentials = game::GooglePlayGamesCredentials{"gp-1", "code"};
  // Read as an authentication reply because TypesOf and Apply take that type; only its actions are
  // used.
  const auto reply = json::FromJsonStr<AuthenticateReply>(Call("ConnectToStore", Body(state, in)));
  ASSERT_TRUE(reply);
  using T = DeviceAuthActionType;
  EXPECT_EQ(TypesOf(*reply), (std::vector{T::ReplaceClusterBlock, T::SaveState}));
  Apply(*reply, state);
  ASSERT_TRUE(state.ClusterIdToBlock[1].NonGuest);
  EXPECT_EQ(state.ClusterIdToBlock[1].NonGuest->StoreCredentials->PlayerId, "gp-1");

  // An empty device that presents the same store player must now be let in through the binding
  // made above.
  game::ExplicitLoginData login;
  login.SocialPlatformsCredentials = in.Credentials;
  EXPECT_TRUE(Authenticate(DeviceAuthState{}, login).Value.Success);

  // Another device's account asks for the same store player: refused, the binding stays.
  DeviceAuthState other;
  Apply(Authenticate(other), other);
  EXPECT_EQ(Call("ConnectToStore", Body(other, in)),
            R"({"a":[],"f":{"c":-270,"m":"The player id is bound to another user"}})");
  // Shows from outside that the binding stayed: after the refusal, a new device with this store
  // player still arrives at the first device's account id.
  const AuthenticateReply again = Authenticate(DeviceAuthState{}, login);
  DeviceAuthState switched;
  Apply(again, switched);
  ASSERT_TRUE(switched.ClusterIdToBlock[1].NonGuest);
  EXPECT_EQ(switched.ClusterIdToBlock[1].NonGuest->Credentials->Id,
            state.ClusterIdToBlock[1].NonGuest->Credentials->Id);
}

TEST_F(AuthHandlersTest, AStorePlayerNoAccountKnowsStartsANewAccountBoundToIt) {
  game::ExplicitLoginData login;
  login.SocialPlatformsCredentials = game::SocialPlatformsCredentials{};
  login.SocialPlatformsCredentials->GooglePlayGamesCredentials =
      game::GooglePlayGamesCredentials{"gp-new", "code"};
  // The device is empty and the login names only a store player, the one combination here that may
  // start an account.
  DeviceAuthState state;
  const AuthenticateReply first = Authenticate(state, login);
  ASSERT_TRUE(first.Value.Success);
  Apply(first, state);
  // The account is no guest from the start: its user comes in the NonGuest place with the store
  // player bound.
  ASSERT_TRUE(state.ClusterIdToBlock[1].NonGuest);
  EXPECT_EQ(state.ClusterIdToBlock[1].NonGuest->StoreCredentials->PlayerId, "gp-new");
  EXPECT_EQ(world.Snapshot().Accounts.size(), 1u);

  // The next new device of the same player finds that account.
  DeviceAuthState next;
  Apply(Authenticate(next, login), next);
  EXPECT_EQ(next.ClusterIdToBlock[1].NonGuest->Credentials->Id,
            state.ClusterIdToBlock[1].NonGuest->Credentials->Id);
  EXPECT_EQ(world.Snapshot().Accounts.size(), 1u);

  // Any other login names an account or is refused, as is a store login from a known device.
  struct Case {
    const char* name;
    DeviceAuthState device;
    game::ExplicitLoginData login;
  };
  game::ExplicitLoginData withFacebook = login;
  // No account holds "gp-other", so neither login below can find one. The added Facebook login in
  // one case and the device's known account in the other keep a new account from being started.
  withFacebook.SocialPlatformsCredentials->GooglePlayGamesCredentials->PlayerId = "gp-other";
  withFacebook.FacebookCredentials = game::FacebookCredentials{"1001", "t"};
  game::ExplicitLoginData other = login;
  other.SocialPlatformsCredentials->GooglePlayGamesCredentials->PlayerId = "gp-other";
  const Case cases[] = {
      {"with a Facebook login", DeviceAuthState{}, withFacebook},
      {"from a device with an account", state, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AuthenticateReply refused = Authenticate(c.device, c.login);
    ASSERT_TRUE(refused.Fail);
    EXPECT_EQ(refused.Fail->Code, -201);
  }
  EXPECT_EQ(world.Snapshot().Accounts.size(), 1u);
}

TEST_F(AuthHandlersTest, MalformedCallsGetFaults) {
  // Calls the handlers directly, as Call would fill in the version whose absence is tested.
  EXPECT_EQ(handlers.Handle({"Logoff", std::nullopt, "{}"}),
            R"(e{"c":0,"m":"client-ver is required"})");
  EXPECT_EQ(Call("Unknown", "{}"), R"(e{"c":0,"m":"Unknown method"})");
  // Only the start is compared, since the rest of the text depends on what the reader reports.
  EXPECT_TRUE(Call("AuthenticateIncludeBundlesManifest", "{not json").starts_with(R"(e{"c":0,)"));
  // Bodies the reader refuses for their values, not their syntax, are bad requests too.
  for (const char* body :
       {R"({"s":{"u":{"1":{},"1":{}}}})", R"({"s":{"u":{"x":{}}}})", R"({"a":99999999999})",
        R"({"s":{"c":1e10}})", R"({"a":"zz"})", R"({"r":[1]})", "[]", "42"}) {
    // Each of the eight bodies goes to three methods, 24 calls in all, so a refusal can't depend
    // on a single method's own reading.
    for (const char* method : {"AuthenticateIncludeBundlesManifest", "ConnectToStore", "Logoff"}) {
      std::string reply;
      // If the call threw, the reply would stay empty and the next check would fail as well, so
      // the output names the method and body.
      EXPECT_NO_THROW(reply = Call(method, body)) << method << " " << body;
      EXPECT_TRUE(reply.starts_with(R"(e{"c":0,"m":"Bad request: )")) << reply;
    }
  }
  EXPECT_EQ(Call("Logoff", Body(DeviceAuthState{}, game::ProcessActionCmdIn{})), "{}");
  // None of the calls, refused or answered, left an account behind.
  EXPECT_TRUE(world.Snapshot().Accounts.empty());
}

}  // namespace
}  // namespace local_server
