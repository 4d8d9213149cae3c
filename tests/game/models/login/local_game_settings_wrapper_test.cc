/*
 * Follows the local game settings from a first start to the teardown, over a storage that records
 * its saves, a fake main-thread queue and a login guard that counts its uses. A start loads the
 * stored record or makes one from the device locale. Setters that save change the wrapper's record
 * at once and queue one main-thread event; the write happens when the queue is drained or the
 * wrapper is disposed, and the tests then compare the stored JSON. Saved records sit in slots
 * shared by all service instances, so the fixture empties them around each test.
 */
#include "game/models/login/local_game_settings_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "json/json_main.h"
#include "support/fake_composite_model.h"
#include "support/fake_device_service.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using core::test::ScopedService;

// The login model's guards of the fake model, noting each ReadOrUseCurrent.
class NotingLoginGuards final : public core::IGuardService<ILoginModelReadonly> {
 public:
  // Keeps only a reference, so the wrapped guards must outlive this object; in the fixture the
  // model service that owns them is declared earlier and destroyed later.
  explicit NotingLoginGuards(core::IGuardService<ILoginModelReadonly>& inner) : _inner(inner) {}

  core::Guard<ILoginModelReadonly> Read() override { return _inner.Read(); }
  core::Guard<ILoginModelReadonly> TryRead() override { return _inner.TryRead(); }
  core::Guard<ILoginModelReadonly> ReadOrUseCurrent() override {
    // Counted before the throw, so a refused attempt shows in the count too, and a count of 0
    // proves that no guard was asked for.
    ++readOrUseCurrent;
    if (tornDown) throw base::InvalidOperationException("Model is not initialized");
    return _inner.ReadOrUseCurrent();
  }
  core::Guard<ILoginModelReadonly> Edit() override { return _inner.Edit(); }
  core::Guard<ILoginModelReadonly> TryEdit() override { return _inner.TryEdit(); }
  core::Guard<ILoginModelReadonly> EditOrUseCurrent() override { return _inner.EditOrUseCurrent(); }

  int readOrUseCurrent = 0;
  bool tornDown = false;  // as after the model's teardown at a restart

 private:
  core::IGuardService<ILoginModelReadonly>& _inner;
};

// Saved records stay in the local settings service's shared slots: empty them for each test.
void ForgetSavedGameSettings() {
  // The slots are shared, so saving a null record through a throwaway service is enough to empty
  // them for the service under test.
  DynamicLocalSettingsService local(std::make_shared<core::test::RecordingSettingsStorage>());
  local.Save(std::shared_ptr<const LocalGameSettings>());
}

class LocalGameSettingsWrapperTest : public ::testing::Test {
 protected:
  LocalGameSettingsWrapperTest() { ForgetSavedGameSettings(); }
  ~LocalGameSettingsWrapperTest() override {
    // Disposing comes before the slots are emptied: a save still queued is made during Dispose and
    // would otherwise fill them again for the next test. The check covers tests that disposed the
    // wrapper themselves or never got one.
    if (wrapper && !wrapper->IsDisposed()) wrapper->Dispose();
    ForgetSavedGameSettings();
  }

  // A start of the client on a device whose locale is `deviceLocale`.
  LocalGameSettingsWrapper& Start(std::optional<std::string> deviceLocale = "de-DE") {
    // The locale must be set before the wrapper is built, since a first run derives its record
    // from it. The returned reference is valid only until the next Start replaces the wrapper.
    device->facts.locale = std::move(deviceLocale);
    wrapper = std::make_shared<LocalGameSettingsWrapper>(local);
    return *wrapper;
  }
  // What another installation stored before this start.
  void Preload(const std::string& json) {
    auto record = json::FromJsonStr<LocalGameSettings>(json);
    ASSERT_TRUE(record);
    // Written straight to the storage and not through the settings service, so the service still
    // has to read it, as it would after a restart of the client.
    storage->Save(std::make_shared<const LocalGameSettings>(*record));
  }
  size_t Saves() const { return storage->Saves().size(); }
  // Gives the record as JSON, or "none" when nothing is stored, so a missing record shows up
  // plainly in a failed comparison.
  std::string Stored() const {
    auto record = storage->Read<LocalGameSettings>();
    return record ? json::ToJsonStr(*record) : std::string("none");
  }

