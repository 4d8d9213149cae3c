/*
 * Fills keyed maps of child view models from lists of items and checks which children are made,
 * kept, removed and announced to the view. Sync and Extend drive the two kinds of setter, with
 * Creator counting the children made and Fill writing each item's value. Entries and Values read
 * the result back, the first through the view twin and the second from the map itself. Notices are
 * delivered by Frame(), so they are counted after a frame has run.
 */
#include "core/view_models/map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "support/view_models/row_view_models.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using test::RowLedger;
using test::RowViewModel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using MapRows = Map<int64_t, RowViewModel>;
using Item = test::KeyedRow;
using Items = std::vector<Item>;

int64_t KeyOf(const Item& item) { return item.first; }

class MapTest : public test::ViewModelTestApp {
 protected:
  // The delegate captures the fixture, so each call raises the shared creates counter; a test can
  // tell a kept child from a new one by whether the counter moved.
  MapRows::CreateDelegate Creator() {
    return [this] {
      ++creates;
      return std::make_shared<RowViewModel>();
    };
  }
  // Returns the child it was given, as the set callback must return one, though the map does not
  // store what comes back.
  static MapRows::Child Fill(const MapRows::Child& child, const Item& item) {
    child->Set(item.second);
    return child;
  }
  // Makes the keys of the map equal to those of the data: missing ones are created, others filled
  // again, and those not in the data removed.
  void Sync(MapRows& rows, const Items& data) {
    MapSetterExtensions::GetSetter(rows, data, KeyOf).Set<RowViewModel>(Creator(), Fill);
  }
  // Adds or updates but never removes. No set callback is passed, so the child takes the item's
  // value by its own means.
  void Extend(MapRows& rows, const Items& data) {
    MapSetterExtensions::GetSetter(rows, data, KeyOf).Add<RowViewModel>(Creator());
  }
  // The entries by key, read through the twin as a view does.
  static std::map<int64_t, RowViewModel*> Entries(const MapRows& rows) {
    std::map<int64_t, RowViewModel*> entries;
    rows.GetViewMap()->Enumerate(
        [&](const int64_t& key, const std::shared_ptr<IRootViewModel>& child) {
          entries[key] = dynamic_cast<RowViewModel*>(child.get());
        });
    return entries;
  }
  static std::map<int64_t, int32_t> Values(const MapRows& rows) {
    std::map<int64_t, int32_t> values;
    for (const auto& [key, child] : rows) values[key] = child->Value.Value();
    return values;
  }
  // The lambda holds its own copy of the twin and reads the count as each notice arrives, so
  // counts holds one number per notice, in order.
  std::unique_ptr<test::MemberNotices> Watch(const MapRows& rows) {
    const auto& twin = rows.GetViewMap();
    return std::make_unique<test::MemberNotices>(twin, [twin] { return twin->Count(); });
  }

  int32_t creates = 0;
};

TEST_F(MapTest, SyncByKeyKeepsTheChildOfAKeyAndNotifiesOnlyWhenTheKeysChange) {
  MapRows rows;
  auto notices = Watch(rows);

  Sync(rows, {{1, 10}, {2, 20}, {3, 30}});
  Frame();
  EXPECT_EQ(creates, 3);
  EXPECT_THAT(notices->counts, ElementsAre(3));
  auto first = Entries(rows);
  // Holding the old child keeps its address in use. Without this, a new child could be allocated
  // at the same address and the last comparison of the test would prove nothing.
  const std::shared_ptr<IRootViewModel> firstOfKey1 = rows.Item(1);

  // Every key again: each child set again, nothing made, nothing notified.
  Sync(rows, {{1, 11}, {2, 21}, {3, 31}});
  Frame();
  EXPECT_EQ(creates, 3);
  // The maps hold raw pointers, so equality here means the very same child objects, not children
  // with equal values.
  EXPECT_EQ(Entries(rows), first);
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{1, 11}, {2, 21}, {3, 31}}));
  EXPECT_THAT(notices->counts, ElementsAre(3));

  // 2, 3, 4: key 1 leaves, key 4 is made, 2 and 3 keep theirs.
  Sync(rows, {{2, 22}, {3, 32}, {4, 42}});
  Frame();
  auto now = Entries(rows);
  EXPECT_EQ(creates, 4);
  EXPECT_EQ(now.count(1), 0u);
  EXPECT_EQ(now[2], first[2]);
  EXPECT_EQ(now[3], first[3]);
  // The count stays 3 as one key left and one came, yet there is a second notice: the change of
  // keys matters, not the change of size.
  EXPECT_THAT(notices->counts, ElementsAre(3, 3));

  // A key that comes back gets a new child, never its old one.
  Sync(rows, {{1, 1}});
  EXPECT_EQ(creates, 5);
  EXPECT_NE(rows.Item(1).get(), firstOfKey1.get());
}

