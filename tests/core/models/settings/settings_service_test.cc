/*
 * Checks how the settings services answer Get and Save on top of a storage, and when they go back
 * to that storage. A record, once found or saved, is served from cache slots that belong to the
 * service type and outlive a single service object, so tests that need a clean start use a type of
 * their own. CountingStorage stands below the service and counts what reaches it, which turns
 * caching into numbers that can be checked. For absent records the storage's revision decides
 * whether a new read is needed. Tests end a service with Uninitialize, after which Get and Save
 * throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/models/settings/client_settings_service.h"
#include "core/models/settings/dynamic_settings_service.h"
#include "support/app_fixture.h"

namespace core {
namespace {

// Carries the marker because some tests hand it to ObjectSettingsStorage, which files marked
// records only.
struct Choice {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "Choice";
  int Value = 0;
};

// Needs nothing but a name, since CountingStorage keys its maps by the type's FullName.
struct Saved {
  static constexpr std::string_view kSettingName = "Saved";
};

// No test stores a record of this type, so Get must answer null for it.
struct Unstored {
  static constexpr std::string_view kSettingName = "Unstored";
};

// Counts reads per record name; answers `accept` to saves and then serves the saved value.
class CountingStorage final : public IDynamicSettingsStorage {
 public:
  std::shared_ptr<const void> ReadRaw(const SettingType& type) override {
    std::lock_guard lock(_mutex);
    ++reads[std::string(type.FullName)];
    // Looking up a missing name creates a null entry, so an absent record reads as a null pointer
    // and is still counted as a read.
    return stored[std::string(type.FullName)];
  }
  // Counts refused saves too, but the stored value and the revision change only when the save is
  // accepted. Saving null overwrites the entry with null, which later reads as absent.
  bool SaveRaw(const SettingType& type, std::shared_ptr<const void> value) override {
    std::lock_guard lock(_mutex);
    ++saves;
    if (accept) stored[std::string(type.FullName)] = std::move(value);
    if (accept && revision) ++*revision;
    return accept;
  }
  std::optional<std::uint64_t> Revision() const override {
    std::lock_guard lock(_mutex);
    return revision;
  }

  // The tests touch these fields directly, without the lock, so they do it only while no other
  // thread is using the storage.
  std::map<std::string, int> reads;
  std::map<std::string, std::shared_ptr<const void>> stored;
  int saves = 0;
  bool accept = true;
  std::optional<std::uint64_t> revision;  // none: a storage that cannot tell

 private:
  // Mutable so that the const Revision can take the lock.
  mutable std::mutex _mutex;
};

// Each test uses its own service type: the cache slots are per type and process-wide.
template <int N>
class TestDynamicService final : public DynamicSettingsService<TestDynamicService<N>> {
 public:
  explicit TestDynamicService(std::shared_ptr<IDynamicSettingsStorage> storage)
      : DynamicSettingsService<TestDynamicService<N>>(std::move(storage)) {}
};

template <class T>
void ExpectUninitializedError(T&& call) {
  try {
    call();
    // Leaves this helper only; the calling test goes on with its next check. An exception of
    // another type is not caught here and fails the test itself.
    FAIL() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Service already uninitialized");
  }
}

TEST(SettingsServiceTest, ClientSettingsGiveTheVeryRecordOfCreate) {
  auto build = std::make_shared<BuildSettings>();
  build->ClientVersion = 1890;
  auto other = std::make_shared<Choice>();
  auto service = ClientSettingsService::Create(build, other);

  EXPECT_EQ(service->Get<BuildSettings>(), build);
  EXPECT_EQ(service->Get<BuildSettings>(), build);
  ISettingsService& asInterface = *service;
  // The interface must reach the same records as the concrete service does.
  EXPECT_EQ(asInterface.Get<Choice>(), other);
  EXPECT_EQ(service->Get<Unstored>(), nullptr);
  service->Uninitialize().Wait();
}

using ClientSettingsRegistrationTest = test::AppFixture;

TEST_F(ClientSettingsRegistrationTest, ServesThroughTheApplicationAndItsInterface) {
  auto build = std::make_shared<BuildSettings>();
  Add<ClientSettingsService, ISettingsService>(ClientSettingsService::Create(build));
  app.Initialize();
  EXPECT_EQ(App::Get<ISettingsService>()->Get<BuildSettings>(), build);
  EXPECT_EQ(App::Get<ClientSettingsService>()->Get<BuildSettings>(), build);
}

TEST(SettingsServiceTest, MissingStorageNamesTheArgument) {
  try {
    ClientSettingsService service(nullptr);
    FAIL() << "no error";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "storage");
  }
  EXPECT_THROW(ClientSettingsService::Create(nullptr), base::ArgumentNullException);
}

TEST(SettingsServiceTest, ARecordIsReadOnceAnAbsentOneEveryTime) {
  auto storage = std::make_shared<CountingStorage>();
  // Placed straight into the map, so the service knows nothing of it until its first read.
  storage->stored["Choice"] = std::make_shared<Choice>(Choice{4});
  auto service = std::make_shared<TestDynamicService<1>>(storage);

  auto first = service->Get<Choice>();
  EXPECT_EQ(service->Get<Choice>(), first);
  EXPECT_EQ(first->Value, 4);
  EXPECT_EQ(storage->reads["Choice"], 1);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(service->Get<Unstored>(), nullptr);
  // This storage has no revision, so the service cannot know whether an absent record has appeared
  // since and asks again on each of the three calls.
  EXPECT_EQ(storage->reads["Unstored"], 3);
  service->Uninitialize().Wait();
}

// A storage with a revision is read for an absent type again only once the revision moved;
// every Get answers what the storage then holds.
TEST(SettingsServiceTest, AnAbsentRecordIsReadAgainOnceItsStorageChanged) {
  auto storage = std::make_shared<CountingStorage>();
  storage->revision = 7;
  auto service = std::make_shared<TestDynamicService<7>>(storage);

  // The first Get reads the storage and remembers that the type was absent at revision 7; the
  // other two find the revision unchanged and do not read.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(service->Get<Choice>(), nullptr);
  EXPECT_EQ(storage->reads["Choice"], 1) << "absent at revision 7";

  auto stored = std::make_shared<Choice>(Choice{5});
  storage->stored["Choice"] = stored;  // behind the service's back
  EXPECT_EQ(service->Get<Choice>(), nullptr) << "the storage did not say it changed";
  storage->revision = 8;
  // Revision 8 differs from the remembered 7, so this Get reads a second time and finds the
  // record. The next one is answered from the cache, which keeps the count at 2.
  EXPECT_EQ(service->Get<Choice>(), stored);
  EXPECT_EQ(service->Get<Choice>(), stored);
  EXPECT_EQ(storage->reads["Choice"], 2);

  auto changed = std::make_shared<Choice>(Choice{6});
  // The accepted save moves the revision to 9 and caches the record, so the Get after it needs no
  // read.
  service->Save(changed);
  EXPECT_EQ(service->Get<Choice>(), changed);
  // Moves the revision to 10 and empties the slot. The following Get makes the third read and
  // notes the absence at 10, which answers the one after it.
  service->Save(std::shared_ptr<const Choice>());  // removes the record
  EXPECT_EQ(service->Get<Choice>(), nullptr);
  EXPECT_EQ(service->Get<Choice>(), nullptr);
  EXPECT_EQ(storage->reads["Choice"], 3) << "read once after the removal, then known absent";

  // The next start forgets what this one found absent.
  service->Uninitialize().Wait();
  // The revision stays at 10, the value at which the type was last found absent. Had that note
  // survived the restart, the next service would answer null without reading.
  storage->stored["Choice"] = stored;
  auto next = std::make_shared<TestDynamicService<7>>(storage);
  EXPECT_EQ(next->Get<Choice>(), stored);
  next->Uninitialize().Wait();
}

// The in-memory storage moves its revision with every put and clear, so a record put after the
// service found its type absent is answered; a second service of the type over another storage
// reads its own.
TEST(SettingsServiceTest, AnInMemoryRecordPutAfterAnAbsentGetIsAnswered) {
  auto storage = std::make_shared<ObjectSettingsStorage>();
  auto service = std::make_shared<ClientSettingsService>(storage);
  EXPECT_EQ(service->Get<Choice>(), nullptr);
  const auto before = storage->Revision();

  // A second service of the same type, over its own storage, runs while the first is still in use.
  // Neither may see the other's records, though both go through the same per-type slots.
  auto other = ClientSettingsService::Create(std::make_shared<BuildSettings>(),
                                             std::make_shared<Choice>(Choice{2}));
  ASSERT_NE(other->Get<Choice>(), nullptr);
  EXPECT_EQ(other->Get<Choice>()->Value, 2);
  other->Uninitialize().Wait();

  EXPECT_EQ(service->Get<Choice>(), nullptr);
  auto put = std::make_shared<Choice>(Choice{3});
  storage->Put(put);
  // Only a difference is checked; the tests rely on neither the starting value nor the size of the
  // step.
  EXPECT_NE(storage->Revision(), before);
  EXPECT_EQ(service->Get<Choice>(), put);
  EXPECT_EQ(service->Get<Unstored>(), nullptr);
  const auto beforeClear = storage->Revision();
  storage->Clear();
  EXPECT_NE(storage->Revision(), beforeClear);
  service->Uninitialize().Wait();
}

TEST(SettingsServiceTest, ASavedRecordIsServedWithoutAStorageRead) {
  auto storage = std::make_shared<CountingStorage>();
  auto service = std::make_shared<TestDynamicService<2>>(storage);
  auto saved = std::make_shared<Choice>(Choice{9});

  service->Save(saved);
  EXPECT_EQ(service->Get<Choice>(), saved);
  // Indexing the map gives 0 for a name that was never read.
  EXPECT_EQ(storage->reads["Choice"], 0);

  storage->accept = false;  // a refused save leaves the cached record
  service->Save(std::make_shared<const Choice>());
  EXPECT_EQ(service->Get<Choice>(), saved);
  // The refused save reached the storage as well, so both attempts are counted.
  EXPECT_EQ(storage->saves, 2);
  service->Uninitialize().Wait();
}

TEST(SettingsServiceTest, TheNextStartRereadsReadRecordsAndKeepsSavedOnes) {
  auto storage = std::make_shared<CountingStorage>();
  storage->stored["Choice"] = std::make_shared<Choice>();
  auto service = std::make_shared<TestDynamicService<3>>(storage);
  service->Get<Choice>();
  auto saved = std::make_shared<Saved>();
  service->Save(saved);
  service->Uninitialize().Wait();

  auto next = std::make_shared<TestDynamicService<3>>(storage);
  next->Get<Choice>();
  // One read for each start: the record that came from the storage is not carried over, while
  // Saved below is still served from the cache without any read.
  EXPECT_EQ(storage->reads["Choice"], 2);
  EXPECT_EQ(next->Get<Saved>(), saved);
  EXPECT_EQ(storage->reads["Saved"], 0);
  next->Uninitialize().Wait();
}

// A record a start saved without reading it stays cached after the service is gone (the store
// of a later start holds it too); only the reset lets an application over another storage (a
// test's fresh data folder) read that storage.
TEST(SettingsServiceTest, TheTestResetDropsRecordsSavedWithoutARead) {
  auto storage = std::make_shared<CountingStorage>();
  auto first = std::make_shared<TestDynamicService<6>>(storage);
  auto saved = std::make_shared<Choice>(Choice{4});
  first->Save(saved);
  first->Uninitialize().Wait();

  auto other = std::make_shared<CountingStorage>();
  auto stale = std::make_shared<TestDynamicService<6>>(other);
  // `other` has no Choice, so this record can only come from the cache that the first service
  // filled.
  EXPECT_EQ(stale->Get<Choice>(), saved) << "the cache outlives the services";
  stale->Uninitialize().Wait();

  // Without this call `fresh` would also get the saved record, and the read count of `other` would
  // stay at 0.
  SettingsCache<TestDynamicService<6>>::ResetForTesting();
  auto fresh = std::make_shared<TestDynamicService<6>>(other);
  EXPECT_EQ(fresh->Get<Choice>(), nullptr);
  EXPECT_EQ(other->reads["Choice"], 1);
  fresh->Uninitialize().Wait();
}

TEST(SettingsServiceTest, GetAndSaveFailAfterUninitialise) {
  auto storage = std::make_shared<CountingStorage>();
  auto service = std::make_shared<TestDynamicService<4>>(storage);
  service->Uninitialize().Wait();
  ExpectUninitializedError([&] { service->Get<Choice>(); });
  ExpectUninitializedError([&] { service->Save(std::make_shared<Choice>()); });
  // The refusal comes before the storage is reached.
  EXPECT_EQ(storage->saves, 0);
}

TEST(SettingsServiceTest, GetAndSaveFromSeveralThreads) {
  auto storage = std::make_shared<CountingStorage>();
  storage->stored["Choice"] = std::make_shared<Choice>(Choice{1});
  auto service = std::make_shared<TestDynamicService<5>>(storage);
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      for (int n = 0; n < 200; ++n) {
        auto choice = service->Get<Choice>();
        // The record is there from the start and is only replaced, so a null would mean that a
        // save leaves a moment with no record. Value is 1 or 2, depending on how far the saves
        // have come.
        ASSERT_NE(choice, nullptr);
        EXPECT_GE(choice->Value, 1);
        service->Get<Unstored>();
      }
    });
  }
  for (int n = 0; n < 50; ++n) service->Save(std::make_shared<Choice>(Choice{2}));
  // The readers must be done before Uninitialize: a Get after it throws, and an exception that
  // leaves a thread function ends the process.
  for (auto& reader : readers) reader.join();
  service->Uninitialize().Wait();
}

}  // namespace
}  // namespace core
