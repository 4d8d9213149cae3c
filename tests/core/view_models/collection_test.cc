/*
 * Checks how a Collection fills itself from a data list, reuses its children and notifies the
 * view. Sync and Extend wrap the setter's Set and Add with a counting creator; tests then compare
 * child pointers, values and creations, while MemberNotices records the twin's count at each
 * notice delivered by Frame. Set updates children by index, moves surplus ones to a reuse cache
 * and draws on that cache before creating. Other tests cover comparers, nested calls, failing or
 * missing callbacks and children of the wrong type. The last one runs without the app fixture to
 * show that construction needs the queue service.
 */
#include "core/view_models/collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/map.h"
#include "core/view_models/simple_view_model.h"
#include "support/view_models/row_view_models.h"
#include "support/view_models/test_binder.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using test::NarrowRowViewModel;
using test::RowLedger;
using test::RowViewModel;
using test::WideRowViewModel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Rows = Collection<RowViewModel>;
using Data = std::vector<int32_t>;

class CollectionTest : public test::ViewModelTestApp {
 protected:
  // Counts the children it makes.
  Rows::CreateDelegate Creator() {
    return [this] {
      ++creates;
      return std::make_shared<RowViewModel>();
    };
  }
  // Without a set callback each child is filled by its own Set, which also records the item in
  // `given`.
  void Sync(Rows& rows, const Data& data) {
    CollectionSetterExtensions::GetSetter(rows, data).Set<RowViewModel>(Creator());
  }
  void Extend(Rows& rows, const Data& data) {
    CollectionSetterExtensions::GetSetter(rows, data).Add<RowViewModel>(Creator());
  }
  // Raw pointers serve to compare identity only; they keep no child alive, so they are meaningful
  // while the list or its cache still holds the child.
  static std::vector<RowViewModel*> Children(const Rows& rows) {
    std::vector<RowViewModel*> children;
    for (const auto& child : rows) children.push_back(child.get());
    return children;
  }
  static Data Values(const Rows& rows) {
    Data values;
    for (const auto& child : rows) values.push_back(child->Value.Value());
    return values;
  }
  // The count is read when a notice arrives, so `counts` tells both how many notices came and what
  // the view saw. The lambda holds its own copy of the twin pointer, as the local reference ends
  // with this call.
  std::unique_ptr<test::MemberNotices> Watch(const Rows& rows) {
    const auto& twin = rows.GetViewCollection();
    return std::make_unique<test::MemberNotices>(twin, [twin] { return twin->Count(); });
  }

  // Only calls through Creator count; children made by other lambdas or by the shortcuts do not
  // show up here.
  int32_t creates = 0;
};

TEST_F(CollectionTest, SyncByIndexKeepsEachChildAtItsIndexAndReusesTheRemovedOnes) {
  Rows rows;
  auto notices = Watch(rows);

  Sync(rows, {1, 2, 3});
  Frame();
  EXPECT_EQ(creates, 3);
  EXPECT_EQ(Values(rows), (Data{1, 2, 3}));
  EXPECT_THAT(notices->counts, ElementsAre(3));
  const std::vector<RowViewModel*> first = Children(rows);

  // The same data again: no child made, each one given its item again, and still a notice.
  Sync(rows, {1, 2, 3});
  Frame();
  EXPECT_EQ(creates, 3);
  EXPECT_EQ(Children(rows), first);
  EXPECT_EQ(first[2]->given, (Data{3, 3}));
  EXPECT_THAT(notices->counts, ElementsAre(3, 3));

  // Shrinking refills the first child; the third and then the second leave for the cache.
  Sync(rows, {7});
  Frame();
  EXPECT_EQ(Children(rows), std::vector<RowViewModel*>{first[0]});
  EXPECT_EQ(first[0]->Value.Value(), 7);
  EXPECT_THAT(notices->counts, ElementsAre(3, 3, 1));

  // Growing again takes them back from the cache into their old places.
  Sync(rows, {4, 5, 6});
  EXPECT_EQ(creates, 3);
  // The cache hands out the latest arrival first: the second child, cached last, returns to index
  // 1 and the third to index 2.
  EXPECT_EQ(Children(rows), first);
  EXPECT_EQ(Values(rows), (Data{4, 5, 6}));
}

