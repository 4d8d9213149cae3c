/*
 * Checks how Update and UpdateAll fold incoming data into held data while keeping the held objects
 * where a record matches. A toy record and the callbacks built by the helper write every merge,
 * addition and removal into the log of one owner, so a test can compare the final container and
 * also the order of the steps. Object identity is checked through the shared pointers and content
 * through the value. For the slow merge the record itself moves a fake clock, so no real time
 * passes.
 */
#include "game/models/common/updatable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "support/log_capture.h"

namespace game {
namespace {

using UpdatableExtensions::Update;
using UpdatableExtensions::UpdateAll;

// The owner passed down to the records: it logs what the merge did, in order.
struct Owner {
  std::vector<std::string> log;
};

// A toy record with an id and a value; its Update copies the value and notes the merge.
struct Item : core::ICacheEntity<int32_t> {
  Item(int32_t id, std::string value) : id(id), value(std::move(value)) {}
  int32_t Key() const override { return id; }
  // The line is logged before the value is overwritten, so it shows both sides: a held "a" merged
  // with an incoming "b" gives "update 1 a<-b".
  void Update(Owner& owner, Item& other) {
    owner.log.push_back("update " + std::to_string(id) + " " + value + "<-" + other.value);
    value = other.value;
    if (advanceOnUpdate) advanceOnUpdate->Advance(advance);
  }

