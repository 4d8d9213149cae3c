/*
 * Checks how ObjectSettingsStorage files records by type while it walks the fields of an object
 * given to Put or PutReplacing. The record types below carry compile-time markers, which decide
 * whether an object is stored, walked for records, or not entered. Most checks compare pointers:
 * what Read returns must be the very record inside the object that was put, still owned by that
 * object. The two ways of putting differ on a repeated type: Put fails but keeps what it had
 * already filed, while PutReplacing overwrites earlier entries and changes nothing when it fails.
 */
#include "core/models/settings/object_settings_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/models/settings/setting_record_define.h"

namespace core {
namespace object_settings_storage_test {

struct Inner {
  static constexpr bool kSetting = true;
  // The tests see this name again as Type->FullName, and the one of Other as the key in the
  // duplicate error, so a rename has to be carried into those expected texts.
  static constexpr std::string_view kSettingName = "Inner";
  int Value = 0;
  JSON_RECORD_DECL(Inner, JF(Value, "v"));
};

// StoredReply can hold this type twice, by value and as an optional, which is how a test makes one
// object contain a duplicate.
struct Other {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "Other";
  std::string Text;
  JSON_RECORD_DECL(Other, JF(Text, "t"));
};

// Not marked, but holds records in each form a field may take.
struct StoredReply {
  static constexpr std::string_view kSettingName = "Reply";
  int Number = 7;
  std::shared_ptr<Inner> Shared;
  Other ByValue;
  std::optional<Other> Optional;
  Inner Property;  // stands for a property: not walked
  // The order of the fields matters: Shared comes before ByValue, and tests rely on Inner being
  // filed before Other. Property is listed with JP, not JF, and is passed over; if it were walked,
  // a reply with Shared set would hold two Inner records and be refused as a duplicate.
  JSON_RECORD_DECL(StoredReply, JF(Number, "n"), JF(Shared, "s"), JF(ByValue, "v"),
                   JF(Optional, "o"), JP(Property, "p"));
};

// Marked itself and holding another marked record by value, so a single Put has to give two
// entries.
struct MarkedOuter {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "MarkedOuter";
  Inner Nested;
  JSON_RECORD_DECL(MarkedOuter, JF(Nested, "n"));
};

}  // namespace object_settings_storage_test
}  // namespace core

SETTING_RECORD_DEFINE(core::object_settings_storage_test::Inner);
SETTING_RECORD_DEFINE(core::object_settings_storage_test::Other);
SETTING_RECORD_DEFINE(core::object_settings_storage_test::StoredReply);
SETTING_RECORD_DEFINE(core::object_settings_storage_test::MarkedOuter);