  test_support::LogCapture logs;
  test::CallLog calls;
  // The order of these members matters: the queue takes the main thread, the guards take the
  // models and the settings service takes the storage, and C++ initialises them in the order of
  // declaration.
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(calls);
  std::shared_ptr<NotingLoginGuards> guards = std::make_shared<NotingLoginGuards>(models->Login());
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<core::test::RecordingSettingsStorage> storage =
      std::make_shared<core::test::RecordingSettingsStorage>();
  std::shared_ptr<DynamicLocalSettingsService> local =
      std::make_shared<DynamicLocalSettingsService>(storage);
  std::shared_ptr<LocalGameSettingsWrapper> wrapper;

 private:
  // Registered after the fakes exist and withdrawn before they are destroyed. The fixture's
  // destructor body runs earlier still, so Dispose there can use these services.
  ScopedService<core::IMainThreadEvents> _events{events};
  ScopedService<core::IGuardService<ILoginModelReadonly>> _guards{guards};
  ScopedService<plugins::IDeviceService> _device{device};
};

TEST_F(LocalGameSettingsWrapperTest, TheRecordKeepsItsStoreKeyItsKeysAndItsDefaults) {
  // The full name is the key a record is stored under, and the short JSON names are its format.
  // Changing either would leave records that are already stored unread.
  EXPECT_EQ(core::SettingType::Of<LocalGameSettings>().FullName,
            "Game.Models.Login.Modules.LocalGameSettings.LocalGameSettings");
  LocalGameSettings settings;
  settings.Locale = "de-DE";
  // Switches are written as 1 and 0, and blood is the only one that is off by default.
  EXPECT_EQ(json::ToJsonStr(settings), R"({"l":"de-DE","s":1,"m":1,"b":0})");
  // A stored record without a switch reads it as its default.
  auto read = json::FromJsonStr<LocalGameSettings>(R"({"l":"ru-RU","b":1})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Locale, "ru-RU");
  EXPECT_TRUE(read->SoundEnabled);
  EXPECT_TRUE(read->MusicEnabled);
  EXPECT_TRUE(read->BloodEnabled);
}

TEST_F(LocalGameSettingsWrapperTest, FirstRunMakesTheRecordFromTheDeviceLocaleAndStoresNothing) {
  struct Case {
    std::optional<std::string> deviceLocale;
    std::string locale;
    std::string line;
  };
  // A supported locale is kept, pt-BR falls to the supported pt-PT of the same language, and both
  // an unknown text and a missing locale end as en-US.
  const Case kCases[] = {
      {"de-DE", "de-DE", "Device locale: de-DE, supported locale: de-DE"},
      {"pt-BR", "pt-PT", "Device locale: pt-BR, supported locale: pt-PT"},
      {"x", "en-US", "Device locale: x, supported locale: en-US"},
      {std::nullopt, "en-US", "Device locale: <null>, supported locale: en-US"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    LocalGameSettingsWrapper& settings = Start(c.deviceLocale);
    EXPECT_EQ(settings.Locale(), c.locale);
    EXPECT_TRUE(settings.SoundEnabled());
    EXPECT_TRUE(settings.MusicEnabled());
    EXPECT_FALSE(settings.BloodEnabled());
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, c.line));
    wrapper->Dispose();
  }
  // Making the default record is not a change: after all the starts nothing is queued and nothing
  // has been written.
  EXPECT_EQ(events->Pending(), 0u);
  EXPECT_EQ(Saves(), 0u);
}

TEST_F(LocalGameSettingsWrapperTest, AStoredRecordIsLoadedAsACopy) {
  Preload(R"({"l":"ru-RU","b":1})");
  LocalGameSettingsWrapper& settings = Start("de-DE");
  EXPECT_EQ(settings.Locale(), "ru-RU");
  EXPECT_TRUE(settings.MusicEnabled());
  EXPECT_TRUE(settings.BloodEnabled());
  // The stored record wins over the device, whose locale is not even logged.
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Info, "Device locale: de-DE"));

  // Neither of these setters queues a save, and both touch only the wrapper's copy. The service's
  // record still has ru-RU and music on, which would fail if the wrapper worked on the shared
  // object.
  settings.SetMusicEnabled(false);
  settings.SetLocaleWithoutSaving("tr-TR");
  EXPECT_EQ(json::ToJsonStr(*local->Get<LocalGameSettings>()),
            R"({"l":"ru-RU","s":1,"m":1,"b":1})");
  EXPECT_EQ(events->Pending(), 0u);
}

