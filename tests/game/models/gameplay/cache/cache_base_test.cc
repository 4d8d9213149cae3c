/*
 * Exercises the generic file cache with a small record type of its own, so that what is checked
 * here belongs to the base class and not to one kind of data. The fixture registers the services,
 * starts the cache over a temporary folder and stops it again; the tests save, list and load
 * through members the toy cache makes public.
 */
#include "game/models/gameplay/cache/cache_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/exceptions.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "support/fake_device_service.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace game {
namespace {

struct ToyTable {
  std::string Name;
  std::vector<int32_t> Rows;
  JSON_RECORD(ToyTable, JF(Name, "n"), JF(Rows, "r"));
};

// Two files at most, a JSON text of at most 64 bytes.
class ToyCache final : public CacheBase<ToyTable> {
 public:
  ToyCache() : CacheBase("toy-{0}.bin", "toys.json", 2, 64) {}
  using CacheBase::LoadData;
  using CacheBase::SaveData;
  // The lock object is passed on as well as held, and it lives until the returned list is built,
  // so no other locked operation can change the entries meanwhile.
  std::vector<CacheInfo> Infos() {
    auto lock = Lock();
    return EnumerateUnsafe(lock);
  }
};

class CacheBaseTest : public ::testing::Test {
 protected:
  CacheBaseTest() {
    auto build = std::make_shared<core::BuildSettings>();
    build->ClientVersion = 1010;
    _clientSettings = core::ClientSettingsService::Create(std::move(build));
    _clientSettingsSlot =
        std::make_unique<core::test::ScopedService<core::ClientSettingsService>>(_clientSettings);
    // Comes last because the settings service must be registered before the cache starts.
    cache->Initialize().Wait();
  }
  ~CacheBaseTest() override {
    // Stopped in the reverse order of the start, while the settings and device services are still
    // registered.
    cache->Uninitialize().Wait();
    _clientSettings->Uninitialize().Wait();
  }

  test_support::TempFolder folder;
  base::ScopedClockOverride clock;
  test_support::LogCapture logs;

 private:
  // Declared after the folder because its initializer reads the folder's path.
  core::test::ScopedService<plugins::IDeviceService> _deviceSlot{
      std::make_shared<test_support::FakeDeviceService>("30", folder.Path().string())};
  std::shared_ptr<core::ClientSettingsService> _clientSettings;
  std::unique_ptr<core::test::ScopedService<core::ClientSettingsService>> _clientSettingsSlot;

 protected:
  std::shared_ptr<ToyCache> cache = std::make_shared<ToyCache>();
};

TEST_F(CacheBaseTest, OwnNamesArePlainNamesOfThePattern) {
  // The longest accepted number is the largest int64_t, with 19 digits. The name with an embedded
  // NUL needs its explicit length of 10, or the string would end after "toy-1".
  const std::vector<std::pair<std::string, bool>> cases{
      {"toy-1.bin", true},
      {"toy-9223372036854775807.bin", true},
      {"toy-.bin", false},
      {"toy-12345678901234567890.bin", false},  // 20 digits
      {"toy--1.bin", false},
      {"toy-1.bin.tmp", false},
      {"toy-1.bi", false},
      {"../toy-1.bin", false},
      {"sub/toy-1.bin", false},
      {"toy-1/.bin", false},
      {std::string("toy-1\0.bin", 10), false},
      {"toys.json", false},
      {"", false},
  };
  for (const auto& [name, own] : cases) EXPECT_EQ(cache->IsOwnDataFileName(name), own) << name;
}

TEST_F(CacheBaseTest, AnyRecordTypeIsKeptUpToItsLimit) {
  ToyTable table;
  table.Name = "a";
  table.Rows = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    // The step gives each save a time of its own, so "oldest" is well defined: the third save
    // exceeds the limit of two and h0 goes.
    clock.Advance(base::Ticks{10});
    table.Name = "t" + std::to_string(i);
    cache->SaveData(table, "h" + std::to_string(i));
  }
  const auto infos = cache->Infos();
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].Hash, "h1");
  EXPECT_EQ(infos[1].Hash, "h2");
  EXPECT_TRUE(cache->IsOwnDataFileName(infos[1].FileName));
  EXPECT_EQ(infos[1].ClientVersion, 1010);
  const auto loaded = cache->LoadData(infos[1].FileName);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Name, "t2");
  EXPECT_EQ(loaded->Rows, (std::vector<int32_t>{1, 2, 3}));

  // The name fits the pattern but no entry lists it, so the load must refuse it.
  try {
    cache->LoadData("toy-1.bin");
    ADD_FAILURE() << "no failure";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "file not found: toy-1.bin");
  }
}

// The cap bounds what a load inflates: a file beyond it fails its load and goes.
TEST_F(CacheBaseTest, ARecordBeyondTheCapIsSavedButFailsItsLoad) {
  ToyTable table;
  // The 100 letters alone exceed the 64 bytes allowed, whatever the JSON adds around them.
  table.Name = std::string(100, 'x');
  cache->SaveData(table, "big");
  const auto infos = cache->Infos();
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_ANY_THROW(cache->LoadData(infos[0].FileName));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Error on loading cached data: "));
  EXPECT_TRUE(cache->Infos().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / infos[0].FileName));
}

}  // namespace
}  // namespace game
