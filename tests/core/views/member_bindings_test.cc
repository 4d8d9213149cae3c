/*
 * Checks the bindings that tie view model members to objects: collections, maps, triggers and
 * commands. SetUp builds an inactive screen holding a view and a list object; a test adds a
 * binding to the list, sets its path, and activates the screen to bind it. Changes to the model
 * are queued and reach the views in RunFrame, and the tests run a second frame before they read
 * the text of newly bound items. Item views no longer needed go inactive and wait in a cache for
 * reuse.
 */
#include "core/views/collection_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/map.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/views/command_binding.h"
#include "core/views/map_binding.h"
#include "core/views/trigger_binding.h"
#include "core/views/view.h"
#include "platform/engine/game_object.h"
#include "support/views/hand_collection.h"
#include "support/views/test_bindings.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;

class RowItemViewModel final : public RootSimpleViewModel {
 public:
  StringProperty Title;
  VIEW_MODEL(RowItemViewModel, RootSimpleViewModel, VM_FIELD(Title))
};

using test::HandCollection;

// A map member whose entries the test sets by hand, kept in the given order.
class HandMap final : public IMap<int32_t> {
 public:
  // The twin is built over this map and shared with the queue, so it may outlive the map. Detach
  // cuts the tie while entries still exists, since a destructor's body runs before its members are
  // destroyed.
  ~HandMap() override { _twin->Detach(); }
  int32_t Count() const override { return static_cast<int32_t>(entries.size()); }
  std::shared_ptr<IRootViewModel> Item(const int32_t& key) const override {
    // A linear search: with duplicate keys the first entry wins, and an unknown key throws rather
    // than giving null.
    for (const auto& [k, vm] : entries) {
      if (k == key) return vm;
    }
    throw base::KeyNotFoundException();
  }
  void Enumerate(const MapEntryVisitor<int32_t>& visit) const override {
    for (const auto& [key, vm] : entries) visit(key, vm);
  }
  const std::shared_ptr<ViewMap<int32_t>>& GetViewMap() const override { return _twin; }
  // Puts the twin in the queue and returns, so views see the change when a frame runs, not during
  // the call.
  void Push() override { _queue->Enqueue(_twin); }
  // Replaces the whole list without working out what changed; comparing old and new keys is left
  // to the receiving side. Changing entries directly queues nothing.
  void SetEntries(std::vector<std::pair<int32_t, std::shared_ptr<IRootViewModel>>> next) {
    entries = std::move(next);
    Push();
  }

  std::vector<std::pair<int32_t, std::shared_ptr<IRootViewModel>>> entries;

 private:
  std::shared_ptr<ViewMap<int32_t>> _twin = std::make_shared<ViewMap<int32_t>>(*this);
  Dep<ToViewQueue> _queue = PullRequired<ToViewQueue>();
};

class ListsViewModel final : public RootSimpleViewModel {
 public:
  HandCollection Rows;
  HandMap Cells;
  Trigger Ping;
  std::vector<int> pressed;
  void Press() { pressed.push_back(1); }
  VIEW_MODEL(ListsViewModel, RootSimpleViewModel, VM_FIELD(Rows), VM_FIELD(Cells), VM_FIELD(Ping),
             VM_COMMAND(Press))
};

class RowsBinding final : public CollectionBinding {};

class CellsBinding final : public IntMapBinding {};

class MemberBindingsTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Kept inactive so that a test can set Path and Template before the binding comes to life with
    // the screen.
    screen->SetActive(false);
    screen->AddComponent<View<ListsViewModel>>();
    list = GameObject::Create("List", *screen);
    list->SetLayer(5);
    // Has no parent, so the template itself never shows up among the list's children that Items()
    // reads.
    rowTemplate = GameObject::Create("Row");
    rowTemplate->SetActive(false);
    rowTemplate->AddComponent<View<>>();
    // The path names RowItemViewModel's Title, so the text shows which row a copy is bound to.
    rowTemplate->AddComponent<test::TestTextBinding>()->Path.SetPath("Title");
  }
  ListsViewModel& Model() const {
    // The tests call this only after activating the screen. The cast is to a reference, so a view
    // model of another type throws std::bad_cast.
    return dynamic_cast<ListsViewModel&>(
        *screen->GetComponent<IView>()->DataContext()->ViewModel());
  }
  static std::shared_ptr<IRootViewModel> Row(const std::string& title) {
    auto row = std::make_shared<RowItemViewModel>();
    row->Title.Set(title);
    return row;
  }
  // The item objects under the list, in sibling order: name, active, and what their text showed.
  struct ItemState {
    std::string name;
    bool active;
    std::string shown;
    friend bool operator==(const ItemState&, const ItemState&) = default;
  };
  std::vector<ItemState> Items() const {
    std::vector<ItemState> items;
    for (const auto& child : list->Children()) {
      auto text = child->GetComponent<test::TestTextBinding>();
      // Takes the last text shown, or "" if there was none. A freed view keeps its last text, so
      // an inactive item can still report "a".
      items.push_back({child->Name(), child->ActiveSelf(),
                       text && !text->shown.empty() ? text->shown.back() : ""});
    }
    return items;
  }
  // Rises when the view at this position is bound again, which tells a view left alone from one
  // rebound to the same text.
  int Binds(std::size_t child) const {
    return list->GetChild(child)->GetComponent<test::TestTextBinding>()->binds;
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> list;
  std::shared_ptr<GameObject> rowTemplate;
};

