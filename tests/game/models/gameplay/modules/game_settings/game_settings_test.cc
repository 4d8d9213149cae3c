// The player's game settings: the record of the player's data and its merge, and the locale and
// settings commands over the real composite model, a player's model with its modules and the
// device's local game settings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "game/models/gameplay/modules/game_settings/commands/set_settings_cmd.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/fake_network_cmd.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_settings_storage.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using core::test::ScopedService;

// The name without its parameter list, as Count expects it.
constexpr const char* kSettingsChanged = "GameSettingsWrapper.OnChanged";

// Counts the recorded names that begin with the given name and an opening parenthesis, so a longer
// name with the same beginning is not counted.
size_t Count(const std::vector<std::string>& names, const std::string& name) {
  size_t count = 0;
  for (const auto& recorded : names) count += recorded.starts_with(name + "(") ? 1 : 0;
  return count;
}

// The switches are written as 1 and 0, and a locale that is not set is left out of the text
// instead of being written as null, as the default record shows.
TEST(UserGameSettingsDataTest, ReadsAndWritesItsKeysAndHashesEveryValue) {
  auto read =
      json::FromJsonStr<UserGameSettingsData>(R"({"c":"de-DE","s":1,"m":0,"b":1,"p":1,"i":0})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->LocaleName, "de-DE");
  EXPECT_TRUE(read->SoundEnabled);
  EXPECT_FALSE(read->MusicEnabled);
  EXPECT_TRUE(read->BloodEnabled);
  EXPECT_TRUE(read->PushNotificationsEnabled);
  EXPECT_FALSE(read->InGameNotificationsEnabled);
  EXPECT_EQ(json::ToJsonStr(*read), R"({"c":"de-DE","s":1,"m":0,"b":1,"p":1,"i":0})");
  EXPECT_EQ(json::ToJsonStr(UserGameSettingsData()), R"({"s":0,"m":0,"b":0,"p":0,"i":0})");

  UserGameSettingsData clone = read->Clone();
  EXPECT_EQ(clone.CalcHash(), read->CalcHash());
  using Edit = void (*)(UserGameSettingsData&);
  // Each edit changes a single value, and one of them clears the locale. A field left out of
  // CalcHash would make its edit give the same hash as the original.
  const Edit kEdits[] = {
      [](UserGameSettingsData& d) { d.LocaleName = "en-US"; },
      [](UserGameSettingsData& d) { d.LocaleName.reset(); },
      [](UserGameSettingsData& d) { d.SoundEnabled = !d.SoundEnabled; },
      [](UserGameSettingsData& d) { d.MusicEnabled = !d.MusicEnabled; },
      [](UserGameSettingsData& d) { d.BloodEnabled = !d.BloodEnabled; },
      [](UserGameSettingsData& d) { d.PushNotificationsEnabled = !d.PushNotificationsEnabled; },
      [](UserGameSettingsData& d) { d.InGameNotificationsEnabled = !d.InGameNotificationsEnabled; },
  };
  for (size_t i = 0; i < std::size(kEdits); ++i) {
    SCOPED_TRACE(i);
    // Every edit starts from a new clone, so a difference cannot come from an earlier edit.
    UserGameSettingsData edited = read->Clone();
    kEdits[i](edited);
    EXPECT_NE(edited.CalcHash(), read->CalcHash());
  }
}

// Saved records stay in the local settings service's shared slots: empty them for each test.
void ForgetSavedRecords() {
  // The service gets a storage of its own, so emptying the slot does not show up among the saves
  // that the tests count.
  DynamicLocalSettingsService local(std::make_shared<core::test::RecordingSettingsStorage>());
  local.Save(std::shared_ptr<const LocalGameSettings>());
}

// Runs the real commands and composite model over fake services. A test sends a command with Send,
// which stops before the server's answer, looks at the request, then gives the answer with Answer
// and compares the player's record with the local one.
class GameSettingsCmdTest : public ::testing::Test {
 protected:
  using LocaleInput = FamilyCmdInput<GameCmdFamily, std::string>;
  using SettingsInput = FamilyCmdInput<GameCmdFamily, SetSettingsCmdIn>;
  using NoOutput = FamilyCmdOutput<GameCmdFamily, void>;

  GameSettingsCmdTest() {
    ForgetSavedRecords();
    // The device's record before this start: German, sound and music on.
    LocalGameSettings stored;
    stored.Locale = "de-DE";
    // The record has to be in the storage before Initialize, which loads the local settings. This
    // save is counted too, so LocalSaves starts at 1 in each test.
    modules.storage->Save(std::make_shared<const LocalGameSettings>(stored));
    models->Initialize().Wait();
    // The model is changed below, so the edit guard is held until the constructor ends.
    auto guard = Gameplay().Edit();
    CompositeModel& model = *models->Model();
    DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
    // The current cluster id and the key of the block set below must both be 1, or the current
    // cluster would have no block with an address.
    state.CurrentClusterId = 1;
    GameCluster cluster;
    cluster.Id = 1;
    cluster.SegmentAddresses = {"seg0.test"};
    state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
    auto data = std::make_shared<UserGameData>();
    // The player's record starts with the same locale, sound and music as the local one, so a
    // later difference between the two comes from the test.
    data->GameSettingsData = std::make_shared<UserGameSettingsData>(
        *json::FromJsonStr<UserGameSettingsData>(R"({"c":"de-DE","s":1,"m":1,"b":1,"p":1,"i":1})"));
    model.SetUser(std::make_shared<test::ModulesUser>(model, data));
  }
  ~GameSettingsCmdTest() override {
    // The body of the destructor runs before the members are destroyed, so the services are still
    // in their slots while the model shuts down.
    models->Uninitialize().Wait();
    settings->Clear();
    // The slots outlive the fixture, so the record that this test saved must not reach the next
    // one.
    ForgetSavedRecords();
  }

  core::IGuardService<IGameplayModel>& Gameplay() { return *models; }
  const UserGameSettingsData& Player() { return *models->Model()->User().Settings()->Data(); }
  LocalGameSettingsWrapper& Local() { return models->Model()->LocalGameSettings(); }
  // Saves are told apart by type name because the storage also receives records of other types.
  size_t LocalSaves() const {
    size_t count = 0;
    for (const auto& save : modules.storage->Saves())
      count += save.TypeName.ends_with("LocalGameSettings") ? 1 : 0;
    return count;
  }
  // The model events since the last call.
  std::vector<std::string> Events() {
    // The names are copied before Deliver empties the queue. Calling this and ignoring the result
    // is how a test discards the events of its setup.
    std::vector<std::string> names = events->Recorded();
    events->Deliver();
    return names;
  }

  // Runs the command until the server's answer: `accept` answers it, otherwise it fails.
  template <class TInput, class TCmd>
  std::shared_ptr<core::test::FakeNetworkCmd<TInput, NoOutput>> Send(
      const std::shared_ptr<TCmd>& cmd) {
    // Filled in by the factory when the command orders its request; it stays null if Execute
    // orders none, so a test can assert on it before reading the input.
    std::shared_ptr<core::test::FakeNetworkCmd<TInput, NoOutput>> network;
    factory->answerWith = [&network](const NetworkCmdOrder& order) {
      network = std::make_shared<core::test::FakeNetworkCmd<TInput, NoOutput>>(
          order.CmdAs<TInput, NoOutput>());
      network->startOnExecute = true;
      return network;
    };
    // The handlers are attached before Execute, so no result can be missed. Outcomes add up over
    // all the commands of a test.
    cmd->IfOk([this] { outcomes.push_back("ok"); }).IfError([this] {
      outcomes.push_back("error");
    });
    cmd->Execute();
    return network;
  }
  template <class TInput>
  void Answer(core::test::FakeNetworkCmd<TInput, NoOutput>& network, bool accept) {
    if (accept) {
      network.Ok(std::make_shared<NoOutput>());
    } else {
      network.Error(std::make_exception_ptr(core::LogicException(5, "refused")));
    }
    network.Finished();
    modules.mainThread->Drain();
  }

  std::vector<std::string> outcomes;
  // The normalizer below keeps using this log, so it must be declared before it and outlive it.
  test::CallLog calls;
  game::test::PlayerModuleServices modules;
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  std::shared_ptr<game::test::RecordingSoundService> sound =
      std::make_shared<game::test::RecordingSoundService>();
  std::shared_ptr<game::test::RecordingNetworkCmdFactory> factory =
      std::make_shared<game::test::RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();

 private:
  // Members are built in the order of declaration, so the slots come after the fakes they hold and
  // are filled before the constructor's body starts the model. On destruction they are released
  // first.
  ScopedService<core::IMainThread> _mainThread{mainThread};
  ScopedService<core::IEventQueue<IGameplayModelReadonly>> _events{events};
  ScopedService<game::ISoundService> _sound{sound};
  ScopedService<INetworkCmdFactory> _factory{factory};
  ScopedService<core::ILogicCmdErrorService> _errors{errors};
  ScopedService<ServerSettingsService> _settings{settings};
  ScopedService<IStaticDataService> _static{std::make_shared<StaticDataService>()};
  ScopedService<ITimeService> _time{std::make_shared<game::test::FakeTimeService>()};
  ScopedService<INormalizer> _normalizer{std::make_shared<game::test::RecordingNormalizer>(calls)};
  ScopedService<IAutoRefresh> _autoRefresh{std::make_shared<game::test::FakeAutoRefresh>()};
  // One service fills all four slots, so code that asks for the gameplay or the login model, to
  // edit or only to read, meets the same composite model.
  ScopedService<core::IGuardService<IGameplayModel>> _gameplay{models};
  ScopedService<core::IGuardService<IGameplayModelReadonly>> _gameplayReadonly{models};
  ScopedService<core::IGuardService<ILoginModel>> _login{models};
  ScopedService<core::IGuardService<ILoginModelReadonly>> _loginReadonly{models};
};

TEST_F(GameSettingsCmdTest, LocaleGoesAsTextAndChangesBothSidesOnlyOnceAccepted) {
  auto cmd = std::make_shared<SetLocaleCmd>("fr-FR");
  auto network = Send<LocaleInput>(cmd);
  ASSERT_NE(network, nullptr);
  ASSERT_NE(network->input, nullptr);
  EXPECT_EQ(network->input->ServerMethod, "SetUserLocale");
  // The locale travels as a bare JSON string, not as an object with a field.
  EXPECT_EQ(json::ToJsonStr(network->input->Value), R"("fr-FR")");
  EXPECT_EQ(Player().LocaleName, "de-DE");  // nothing before the answer
  EXPECT_EQ(Local().Locale(), "de-DE");

  Answer(*network, true);
  EXPECT_EQ(outcomes, std::vector<std::string>{"ok"});
  EXPECT_EQ(Player().LocaleName, "fr-FR");
  EXPECT_EQ(Count(Events(), kSettingsChanged), 1u);
  EXPECT_EQ(Local().Locale(), "fr-FR");
  EXPECT_EQ(LocalSaves(), 2u);  // the preloaded record, then this save
  // The full local record is stored again with only the locale changed; sound, music and blood
  // keep their values.
  EXPECT_EQ(json::ToJsonStr(*modules.storage->Read<LocalGameSettings>()),
            R"({"l":"fr-FR","s":1,"m":1,"b":0})");
}

TEST_F(GameSettingsCmdTest, TheLocaleStoredLocallyChangesThePlayerWithoutALocalSave) {
  {
    // The inner block ends the edit before the command is sent. Only the player's locale is
    // changed, so it now differs from the local one, which is still German.
    auto guard = Gameplay().Edit();
    models->Model()->User().Settings()->SetRawLocale("ru-RU");
  }
  auto network = Send<LocaleInput>(std::make_shared<SetLocaleCmd>("de-DE"));
  Answer(*network, true);
  EXPECT_EQ(Player().LocaleName, "de-DE");
  // The events were not cleared after the edit above, so this single event is all that the raw
  // write and the command raised together.
  EXPECT_EQ(Count(Events(), kSettingsChanged), 1u);
  // The local record already holds the requested locale, so only the save made during setup is
  // counted.
  EXPECT_EQ(LocalSaves(), 1u);
}

// A switch that was not set is missing from the request and keeps its value in the player's
// record. Of the switches, only sound and music also belong to the local record, so only that case
// expects a local save.
TEST_F(GameSettingsCmdTest, OnlyTheSwitchesSetAreSentAndWritten) {
  struct Case {
    const char* name;
    void (*set)(SetSettingsCmd&);
    std::string body;
    std::string player;  // the player's record afterwards
    std::string local;   // the stored local record; "" when nothing was saved
  };
  const Case kCases[] = {
      {"blood alone", [](SetSettingsCmd& c) { c.Blood(false); }, R"({"b":0})",
       R"({"c":"de-DE","s":1,"m":1,"b":0,"p":1,"i":1})", ""},
      {"sound on, music off", [](SetSettingsCmd& c) { c.Sound(true, false); }, R"({"s":1,"m":0})",
       R"({"c":"de-DE","s":1,"m":0,"b":1,"p":1,"i":1})", R"({"l":"de-DE","s":1,"m":0,"b":0})"},
      {"notifications",
       [](SetSettingsCmd& c) { c.PushNotifications(false).InGameNotifications(false); },
       R"({"p":0,"i":0})", R"({"c":"de-DE","s":1,"m":1,"b":1,"p":0,"i":0})", ""},
  };
  int applied = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      // Both records are put back to the same start for every case, since all the cases share one
      // fixture.
      auto guard = Gameplay().Edit();
      *models->Model()->User().Settings()->Data() = *json::FromJsonStr<UserGameSettingsData>(
          R"({"c":"de-DE","s":1,"m":1,"b":1,"p":1,"i":1})");
      models->Model()->LocalGameSettings().SetSound(true, true);
    }
    modules.mainThread->Drain();
    // The count is taken after the reset and the drain, because restoring the local sound may
    // itself save the record.
    const size_t savesBefore = LocalSaves();
    Events();

    auto cmd = std::make_shared<SetSettingsCmd>();
    c.set(*cmd);
    auto network = Send<SettingsInput>(cmd);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->input->ServerMethod, "Settings.SetSettings");
    EXPECT_EQ(json::ToJsonStr(network->input->Value), c.body);
    Answer(*network, true);

    EXPECT_EQ(json::ToJsonStr(Player()), c.player);
    EXPECT_EQ(Count(Events(), kSettingsChanged), 1u);
    // The counter runs on over all the cases: each accepted command applies the sound settings
    // exactly once, even when it only changed blood or notifications.
    EXPECT_EQ(sound->Applied(), ++applied);  // re-applied whatever was set
    EXPECT_EQ(LocalSaves(), savesBefore + (c.local.empty() ? 0 : 1));
    // Without a save the storage would still hold a record from an earlier step, so it is read
    // only when this case expects one.
    if (!c.local.empty()) {
      EXPECT_EQ(json::ToJsonStr(*modules.storage->Read<LocalGameSettings>()), c.local);
    }
    EXPECT_FALSE(Local().BloodEnabled());  // blood stays a server-side switch here
  }
}