TEST_F(CollectionTest, ClearedChildrenComeBackInReverseOrder) {
  Rows rows;
  Sync(rows, {1, 2, 3, 4});
  const std::vector<RowViewModel*> abcd = Children(rows);
  // The first Sync has not been delivered yet either, so three changes end in the single notice
  // checked below.
  auto notices = Watch(rows);

  // Clear caches the children front to back, and the last one cached comes out first, so index 0
  // receives the old fourth child. A shorter Set trims from the end instead, which is why it
  // restores the old places.
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0);
  Sync(rows, {5, 6, 7, 8});
  Frame();

  EXPECT_EQ(creates, 4);
  EXPECT_EQ(Children(rows), (std::vector<RowViewModel*>{abcd[3], abcd[2], abcd[1], abcd[0]}));
  EXPECT_THAT(notices->counts, ElementsAre(4));  // clear and sync in one frame: one notice
}

TEST_F(CollectionTest, OperationsThatChangeNothingQueueNothing) {
  // A typed null, from which GetSetter can tell the item type; a bare nullptr carries none.
  const Data* absent = nullptr;
  struct Case {
    const char* name;
    std::function<void(Rows&)> run;
  };
  const std::vector<Case> cases = {
      {"empty data on an empty collection", [this](Rows& r) { Sync(r, {}); }},
      {"absent data on an empty collection",
       [this, absent](Rows& r) {
         CollectionSetterExtensions::GetSetter(r, absent).Set<RowViewModel>(Creator());
       }},
      {"clear of an empty collection", [](Rows& r) { r.Clear(); }},
      {"extension by empty data", [this](Rows& r) { Extend(r, {}); }},
      {"extension by absent data",
       [this, absent](Rows& r) {
         CollectionSetterExtensions::GetSetter(r, absent).Add<RowViewModel>(Creator());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rows rows;
    c.run(rows);
    // Looks at the queue without running a frame: the point is that nothing was queued, not merely
    // that nothing arrived.
    EXPECT_EQ(toViewQueue->Count(), 0);
    EXPECT_EQ(rows.Count(), 0);
  }
}

TEST_F(CollectionTest, AbsentDataClearsIntoTheCache) {
  Rows rows;
  Sync(rows, {1, 2});
  const std::vector<RowViewModel*> ab = Children(rows);
  Frame();
  auto notices = Watch(rows);

  // An empty optional counts as absent data and empties the list.
  CollectionSetterExtensions::Set(rows, std::optional<Data>());
  Frame();
  EXPECT_THAT(notices->counts, ElementsAre(0));

  Sync(rows, {3, 4});
  // Reversed as after Clear; trimming from the end would have brought them back as ab[0], ab[1].
  EXPECT_EQ(Children(rows), (std::vector<RowViewModel*>{ab[1], ab[0]}));
  EXPECT_EQ(creates, 2);
}

TEST_F(CollectionTest, SeveralSyncsInOneFrameReachTheViewOnceInTheirFinalState) {
  Rows rows;
  auto notices = Watch(rows);
  Sync(rows, {1, 2, 3});
  Sync(rows, {1});
  Extend(rows, {8, 9});
  Frame();
  // The second frame shows that no further notice was left waiting. The view never sees the sizes
  // 3 and 1 in between, only the final {1, 8, 9}.
  Frame();
  EXPECT_THAT(notices->counts, ElementsAre(3));
  EXPECT_EQ(Values(rows), (Data{1, 8, 9}));
}

TEST_F(CollectionTest, ComparisonOrdersEverySyncButNotAnExtension) {
  Rows rows;
  // A three-way comparison: negative, zero or positive. The small values used here keep the
  // subtraction in range.
  rows.SetComparer([](const Rows::Child& a, const Rows::Child& b) {
    return a->Value.Value() - b->Value.Value();
  });
  Sync(rows, {5, 1, 4, 1, 3});
  EXPECT_EQ(Values(rows), (Data{1, 1, 3, 4, 5}));

  // Items go to the children standing at their index after the last sort.
  RowViewModel* smallest = Children(rows)[0];
  // The child at index 0 gets 9 and its neighbour 2, the other three are trimmed, and only then
  // does the sort swap the two. Sorting before trimming would leave 2 and 3.
  Sync(rows, {9, 2});
  EXPECT_EQ(Values(rows), (Data{2, 9}));
  EXPECT_EQ(Children(rows)[1], smallest);

  // Add leaves the comparer aside: 0 stays at the end although it is the smallest.
  Extend(rows, {0});
  EXPECT_EQ(Values(rows), (Data{2, 9, 0}));

  rows.ResetComparer();
  Sync(rows, {3, 2, 1});
  EXPECT_EQ(Values(rows), (Data{3, 2, 1}));
}

TEST_F(CollectionTest, AComparisonThatIsNoOrderStillSortsWithinTheList) {
  Rows rows;
  // Claims for any pair that the first comes before the second, in both directions. With such a
  // comparison std::sort has undefined behaviour and may leave its range, so the collection's sort
  // has to cope by itself.
  rows.SetComparer([](const Rows::Child&, const Rows::Child&) { return -1; });
  Data data(40);
  for (int32_t i = 0; i < 40; ++i) data[static_cast<size_t>(i)] = i;
  Sync(rows, data);
  Data values = Values(rows);
  // No particular order can be expected, so the values are sorted here and only the set of
  // children is compared.
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, data);  // every child once, none lost or read out of bounds (asan)
}

TEST_F(CollectionTest, ASyncStartedFromInsideACallbackOfTheSameCollectionIsIgnored) {
  Rows rows;
  int32_t sets = 0;
  const Data inner = {7, 7, 7, 7};
  CollectionSetterExtensions::GetSetter(rows, Data{1, 2})
      .Set<RowViewModel>(Creator(), [&](const Rows::Child& child, const int32_t& item) {
        ++sets;
        // The outer Set is still running, so both nested calls return without effect. Had they
        // run, the list would have grown towards four children and more than two would have been
        // made.
        CollectionSetterExtensions::GetSetter(rows, inner).Set<RowViewModel>(Creator());
        CollectionSetterExtensions::GetSetter(rows, inner).Add<RowViewModel>(Creator());
        child->Value.Set(item);
        return child;
      });
  EXPECT_EQ(sets, 2);
  EXPECT_EQ(Values(rows), (Data{1, 2}));
  EXPECT_EQ(creates, 2);
}

TEST_F(CollectionTest, IndexOutsideTheChildrenFailsAlsoThroughTheTwin) {
  auto rows = std::make_unique<Rows>();
  Sync(*rows, {1, 2});
  auto twin = rows->GetViewCollection();
  // The nearest invalid indexes on either side of the valid range 0 to 1.
  for (int32_t index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(rows->At(index), base::ArgumentOutOfRangeException);
    EXPECT_THROW(twin->Item(index), base::ArgumentOutOfRangeException);
  }
  EXPECT_EQ(twin->Item(1).get(), rows->At(1).get());
  EXPECT_EQ(twin->Count(), 2);

  // A twin that outlives its collection shows nothing and notifies nobody.
  int32_t notices = 0;
  twin->OnChange().Subscribe([&] { ++notices; });
  rows->Push();
  // The collection dies while its change still waits for a frame; the pending notice must then
  // reach nobody.
  rows.reset();
  Frame();
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(twin->Count(), 0);
  EXPECT_THROW(twin->Item(0), base::ArgumentOutOfRangeException);
}

TEST_F(CollectionTest, AFailingFillEndsTheSyncThereAndLeavesTheCollectionUsable) {
  Rows rows;
  Sync(rows, {1, 2, 3, 4});
  rows.Clear();
  Sync(rows, {1, 2});  // two children in the list, two in the cache
  Frame();
  const std::vector<RowViewModel*> before = Children(rows);
  auto notices = Watch(rows);

  // Throws before touching the child, so the child that fails keeps its old value while those
  // before it already have their new ones.
  auto failAt = [](int32_t bad) {
    return [bad](const Rows::Child& child, const int32_t& item) {
      if (item == bad) throw std::runtime_error("bad row");
      child->Value.Set(item);
      return child;
    };
  };
  // Fails at the child taken from the cache: the first two were updated, the third one goes back.
  EXPECT_THROW(CollectionSetterExtensions::GetSetter(rows, Data{10, 20, 99})
                   .Set<RowViewModel>(Creator(), failAt(99)),
               std::runtime_error);
  EXPECT_EQ(Values(rows), (Data{10, 20}));
  Frame();
  // The exception leaves Set before a notice is queued, even though two children were refilled.
  EXPECT_TRUE(notices->counts.empty());

  // Fails while updating in place: nothing trimmed.
  EXPECT_THROW(CollectionSetterExtensions::GetSetter(rows, Data{99})
                   .Set<RowViewModel>(Creator(), failAt(99)),
               std::runtime_error);
  // Trimming follows the updates, so a failure at index 0 keeps the second child in the list
  // although the data has only one item.
  EXPECT_EQ(Children(rows), before);

  Sync(rows, {1, 2, 3, 4});
  Frame();
  EXPECT_EQ(creates, 4);  // both cached children were still there
  EXPECT_EQ(Values(rows), (Data{1, 2, 3, 4}));
  EXPECT_THAT(notices->counts, ElementsAre(4));
}

TEST_F(CollectionTest, AChildHandedBackForASecondPlaceIsRefusedAndNothingMoves) {
  Rows rows;
  Sync(rows, {1, 2, 3});
  const std::vector<RowViewModel*> abc = Children(rows);
  // Keeps a handle on the child so that it can be handed back below while it sits in the cache.
  Rows::Child third = rows.At(2);
  Sync(rows, {1, 2});  // the third is cached
  Frame();

  // `set` hands back the child of index 0 for index 1.
  try {
    CollectionSetterExtensions::GetSetter(rows, Data{1, 2})
        .Set<RowViewModel>(Creator(), [&](const Rows::Child& child, const int32_t&) {
          // Accepting this would put one child at both index 0 and index 1.
          return child.get() == abc[1] ? rows.At(0) : child;
        });
    ADD_FAILURE() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("RowViewModel"));
    EXPECT_THAT(e.Message(), HasSubstr("index 0 of the collection"));
    EXPECT_THAT(e.Message(), HasSubstr("index 1"));
  }
  EXPECT_EQ(Children(rows), (std::vector<RowViewModel*>{abc[0], abc[1]}));

  // `set` hands back the cached child.
  try {
    // A child both listed and cached could later be handed out for a second place, so this is
    // refused as well.
    CollectionSetterExtensions::GetSetter(rows, Data{1})
        .Set<RowViewModel>(Creator(), [&](const Rows::Child&, const int32_t&) { return third; });
    ADD_FAILURE() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("the collection's reuse cache"));
  }
  EXPECT_EQ(Children(rows), (std::vector<RowViewModel*>{abc[0], abc[1]}));

  // `create` hands back the child of index 0 while the list grows past the cache.
  try {
    // Indexes 0 and 1 are updated in place and index 2 takes the cached third child. Only index 3
    // needs `create`, so the refusal names that index and the first three children stay.
    CollectionSetterExtensions::GetSetter(rows, Data{1, 2, 3, 4}).Set<RowViewModel>([&] {
      return rows.At(0);
    });
    ADD_FAILURE() << "no error";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("index 0 of the collection"));
    EXPECT_THAT(e.Message(), HasSubstr("index 3"));
  }
  EXPECT_EQ(Children(rows), (std::vector<RowViewModel*>{abc[0], abc[1], abc[2]}));

  // The collection goes on working.
  Sync(rows, {4, 5, 6, 7});
  EXPECT_EQ(Values(rows), (Data{4, 5, 6, 7}));
  // Three from the first Sync and one for index 3 now; the refused `create` above was not Creator
  // and is not counted.
  EXPECT_EQ(creates, 4);
}