TEST_F(MapTest, AKeyTwiceInTheDataIsOneEntryGivenBothItemsInOrder) {
  MapRows rows;
  Sync(rows, {{1, 5}, {1, 6}});
  ASSERT_EQ(rows.Count(), 1);
  // The first item makes the child and the second finds it under the same key, so one child is
  // filled twice, with 5 and then 6.
  EXPECT_EQ(Entries(rows)[1]->given, (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(creates, 1);
}

TEST_F(MapTest, EmptyOrAbsentDataClears) {
  const Items* absent = nullptr;
  for (bool useAbsent : {false, true}) {
    SCOPED_TRACE(useAbsent);
    MapRows rows;
    Sync(rows, {{1, 1}, {2, 2}});
    Frame();
    // Watching starts after the frame that delivered the first fill, so the only notice counted is
    // that of the clearing.
    auto notices = Watch(rows);
    if (useAbsent) {
      // A null pointer to the items stands for absent data and must act as an empty list does.
      MapSetterExtensions::GetSetter(rows, absent, KeyOf).Set<RowViewModel>(Creator(), Fill);
    } else {
      Sync(rows, {});
    }
    Frame();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_THAT(notices->counts, ElementsAre(0));

    // Again on the empty map: nothing to tell.
    Sync(rows, {});
    rows.Clear();
    // Looking at the queue itself shows that no notice was even raised, without running a frame.
    EXPECT_EQ(toViewQueue->Count(), 0);
  }
}

TEST_F(MapTest, AnExtensionNeverRemovesAndNotifiesOnlyForANewKey) {
  MapRows rows;
  Sync(rows, {{1, 1}, {3, 3}});
  Frame();
  auto before = Entries(rows);
  auto notices = Watch(rows);

  // Key 3 is in the map and only gets a new value, key 5 is made, and key 1 stays though the data
  // lacks it. That gives 3 entries and a single notice.
  Extend(rows, {{3, 33}, {5, 55}});
  Frame();
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{1, 1}, {3, 33}, {5, 55}}));
  EXPECT_EQ(Entries(rows)[3], before[3]);
  EXPECT_THAT(notices->counts, ElementsAre(3));

  // None of these three calls brings a new key: one updates key 1, one has an empty list and one
  // has no list at all. The notices must stay at the one from before.
  Extend(rows, {{1, 11}});
  Extend(rows, {});
  MapSetterExtensions::Add(rows, KeyOf, std::optional<Items>());
  Frame();
  EXPECT_EQ(rows.Count(), 3);
  EXPECT_THAT(notices->counts, ElementsAre(3));
}

TEST_F(MapTest, ASyncStartedFromInsideACallbackOfTheSameMapIsIgnored) {
  MapRows rows;
  const Items inner = {{9, 9}};
  MapSetterExtensions::GetSetter(rows, Items{{1, 1}}, KeyOf)
      .Set<RowViewModel>(Creator(), [&](const MapRows::Child& child, const Item& item) {
        // Both calls run while the outer sync is still walking its data. Had either taken effect,
        // key 9 would be in the map, so a result of key 1 alone shows that both were ignored.
        MapSetterExtensions::GetSetter(rows, inner, KeyOf).Set<RowViewModel>(Creator(), Fill);
        MapSetterExtensions::GetSetter(rows, inner, KeyOf).Add<RowViewModel>(Creator());
        return Fill(child, item);
      });
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{1, 1}}));
}

TEST_F(MapTest, AFailingCallbackEndsTheSyncThereAndLeavesTheMapUsable) {
  MapRows rows;
  Sync(rows, {{1, 1}, {2, 2}});
  Frame();
  auto notices = Watch(rows);

  // Key 3 is added and filled, then key 4 is added before its callback throws. Keys 1 and 2 would
  // be removed only after all items are handled, so the map is left with 1, 2, 3 and 4.
  EXPECT_THROW(MapSetterExtensions::GetSetter(rows, Items{{3, 3}, {4, 99}}, KeyOf)
                   .Set<RowViewModel>(Creator(),
                                      [](const MapRows::Child& child, const Item& item) {
                                        if (item.second == 99) throw std::runtime_error("bad");
                                        return Fill(child, item);
                                      }),
               std::runtime_error);
  // Added entries stay, none was removed, nothing told.
  EXPECT_EQ(rows.Count(), 4);
  Frame();
  EXPECT_TRUE(notices->counts.empty());

  // The next sync must not be taken for one started inside the failed one. It removes 1, 3 and 4,
  // keeps 2 and raises one notice with a count of 1.
  Sync(rows, {{2, 2}});
  Frame();
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{2, 2}}));
  EXPECT_THAT(notices->counts, ElementsAre(1));
}