TEST_F(MemberBindingsTest, ACollectionKeepsItsItemViewsByPositionAndReusesTheLastFreedFirst) {
  auto rows = list->AddComponent<RowsBinding>();
  rows->Path.SetPath("Rows");
  rows->Template = rowTemplate;
  screen->SetActive(true);
  auto a = Row("a");
  auto b = Row("b");
  auto c = Row("c");
  Model().Rows.SetItems({a, b, c});
  RunFrame();
  RunFrame();
  EXPECT_EQ(Items(),
            (std::vector<ItemState>{{"0", true, "a"}, {"1", true, "b"}, {"2", true, "c"}}));
  const auto first = list->GetChild(0);
  const auto second = list->GetChild(1);

  Model().Rows.SetItems({a, b, c});  // the same objects: no view touched
  RunFrame();
  // Three views bound once each, 1 + 1 + 1. Rebinding even one of them would make the sum 4.
  EXPECT_EQ(Binds(0) + Binds(1) + Binds(2), 3);

  Model().Rows.SetItems({});
  RunFrame();
  EXPECT_EQ(Items(),
            (std::vector<ItemState>{{"0", false, "a"}, {"1", false, "b"}, {"2", false, "c"}}));
  // Views() lists the views in use; the three freed ones remain children of the list.
  EXPECT_TRUE(rows->Views().empty());

  auto d = Row("d");
  auto e = Row("e");
  // The views were freed from the end, 2, 1, 0, and the last freed is taken first. Index 0 thus
  // gets view 0 back and index 1 gets view 1, while view 2 stays inactive with its old "c".
  Model().Rows.SetItems({d, e});
  RunFrame();
  RunFrame();
  ASSERT_EQ(rows->Views().size(), 2u);
  EXPECT_EQ(&rows->Views()[0].Get()->Owner(), first.get());  // view 0 reused for index 0
  EXPECT_EQ(&rows->Views()[1].Get()->Owner(), second.get());
  EXPECT_EQ(Items(),
            (std::vector<ItemState>{{"0", true, "d"}, {"1", true, "e"}, {"2", false, "c"}}));
  EXPECT_EQ(list->ChildCount(), 3u);  // no new copy while the cache had views
}

TEST_F(MemberBindingsTest, InsertingInFrontRebindsTheFollowingViewsAndAddsOneAtTheEnd) {
  auto rows = list->AddComponent<RowsBinding>();
  rows->Path.SetPath("Rows");
  rows->Template = rowTemplate;
  screen->SetActive(true);
  auto a = Row("a");
  auto b = Row("b");
  Model().Rows.SetItems({a, b});
  RunFrame();
  RunFrame();
  // Views match items by position, not by identity. View 0 goes from a to z and view 1 from b to
  // a, so each has two binds, and b gets a new view 2 with a single bind.
  Model().Rows.SetItems({Row("z"), a, b});
  RunFrame();
  RunFrame();
  EXPECT_EQ(Items(),
            (std::vector<ItemState>{{"0", true, "z"}, {"1", true, "a"}, {"2", true, "b"}}));
  EXPECT_EQ(Binds(0), 2);
  EXPECT_EQ(Binds(1), 2);
  EXPECT_EQ(Binds(2), 1);
}