TEST_F(CollectionTest, ShortcutsMakeChildrenByTheirConstructorAndFillThemByTheirOwnSet) {
  Rows rows;
  CollectionSetterExtensions::Set(rows, Data{3, 1, 2});
  EXPECT_EQ(Values(rows), (Data{3, 1, 2}));
  EXPECT_EQ(rows.At(0)->given, Data{3});

  // Data may also come through a shared pointer; Add appends its item behind the three children.
  CollectionSetterExtensions::Add(rows, std::make_shared<const Data>(Data{4}));
  EXPECT_EQ(Values(rows), (Data{3, 1, 2, 4}));

  // The model form gives every child the same model.
  const RowLedger ledger{100};
  const RowLedger* model = &ledger;
  CollectionSetterExtensions::Set(rows, model, Data{1, 2});
  CollectionSetterExtensions::Add(rows, model, Data{3});
  // Each row adds its item to the ledger's 100: 100 + 1 = 101.
  EXPECT_EQ(Values(rows), (Data{101, 102, 103}));
  for (const auto& child : rows) EXPECT_EQ(child->ledgers.back(), &ledger);
}

TEST_F(CollectionTest, CallbacksReplaceTheDefaults) {
  Rows rows;
  const RowLedger ledger{0};
  const RowLedger* model = &ledger;
  using Updater = Rows::ModelSetDelegate<WideRowViewModel, const RowLedger*, int32_t>;
  // Gets the child in its concrete type but returns the collection's child type, because the
  // returned pointer is what goes into the place.
  Updater updater = [&](const std::shared_ptr<WideRowViewModel>& child, const RowLedger* const& m,
                        const int32_t& item) -> Rows::Child {
    EXPECT_EQ(m, &ledger);
    child->Value.Set(item * 10);
    return child;
  };
  CollectionSetterExtensions::GetModelSetter(rows, Data{1, 2})
      .Set<WideRowViewModel>(
          model, [] { return std::make_shared<WideRowViewModel>(); }, updater);
  EXPECT_EQ(Values(rows), (Data{10, 20}));
  EXPECT_TRUE(rows.At(0)->given.empty());  // the child's own Set is not called

  // A `set` that hands back a fresh child puts it in the place.
  auto fresh = std::make_shared<WideRowViewModel>();
  // Creator makes plain RowViewModels, yet is not called here: two wide children already stand at
  // the two indexes.
  CollectionSetterExtensions::GetSetter(rows, Data{1, 2})
      .Set<WideRowViewModel>(
          Creator(),
          [&](const std::shared_ptr<WideRowViewModel>& child, const int32_t& item) -> Rows::Child {
            return item == 2 ? fresh : child;
          });
  EXPECT_EQ(rows.At(1).get(), fresh.get());
}