TEST_F(MapTest, AChildThatCreateHandsBackForASecondKeyIsRefused) {
  MapRows rows;
  Sync(rows, {{1, 1}});
  Frame();
  auto held = Entries(rows)[1];
  std::shared_ptr<RowViewModel> same = std::dynamic_pointer_cast<RowViewModel>(rows.Item(1));
  try {
    // Key 1 is already there, so create is first called for key 7, and it returns the child that
    // key 1 holds. One child under two keys is refused with an error naming the child's type and
    // both keys.
    MapSetterExtensions::GetSetter(rows, Items{{1, 1}, {7, 7}}, KeyOf).Set<RowViewModel>([&] {
      return same;
    });
    ADD_FAILURE() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("RowViewModel"));
    EXPECT_THAT(e.Message(), HasSubstr("key 1 of the map"));
    EXPECT_THAT(e.Message(), HasSubstr("key 7"));
  }
  // The refused key leaves no entry behind and key 1 keeps its child; nothing is queued for the
  // view.
  EXPECT_EQ(Entries(rows), (std::map<int64_t, RowViewModel*>{{1, held}}));
  EXPECT_EQ(toViewQueue->Count(), 0);

  Sync(rows, {{7, 7}});
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{7, 7}}));
}

TEST_F(MapTest, TheEntryKeepsItsChildWhateverSetHandsBack) {
  MapRows rows;
  auto other = std::make_shared<RowViewModel>();
  // The child is fixed when the entry is created; the one returned by the set callback does not
  // replace it.
  MapSetterExtensions::GetSetter(rows, Items{{1, 1}}, KeyOf)
      .Set<RowViewModel>(Creator(), [&](const MapRows::Child&, const Item&) { return other; });
  EXPECT_NE(Entries(rows)[1], other.get());
}

TEST_F(MapTest, ShortcutsUseTheItemTypeAndTheModelReachesEveryChild) {
  MapRows rows;
  // The shortcut takes no create callback, so the children are made without one being named here.
  MapSetterExtensions::Set(rows, KeyOf, Items{{1, 1}, {2, 2}});
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{1, 1}, {2, 2}}));

  const RowLedger ledger{100};
  const RowLedger* model = &ledger;
  // The model's offset of 100 is added to each value: item 2 becomes 102 and 3 becomes 103, key 1
  // is removed, and the Add after it brings 4 as 104.
  MapSetterExtensions::Set(rows, model, KeyOf, Items{{2, 2}, {3, 3}});
  MapSetterExtensions::Add(rows, model, KeyOf, Items{{4, 4}});
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{2, 102}, {3, 103}, {4, 104}}));
  for (const auto& [key, child] : rows) EXPECT_EQ(child->ledgers.back(), &ledger);

  const Items data = {{5, 5}};
  // A set callback of its own takes the place of the child's filling: it writes 5 - 100 = -95
  // straight into Value, so given stays empty.
  MapSetterExtensions::GetModelSetter(rows, data, KeyOf)
      .Set<RowViewModel>(model, Creator(),
                         [](const MapRows::Child& child, const RowLedger* const& m,
                            const Item& item) -> MapRows::Child {
                           child->Value.Set(item.second - m->offset);
                           return child;
                         });
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{5, -95}}));
  EXPECT_TRUE(Entries(rows)[5]->given.empty());

  MapSetterExtensions::Add(rows, KeyOf, Items{});
  EXPECT_EQ(rows.Count(), 1);
}

TEST_F(MapTest, MissingCallbacksAndAbsentKeysFail) {
  MapRows rows;
  Sync(rows, {{1, 1}});
  auto setter = MapSetterExtensions::GetSetter(rows, Items{{2, 2}}, KeyOf);
  try {
    // An explicit null callback is not the same as leaving the argument out, which other tests do.
    // It is refused before the map is touched: key 1 stays and key 2 is not added.
    setter.Set<RowViewModel>(Creator(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "set");
  }
  EXPECT_EQ(Values(rows), (std::map<int64_t, int32_t>{{1, 1}}));

  EXPECT_THROW(rows.Item(2), base::KeyNotFoundException);
  auto twin = rows.GetViewMap();
  EXPECT_THROW(twin->Item(2), base::KeyNotFoundException);
  EXPECT_EQ(twin->Item(1).get(), rows.Item(1).get());
}

TEST_F(MapTest, ATwinThatOutlivesItsMapShowsNothing) {
  auto rows = std::make_unique<MapRows>();
  Sync(*rows, {{1, 1}});
  auto twin = rows->GetViewMap();
  int32_t notices = 0;
  twin->OnChange().Subscribe([&] { ++notices; });
  // No frame has run since the sync, so a notice about key 1 could arrive only after the map is
  // gone. The frame below must deliver none, and the twin must then read as an empty map.
  rows.reset();
  Frame();
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(twin->Count(), 0);
  EXPECT_THROW(twin->Item(1), base::KeyNotFoundException);
  int32_t entries = 0;
  twin->Enumerate([&](const int64_t&, const std::shared_ptr<IRootViewModel>&) { ++entries; });
  EXPECT_EQ(entries, 0);
}

}  // namespace
}  // namespace core