namespace core {
namespace {

using object_settings_storage_test::Inner;
using object_settings_storage_test::MarkedOuter;
using object_settings_storage_test::Other;
using object_settings_storage_test::StoredReply;

// Record is never null by default, so an empty storage after a Put shows that the object was not
// entered, not that it had nothing to give.
struct StaticData {
  static constexpr bool kSettingSkip = true;
  std::shared_ptr<Inner> Record = std::make_shared<Inner>();
  JSON_RECORD(StaticData, JF(Record, "r"));
};

// Carries its base's marker.
struct DerivedSkip : StaticData {};

// Has no marker of its own, so a Put files one Other or nothing, depending on whether the optional
// is filled.
struct OptionalOnly {
  std::optional<Other> Optional;
  JSON_RECORD(OptionalOnly, JF(Optional, "o"));
};

// Lists no fields; the storage gets its record by calling ReadSettings, and a null answer counts
// as nothing to store.
struct Reader {
  std::shared_ptr<const Other> ReadSettings() const { return read; }
  std::shared_ptr<const Other> read;
};

TEST(ObjectSettingsStorageTest, StoresTheRecordsOfAnUnmarkedObjectButNotTheObject) {
  ObjectSettingsStorage storage;
  auto reply = std::make_shared<StoredReply>();
  reply->Shared = std::make_shared<Inner>(Inner{3});
  reply->ByValue.Text = "by value";

  storage.Put(reply);

  EXPECT_EQ(storage.Read<Inner>(), reply->Shared);
  auto other = storage.Read<Other>();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other.get(), &reply->ByValue);  // the field itself, not a copy
  // StoredReply has a setting name but no kSetting marker, and the name alone does not make it a
  // stored record.
  EXPECT_EQ(storage.Read<StoredReply>(), nullptr);
  // From here the reply lives only through pointers handed out for its parts. `other` points into
  // the reply, so the next read is valid only because it shares ownership of the whole object.
  reply.reset();
  EXPECT_EQ(other->Text, "by value");  // the record keeps its owner alive
}

TEST(ObjectSettingsStorageTest, SkipMarkedObjectsAreNotEntered) {
  ObjectSettingsStorage storage;
  storage.Put(std::make_shared<StaticData>());
  storage.Put(std::make_shared<DerivedSkip>());
  EXPECT_EQ(storage.Read<Inner>(), nullptr);
}

TEST(ObjectSettingsStorageTest, AMarkedRecordIsStoredAndWalked) {
  ObjectSettingsStorage storage;
  auto outer = std::make_shared<MarkedOuter>();
  storage.Put(outer);
  EXPECT_EQ(storage.Read<MarkedOuter>(), outer);
  // Nested has no shared pointer of its own, so the address is compared: the entry points into
  // `outer`.
  EXPECT_EQ(storage.Read<Inner>().get(), &outer->Nested);
}

TEST(ObjectSettingsStorageTest, AReaderStoresWhatItReads) {
  ObjectSettingsStorage storage;
  auto reader = std::make_shared<Reader>();
  storage.Put(reader);  // reads nothing: nothing stored
  EXPECT_EQ(storage.Read<Other>(), nullptr);

  // The same reader is put twice; its record is fetched anew on each Put, so the change made here
  // is seen.
  reader->read = std::make_shared<Other>(Other{"read"});
  storage.Put(reader);
  EXPECT_EQ(storage.Read<Other>(), reader->read);
}

TEST(ObjectSettingsStorageTest, ASecondRecordOfOneTypeFailsAndKeepsTheFirst) {
  ObjectSettingsStorage storage;
  auto first = std::make_shared<Other>(Other{"first"});
  storage.Put(first);

  auto reply = std::make_shared<StoredReply>();
  reply->Shared = std::make_shared<Inner>();  // visited before the duplicate
  try {
    // The walk files Shared as Inner, then meets ByValue, whose type `first` already occupies, and
    // throws. Put does not roll back, so the Inner stays, as the last check shows.
    storage.Put(reply);
    FAIL() << "no duplicate-key error";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: Other");
  }
  EXPECT_EQ(storage.Read<Other>(), first);
  EXPECT_EQ(storage.Read<Inner>(), reply->Shared);
}

// A later reply's records replace the earlier ones of their types; a reply holding a type twice
// is refused whole, so the storage keeps what the last good reply filed.
TEST(ObjectSettingsStorageTest, AReplacingPutReplacesByTypeAndIsAllOrNothing) {
  ObjectSettingsStorage storage;
  auto first = std::make_shared<StoredReply>();
  first->Shared = std::make_shared<Inner>(Inner{1});
  // Two entries come back although StoredReply has four record fields: Optional is empty and
  // Property is not walked.
  const auto stored = storage.PutReplacing(first);
  ASSERT_EQ(stored.size(), 2u);  // walk order: the shared field, then the one held by value
  EXPECT_EQ(stored[0].Type->FullName, "Inner");
  EXPECT_EQ(stored[0].Record, first->Shared);
  EXPECT_EQ(stored[1].Record.get(), &first->ByValue);

  auto second = std::make_shared<OptionalOnly>();
  second->Optional.emplace().Text = "second";
  EXPECT_EQ(storage.PutReplacing(second).size(), 1u);
  EXPECT_EQ(storage.Read<Other>().get(), &*second->Optional);
  EXPECT_EQ(storage.Read<Inner>(), first->Shared);  // a type the reply lacks stays

  auto twice = std::make_shared<StoredReply>();
  twice->Shared = std::make_shared<Inner>(Inner{2});
  twice->Optional.emplace();  // a second Other beside ByValue
  try {
    // The walk finds Inner{2}, then Other in ByValue and again in Optional. Unlike Put, the
    // failure leaves no trace: Inner is still the one from `first` and Other the one from
    // `second`.
    storage.PutReplacing(twice);
    // Does not leave the test, as FAIL would, so the checks on the kept records still run.
    ADD_FAILURE() << "no failure";
  } catch (const base::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "An item with the same key has already been added. Key: Other");
  }
  EXPECT_EQ(storage.Read<Inner>(), first->Shared);
  EXPECT_EQ(storage.Read<Other>().get(), &*second->Optional);
  EXPECT_THROW(storage.PutReplacing(std::shared_ptr<StoredReply>()), base::ArgumentNullException);
}

TEST(ObjectSettingsStorageTest, AnOptionalRecordIsStoredWhenPresent) {
  ObjectSettingsStorage storage;
  auto holder = std::make_shared<OptionalOnly>();
  storage.Put(holder);
  EXPECT_EQ(storage.Read<Other>(), nullptr);
  // The first holder filed nothing, so this Put of an Other does not collide with an earlier
  // entry.
  holder = std::make_shared<OptionalOnly>(OptionalOnly{Other{"there"}});
  storage.Put(holder);
  EXPECT_EQ(storage.Read<Other>().get(), &*holder->Optional);
}

TEST(ObjectSettingsStorageTest, PutOfNothingNamesTheArgument) {
  ObjectSettingsStorage storage;
  try {
    storage.Put(std::shared_ptr<Inner>());
    FAIL() << "no error";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "setting");
  }
}

TEST(ObjectSettingsStorageTest, PutAndReadFromSeveralThreads) {
  ObjectSettingsStorage storage;
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        // The returned pointer keeps the record alive even if the writer clears the storage before
        // Value is read. A null result is normal here, since the reader may look between a Clear
        // and the next Put.
        if (auto inner = storage.Read<Inner>()) {
          EXPECT_EQ(inner->Value, 5);
        }
        storage.Read<Other>();
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    storage.Put(std::make_shared<Inner>(Inner{5}));
    storage.Put(std::make_shared<Other>());
    // Needed in each round: without it the second round's Put of Inner would fail as a duplicate
    // key.
    storage.Clear();
  }
  // Must come before the joins, because the readers loop until they see it.
  stop.store(true);
  for (auto& reader : readers) reader.join();
}

}  // namespace
}  // namespace core