TEST_F(MemberBindingsTest, AListWithoutATemplateFailsOnlyOnceItsCacheIsEmpty) {
  auto rows = list->AddComponent<RowsBinding>();
  rows->Path.SetPath("Rows");
  rows->Template = rowTemplate;
  screen->SetActive(true);
  Model().Rows.SetItems({Row("a")});
  RunFrame();
  Model().Rows.SetItems({});
  RunFrame();
  // The missing template is noticed only when a new copy has to be made.
  rows->Template = nullptr;
  Model().Rows.SetItems({Row("b")});  // from the cache
  RunFrame();
  EXPECT_FALSE(Logged(LoggingLevel::Error, "Error in properties queue"));
  // Index 0 reuses the view in place, but index 1 needs a copy while the cache is empty, and that
  // fails.
  Model().Rows.SetItems({Row("b"), Row("c")});
  RunFrame();
  const auto error = logs.Find(LoggingLevel::Error, "Error in properties queue");
  ASSERT_TRUE(error);
  try {
    // The failure is logged instead of leaving RunFrame, so the stored exception is rethrown here
    // to check its type and message.
    std::rethrow_exception(error->Exception);
  } catch (const base::InvalidOperationException& thrown) {
    EXPECT_STREQ(thrown.what(), "Cannot instantiate instance of prefab. Template is null");
  }
  EXPECT_EQ(rows->Views().size(), 1u);  // the items before the failing one stay
}

TEST_F(MemberBindingsTest, AMapMakesTheNewKeysViewBeforeItFreesTheRemovedKeys) {
  auto cells = list->AddComponent<CellsBinding>();
  cells->Path.SetPath("Cells");
  cells->Template = rowTemplate;
  screen->SetActive(true);
  // Held in a variable so that the next update can pass the very same object for key 3, which must
  // not be rebound.
  auto three = Row("three");
  Model().Cells.SetEntries({{3, three}, {5, Row("five")}});
  RunFrame();
  RunFrame();
  EXPECT_EQ(Items(), (std::vector<ItemState>{{"3", true, "three"}, {"5", true, "five"}}));
  // Freeing 5 first would have let 7 take over its view and left two children instead of three.
  Model().Cells.SetEntries({{3, three}, {7, Row("seven")}});
  RunFrame();
  RunFrame();
  // The cache was empty when 7 needed a view: a new copy, then 5 freed.
  EXPECT_EQ(Items(), (std::vector<ItemState>{
                         {"3", true, "three"}, {"5", false, "five"}, {"7", true, "seven"}}));
  EXPECT_EQ(Binds(0), 1);  // key 3 kept its view model
  // Key 7 is given its current view model again, so key 3 alone changes. The argument copies that
  // pointer before SetEntries replaces the list it comes from.
  Model().Cells.SetEntries({{3, Row("new three")}, {7, Model().Cells.entries[1].second}});
  RunFrame();
  RunFrame();
  EXPECT_EQ(Items()[0], (ItemState{"3", true, "new three"}));  // rebound in place
  // Key 3 was rebound in its own view: no copy was made and the cached view of 5 stayed where it
  // was.
  EXPECT_EQ(list->ChildCount(), 3u);
}

TEST_F(MemberBindingsTest, ATriggerInvokesAfterEachBindAndEnablingAndAtEachFiring) {
  auto trigger = list->AddComponent<test::TestTriggerBinding>();
  trigger->Path.SetPath("Ping");
  screen->SetActive(true);
  RunFrame();
  EXPECT_EQ(trigger->invoked, 1);  // the bind's push
  Model().Ping.Push();
  RunFrame();
  EXPECT_EQ(trigger->invoked, 2);
  // Turns off the list that carries the binding, not the screen. The count then runs 1 for the
  // bind, 2 after the first Push, still 2 for the Push while inactive, and 3 on enabling.
  list->SetActive(false);
  Model().Ping.Push();
  RunFrame();
  EXPECT_EQ(trigger->invoked, 2);
  list->SetActive(true);
  RunFrame();
  EXPECT_EQ(trigger->invoked, 3);
}

TEST_F(MemberBindingsTest, ACommandIsPushedOnlyWhileBound) {
  auto command = list->AddComponent<test::TestCommandBinding>();
  command->Path.SetPath("Press");
  command->InvokeCommand();  // not bound yet: nothing
  screen->SetActive(true);
  command->InvokeCommand();
  EXPECT_TRUE(Model().pressed.empty());  // delivered with the view model's input
  RunFrame();
  // One press, not two: the call made before binding was dropped, not kept for later.
  EXPECT_EQ(Model().pressed.size(), 1u);
  command->Unbind();
  command->InvokeCommand();
  // The extra frame shows that the call after Unbind was discarded and not merely waiting for
  // delivery.
  RunFrame();
  EXPECT_EQ(Model().pressed.size(), 1u);
}

}  // namespace
}  // namespace core