  int32_t id;
  std::string value;
  // Not owned, and null unless a test wants a slow merge. When set, Update moves this clock
  // forward by the ticks below, so the merge seems to last that long.
  base::ScopedClockOverride* advanceOnUpdate = nullptr;
  base::Ticks advance{0};
};

using ItemPtr = std::shared_ptr<Item>;
using List = std::optional<std::vector<ItemPtr>>;

ItemPtr Make(int32_t id, std::string value = "") {
  return std::make_shared<Item>(id, std::move(value));
}

// Compares the id alone, so records whose values differ still match and are merged instead of
// being removed and added.
const UpdatableExtensions::Comparer<Item> kById = [](const Item& a, const Item& b) {
  return a.id == b.id;
};

// The text is captured by value, so the callback does not depend on the string it was built from.
// The log line is the text and the id, such as "add 4".
UpdatableExtensions::ItemCallback<Owner, Item> Note(const std::string& what) {
  return [what](Owner& owner, const ItemPtr& item) {
    owner.log.push_back(what + " " + std::to_string(item->id));
  };
}

TEST(UpdatableTest, ValueUpdateAnswersWhetherTheSlotChangedAndNanEqualsNan) {
  std::optional<base::DateTime> time;
  EXPECT_FALSE(Update(time, std::optional<base::DateTime>()));
  EXPECT_TRUE(Update(time, std::optional<base::DateTime>(base::DateTime(5))));
  EXPECT_FALSE(Update(time, std::optional<base::DateTime>(base::DateTime(5))));
  EXPECT_EQ(time, base::DateTime(5));

  double value = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal to itself under ==, so a plain comparison would report a change on every update
  // of a NaN slot.
  EXPECT_FALSE(Update(value, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(Update(value, 1.5));
  EXPECT_EQ(value, 1.5);

  std::shared_ptr<Item> reference;
  EXPECT_FALSE(Update(reference, std::shared_ptr<Item>()));
  auto item = Make(1);
  EXPECT_TRUE(Update(reference, item));
  EXPECT_FALSE(Update(reference, item));
  EXPECT_TRUE(Update(reference, Make(1)));  // another object: references compare by identity
}

TEST(UpdatableTest, SinglePartMergesInPlaceAndReportsOnlyAPartThatCameOrWent) {
  Owner owner;
  int replaced = 0;
  const std::function<void(Owner&)> onReplaced = [&](Owner&) { ++replaced; };

  auto held = Make(1, "a");
  // Both pointers share one object, so the later comparison with held shows whether the slot kept
  // it or took the incoming one.
  ItemPtr slot = held;
  Update(owner, slot, Make(1, "b"), onReplaced);
  EXPECT_EQ(slot, held);  // the same object, updated
  EXPECT_EQ(slot->value, "b");
  EXPECT_EQ(replaced, 0);

  Update(owner, slot, ItemPtr(), onReplaced);  // present to absent clears the slot
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(replaced, 1);

  Update(owner, slot, ItemPtr(), onReplaced);  // absent to absent: nothing
  EXPECT_EQ(replaced, 1);

  auto incoming = Make(2, "c");
  Update(owner, slot, incoming, onReplaced);  // absent to present adopts the incoming object
  EXPECT_EQ(slot, incoming);
  EXPECT_EQ(replaced, 2);
  // One line for four calls: clearing the slot and adopting an object do not go through the
  // record's Update.
  EXPECT_EQ(owner.log, std::vector<std::string>{"update 1 a<-b"});
}

TEST(UpdatableTest, SlowSinglePartMergeWarnsFromThirtyOneMilliseconds) {
  // The pair sits on both sides of the limit: 30 ms must stay silent and 31 ms must warn.
  for (const int64_t ms : {30, 31}) {
    SCOPED_TRACE(ms);
    base::ScopedClockOverride clock;
    test_support::LogCapture logs;
    Owner owner;
    ItemPtr slot = Make(1);
    auto incoming = Make(1);
    // It is the held record that advances the clock, because the merge calls Update on the object
    // already in the slot.
    slot->advanceOnUpdate = &clock;
    slot->advance = base::Ticks{ms * base::TicksPerMillisecond};
    Update(owner, slot, incoming);
    const std::string warning = "Item update (too slow): " + std::to_string(ms) + " ms";
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Warn, warning), ms == 31);
  }
}

TEST(UpdatableTest, ListMergeRemovesFromTheBackMergesMatchesAndAppendsNewRecords) {
  Owner owner;
  auto a = Make(1, "a");
  auto b = Make(2, "b");
  auto c = Make(3, "c");
  List held = std::vector<ItemPtr>{a, b, c};
  auto d = Make(4, "d");
  // Held 1, 2, 3 meets incoming 2, 4. Walking from the back, 3 has no match and goes, 2 is merged,
  // 1 goes, and only then is 4 appended, which is the order the log below expects.
  UpdateAll(owner, held, List(std::vector<ItemPtr>{Make(2, "b'"), d}), kById, Note("add"),
            Note("remove"));
  ASSERT_TRUE(held);
  EXPECT_EQ(*held, (std::vector<ItemPtr>{b, d}));
  EXPECT_EQ(b->value, "b'");
  EXPECT_EQ(owner.log,
            (std::vector<std::string>{"remove 3", "update 2 b<-b'", "remove 1", "add 4"}));
}

TEST(UpdatableTest, ListMergeOfAbsentListsAndLaterDuplicates) {
  Owner owner;
  auto a = Make(1, "a");
  List held = std::vector<ItemPtr>{a};
  // Absent is not the same as empty: an empty list would match nothing and so remove the record.
  UpdateAll(owner, held, List(), kById, Note("add"), Note("remove"));  // an absent list: no change
  EXPECT_EQ(*held, std::vector<ItemPtr>{a});

  List none;
  auto x = Make(7);
  auto y = Make(8);
  // The held side is absent here, yet the add callback still runs for each adopted record, giving
  // "add 7" and "add 8" in the log.
  UpdateAll(owner, none, List(std::vector<ItemPtr>{x, y}), kById, Note("add"));
  EXPECT_EQ(*none, (std::vector<ItemPtr>{x, y}));  // adopted as they are

  // A second incoming record of one id matches the one appended before it.
  auto first = Make(5, "first");
  // The second record with id 5 is dropped: the log has neither another "add 5" nor an "update 5",
  // so the first object stays as it was.
  UpdateAll(owner, held, List(std::vector<ItemPtr>{first, Make(5, "second")}), kById, Note("add"),
            Note("remove"));
  EXPECT_EQ(*held, std::vector<ItemPtr>{first});
  EXPECT_EQ(owner.log, (std::vector<std::string>{"add 7", "add 8", "remove 1", "add 5"}));
}

TEST(UpdatableTest, ListMergeWithoutComparerWarnsAndComparesIdentity) {
  test_support::LogCapture logs;
  Owner owner;
  auto a = Make(1, "a");
  List held = std::vector<ItemPtr>{a};
  // Equal in id and value but a different object, so only a comparison by identity tells the two
  // apart.
  auto copy = Make(1, "a");
  UpdateAll(owner, held, List(std::vector<ItemPtr>{copy}));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "UpdatableUtils.UpdateAll() Comparer not set!"));
  EXPECT_EQ(*held, std::vector<ItemPtr>{copy});  // not the same object: removed and added
}