// Both commands change their models only in answer to success, so a refusal needs nothing taken
// back. The one local save is that of the setup, and each refusal reaches the error service once.
TEST_F(GameSettingsCmdTest, ARefusedCommandChangesNothing) {
  auto locale = Send<LocaleInput>(std::make_shared<SetLocaleCmd>("fr-FR"));
  Answer(*locale, false);
  auto cmd = std::make_shared<SetSettingsCmd>();
  cmd->Sound(false, false);
  auto network = Send<SettingsInput>(cmd);
  Answer(*network, false);

  EXPECT_EQ(outcomes, (std::vector<std::string>{"error", "error"}));
  EXPECT_EQ(json::ToJsonStr(Player()), R"({"c":"de-DE","s":1,"m":1,"b":1,"p":1,"i":1})");
  EXPECT_EQ(Local().Locale(), "de-DE");
  EXPECT_TRUE(Local().SoundEnabled());
  EXPECT_EQ(LocalSaves(), 1u);
  EXPECT_EQ(sound->Applied(), 0);
  EXPECT_EQ(Count(Events(), kSettingsChanged), 0u);
  EXPECT_EQ(errors->Reports().size(), 2u);
}

TEST_F(GameSettingsCmdTest, TheSettingsCommandRequiresTheSoundService) {
  // An empty slot covers the fixture's sound service for the length of this test.
  ScopedService<game::ISoundService> noSound{nullptr};
  try {
    // The service is looked up when the command is made, so a missing one shows here and not first
    // at Execute.
    std::make_shared<SetSettingsCmd>();
    ADD_FAILURE() << "made without the sound service";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Couldn't find ISoundService service.");
  }
}

TEST_F(GameSettingsCmdTest, AMergeOfThePlayersDataRaisesTheSettingsEventEvenWithoutAChange) {
  auto guard = Gameplay().Edit();
  SpUserWrapper& user = models->Model()->User();
  UserGameData incoming;
  // The incoming record is a clone, an equal but separate object, so the address compared below
  // can tell whether the held record was kept or replaced.
  incoming.GameSettingsData = std::make_shared<UserGameSettingsData>(Player().Clone());
  const UserGameSettingsData* held = &Player();
  // Drops the events of the setup, so the one counted at the end comes from the merge alone.
  Events();
  user.Data()->Update(user, incoming);
  EXPECT_EQ(&Player(), held);  // the held record is kept
  EXPECT_EQ(Count(Events(), kSettingsChanged), 1u);
}

}  // namespace
}  // namespace game