TEST_F(LocalGameSettingsWrapperTest,
       SetFromUserTakesThePlayersSettingsAndKeepsOnlyASupportedLocale) {
  // SetFromUser accepts this local type, so it depends on the names of the members and not on one
  // player class. Sound off and blood on are the reverse of the record's defaults, so the copying
  // shows.
  struct PlayerSettings {
    std::optional<std::string> LocaleName;
    bool SoundEnabled = false;
    bool MusicEnabled = true;
    bool BloodEnabled = true;
  };
  struct Case {
    const char* name;
    std::optional<std::string> playerLocale;
    std::optional<std::vector<std::string>> supported;  // none: no localization settings
    std::string locale;
  };
  // The player's ru-RU is taken although the supported list holds only de-DE. The list matters
  // when the player has no locale: de-DE stays if it is listed, and becomes en-US if it is not or
  // if there are no localization settings.
  const Case kCases[] = {
      {"the player's locale wins", "ru-RU", std::vector<std::string>{"de-DE"}, "ru-RU"},
      {"a supported local locale stays", std::nullopt, std::vector<std::string>{"en-US", "de-DE"},
       "de-DE"},
      {"an unsupported local locale", std::nullopt, std::vector<std::string>{"en-US"}, "en-US"},
      {"no localization settings", std::nullopt, std::nullopt, "en-US"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh device each time.
    ForgetSavedGameSettings();
    // The storage and the service are replaced together, because the service keeps the storage it
    // was built with. The save count therefore starts from 0 in each pass.
    storage = std::make_shared<core::test::RecordingSettingsStorage>();
    local = std::make_shared<DynamicLocalSettingsService>(storage);
    const size_t savesBefore = 0;
    LocalGameSettingsWrapper& settings = Start("de-DE");
    LocalizationSettings localization;
    localization.SupportedLanguages = c.supported;
    // Only the locale is given; the other members keep the defaults from the struct. A null
    // pointer stands for missing localization settings.
    settings.SetFromUser(PlayerSettings{c.playerLocale}, c.supported ? &localization : nullptr);
    EXPECT_EQ(settings.Locale(), c.locale);
    EXPECT_FALSE(settings.SoundEnabled());
    EXPECT_TRUE(settings.BloodEnabled());
    EXPECT_EQ(Saves(), savesBefore);  // later, on the main thread
    // One event is queued although the locale and several switches are set in the same call.
    EXPECT_EQ(events->PendingTags(),
              std::vector<std::string>{"LocalGameSettingsWrapper.SaveAsync"});
    events->Drain();
    EXPECT_EQ(Saves(), savesBefore + 1);
    EXPECT_EQ(Stored(), R"({"l":")" + c.locale + R"(","s":0,"m":1,"b":1})");
    wrapper->Dispose();
  }
}

TEST_F(LocalGameSettingsWrapperTest, SoundAndLocaleSaveOnlyWhatChanged) {
  LocalGameSettingsWrapper& settings = Start("de-DE");
  // Values equal to the current ones queue nothing, and neither does an empty locale, which leaves
  // the current one in place.
  settings.SetSound(true, true);
  settings.SetLocale("de-DE");
  settings.SetLocale(std::nullopt);
  EXPECT_EQ(events->Pending(), 0u);

  // An empty optional means no change: sound stays at 1 in the stored record while music goes to
  // 0.
  settings.SetSound(std::nullopt, false);
  EXPECT_EQ(events->Drain(), 1u);
  EXPECT_EQ(Stored(), R"({"l":"de-DE","s":1,"m":0,"b":0})");

  settings.SetLocale("fr-FR");
  EXPECT_EQ(events->Drain(), 1u);
  EXPECT_EQ(Stored(), R"({"l":"fr-FR","s":1,"m":0,"b":0})");
  EXPECT_EQ(Saves(), 2u);
  // A failure inside a queued action is collected by the fake queue, so without this check it
  // could pass unnoticed.
  EXPECT_TRUE(events->Failures().empty());
}

TEST_F(LocalGameSettingsWrapperTest, ChangesBeforeTheSaveGoIntoOneSaveUnderTheLoginReadGuard) {
  LocalGameSettingsWrapper& settings = Start("de-DE");
  settings.SetSound(false, std::nullopt);
  settings.SetLocale("it-IT");
  // This setter queues nothing itself, yet its value is stored: the record is copied when the save
  // runs and not when it is queued.
  settings.SetBloodEnabled(true);  // a field alone, before the save copies the record
  EXPECT_EQ(events->Pending(), 1u);
  events->Drain();
  EXPECT_EQ(Saves(), 1u);
  // One use of the login guard for one save, however many changes went into it.
  EXPECT_EQ(guards->readOrUseCurrent, 1);
  EXPECT_EQ(Stored(), R"({"l":"it-IT","s":0,"m":1,"b":1})");

  // After the save, a change queues the next one.
  settings.SetSound(true, std::nullopt);
  EXPECT_EQ(events->Drain(), 1u);
  EXPECT_EQ(Saves(), 2u);
  EXPECT_EQ(Stored(), R"({"l":"it-IT","s":1,"m":1,"b":1})");
}

TEST_F(LocalGameSettingsWrapperTest, ASaveStillQueuedWhenTheModelIsTornDownIsMadeAtTheTeardown) {
  LocalGameSettingsWrapper& settings = Start("en-US");
  settings.SetLocale("de-DE");
  EXPECT_EQ(events->Pending(), 1u);
  // The restart's teardown comes before the main thread's next dispatch.
  wrapper->Dispose();
  // From here any request for the guard throws, as it would once the model is gone, so the save
  // had to be made inside Dispose.
  guards->tornDown = true;
  EXPECT_EQ(Saves(), 1u);
  EXPECT_EQ(Stored(), R"({"l":"de-DE","s":1,"m":1,"b":0})");
  // The queued save then finds nothing left to save and opens no guard.
  events->Drain();
  // The event is still in the queue and does run. Had it asked for the guard, the throw would be
  // listed as a failure and the count would not be 0.
  EXPECT_TRUE(events->Failures().empty());
  EXPECT_EQ(guards->readOrUseCurrent, 0);
  EXPECT_EQ(Saves(), 1u);

  // Without a change queued, the teardown saves nothing.
  Start("en-US");
  wrapper->Dispose();
  // The count is still the one from the first teardown, so disposing an unchanged wrapper writes
  // nothing.
  EXPECT_EQ(Saves(), 1u);
}

TEST_F(LocalGameSettingsWrapperTest, WithoutAStoreNothingIsReadOrSaved) {
  Preload(R"({"l":"ru-RU"})");
  device->facts.locale = "tr-TR";
  // Built without a settings service, the wrapper ignores the preloaded ru-RU and takes the
  // device's tr-TR.
  LocalGameSettingsWrapper settings;
  EXPECT_EQ(settings.Locale(), "tr-TR");
  // The change is kept in memory, but with nowhere to store it no event is queued.
  settings.SetLocale("de-DE");
  EXPECT_EQ(settings.Locale(), "de-DE");
  EXPECT_EQ(events->Pending(), 0u);
  // This wrapper is a local object that the fixture's destructor does not know, so the test
  // disposes it.
  settings.Dispose();
}

TEST_F(LocalGameSettingsWrapperTest, AStoreWithoutMainThreadEventsIsRefused) {
  // Hides the fixture's queue while the wrapper is being built.
  ScopedService<core::IMainThreadEvents> none{nullptr};
  try {
    // The constructor throws before the assignment in Start, so the fixture's pointer stays null
    // and its destructor has nothing to dispose.
    Start("de-DE");
    FAIL() << "constructed without main-thread events";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "Couldn't find IMainThreadEvents service.");
  }
}

}  // namespace
}  // namespace game