TEST(UpdatableTest, DictionaryMergeAnnouncesBeforeMergingAndReusesFreedSlots) {
  using Map = std::optional<base::Dictionary<int32_t, ItemPtr>>;
  Owner owner;
  auto one = Make(1, "one");
  auto two = Make(2, "two");
  // Constructing in place gives a dictionary that is present but empty, as opposed to an absent
  // one.
  Map held{std::in_place};
  held->Add(1, one);
  held->Add(2, two);
  held->Add(3, Make(3, "three"));
  Map incoming{std::in_place};
  // The incoming order 4, 2, 1 differs from the held order on purpose: the log below follows the
  // held entries first and takes the new key last.
  incoming->Add(4, Make(4, "four"));
  incoming->Add(2, Make(2, "TWO"));
  incoming->Add(1, Make(1, "ONE"));

  UpdateAll<Owner, int32_t, Item>(
      owner, held, std::move(incoming),
      [](Owner& o, const int32_t& key, const ItemPtr&) {
        o.log.push_back("add " + std::to_string(key));
      },
      [](Owner& o, const int32_t& key, const ItemPtr&) {
        o.log.push_back("remove " + std::to_string(key));
      },
      [](Owner& o, const int32_t& key, const ItemPtr& old, const ItemPtr& now) {
        // The callback runs before the values are copied, so the old record still reads "one"
        // while the new one reads "ONE".
        o.log.push_back("changing " + std::to_string(key) + " " + old->value + "->" + now->value);
      });
  EXPECT_EQ(owner.log, (std::vector<std::string>{"changing 1 one->ONE", "update 1 one<-ONE",
                                                 "changing 2 two->TWO", "update 2 two<-TWO",
                                                 "remove 3", "add 4"}));
  std::vector<int32_t> order;
  for (const auto& [key, value] : *held) order.push_back(key);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 4}));  // 4 took 3's freed slot
  // The held objects survive under their keys; the incoming records only supplied their values.
  EXPECT_EQ((*held)[1], one);
  EXPECT_EQ((*held)[2], two);
}

TEST(UpdatableTest, KeyedListMergeMatchesByKey) {
  using Keyed = std::optional<core::CachedList<Item, int32_t>>;
  Owner owner;
  auto a = Make(1, "a");
  auto b = Make(2, "b");
  Keyed held{std::in_place};
  held->Add(a);
  held->Add(b);
  held->Add(Make(3, "c"));
  auto d = Make(4, "d");
  Keyed incoming{std::in_place};
  incoming->Add(d);
  // The match comes second in the incoming list, but the merged record keeps its held place in
  // front of the new one.
  incoming->Add(Make(1, "a'"));
  UpdateAll(owner, held, std::move(incoming), Note("add"), Note("remove"));
  EXPECT_EQ(held->AsReadOnly(), (std::vector<ItemPtr>{a, d}));
  // Lookup by key must follow the list, so the appended record has to be found under its own id.
  EXPECT_EQ(held->Get(4), d);
  EXPECT_EQ(owner.log,
            (std::vector<std::string>{"remove 3", "remove 2", "update 1 a<-a'", "add 4"}));

  // An absent incoming list leaves both held records in place, as with plain lists.
  Keyed none;
  UpdateAll(owner, held, std::move(none));
  EXPECT_EQ(held->Count(), 2);
}

}  // namespace
}  // namespace game