TEST_F(CollectionTest, MissingCallbacksFailBeforeTheCollectionIsTouched) {
  Rows rows;
  Sync(rows, {1});
  Frame();
  // Making a setter changes nothing yet; the same two setters serve all the cases, and each call
  // has to fail on its own.
  auto setter = CollectionSetterExtensions::GetSetter(rows, Data{5, 6});
  auto modelSetter = CollectionSetterExtensions::GetModelSetter(rows, Data{5, 6});
  const RowLedger ledger;
  const RowLedger* model = &ledger;
  struct Case {
    const char* param;
    std::function<void()> run;
  };
  // If both callbacks are null, the error names `create`, so that one is checked first.
  const std::vector<Case> cases = {
      {"create", [&] { setter.Set<RowViewModel>(nullptr); }},
      {"create", [&] { setter.Add<RowViewModel>(nullptr); }},
      {"create", [&] { setter.Set<RowViewModel>(nullptr, nullptr); }},
      {"set", [&] { setter.Set<RowViewModel>(Creator(), nullptr); }},
      {"create", [&] { modelSetter.Set<RowViewModel>(model, nullptr); }},
      {"updater", [&] { modelSetter.Set<RowViewModel>(model, Creator(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    try {
      c.run();
      ADD_FAILURE() << "no error";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
    // Holds after each case: had a call begun before checking its callbacks, the child would show
    // 5 or a notice would be queued.
    EXPECT_EQ(Values(rows), Data{1});
    EXPECT_EQ(toViewQueue->Count(), 0);
  }
}

TEST_F(CollectionTest, AReusedChildOfAnotherTypeFailsTheCast) {
  Rows rows;
  CollectionSetterExtensions::GetSetter(rows, Data{1, 2}).Set<WideRowViewModel>();
  rows.Clear();
  try {
    // Reuse does not look for a matching type: the cache offers a wide child, and the cast to the
    // narrow type fails instead of a new child being made.
    CollectionSetterExtensions::GetSetter(rows, Data{1}).Set<NarrowRowViewModel>();
    ADD_FAILURE() << "no error";
  } catch (const base::InvalidCastException& e) {
    EXPECT_THAT(e.Message(), HasSubstr("WideRowViewModel"));
    EXPECT_THAT(e.Message(), HasSubstr("NarrowRowViewModel"));
  }
  EXPECT_EQ(rows.Count(), 0);
  // The failed child went back to the cache and serves its own type again.
  CollectionSetterExtensions::GetSetter(rows, Data{1, 2}).Set<WideRowViewModel>();
  EXPECT_EQ(Values(rows), (Data{1, 2}));
}

class ListViewModel final : public RootSimpleViewModel {
 public:
  // The type is spelled out because the field needs the name of the alias Rows; using the alias
  // here would change the meaning of that name inside the class.
  Collection<RowViewModel> Rows;
  VIEW_MODEL(ListViewModel, RootSimpleViewModel, VM_FIELD(Rows))
};

TEST_F(CollectionTest, AViewFindsTheCollectionByItsFieldName) {
  auto list = std::make_shared<ListViewModel>();
  list->Enable();
  // The cast gives null if the name leads to something other than a collection, and the assertion
  // then stops the test before the pointer is used.
  auto* member = dynamic_cast<ICollection*>(test::TestBinder::Resolve(*list, "Rows"));
  ASSERT_NE(member, nullptr);
  // Both routes reach the same twin, so asking again does not make another one.
  EXPECT_EQ(member->GetViewCollection().get(), list->Rows.GetViewCollection().get());
}

TEST(CollectionWithoutQueueTest, ConstructionNamesTheMissingQueue) {
  // Runs once for Collection and once for Map; the constructor itself throws, so the failure line
  // after it is reached only if construction succeeds.
  for (bool map : {false, true}) {
    SCOPED_TRACE(map);
    try {
      if (map) {
        Map<int32_t, RowViewModel> rows;
      } else {
        Rows rows;
      }
      ADD_FAILURE() << "no exception";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), "Couldn't find ToViewQueue service.");
    }
  }
}

}  // namespace
}  // namespace core
