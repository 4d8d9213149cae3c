/*
 * Resolves dotted text paths such as "Panel.Rows[2].Value" against a small form and checks which
 * member or view model they reach. The fixture builds a form with an inner panel that holds a
 * collection of three rows, a map of two cells and a plain property. The expected results are the
 * addresses of those objects, so a path must reach the object itself and not an equal one. The
 * second test walks wrong paths and checks that the error names the part that could not be
 * followed.
 */
#include "core/view_models/member_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/map.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "support/view_models/row_view_models.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using test::RowViewModel;

class MemberPathPanel : public SimpleViewModel {
 public:
  Collection<RowViewModel> Rows;
  Map<int32_t, RowViewModel> Cells;
  IntProperty Count;
  VIEW_MODEL(MemberPathPanel, SimpleViewModel, VM_FIELD(Rows), VM_FIELD(Cells), VM_FIELD(Count))
};

class MemberPathForm : public RootSimpleViewModel {
 public:
  std::shared_ptr<MemberPathPanel> Panel = std::make_shared<MemberPathPanel>();
  IntProperty Title;
  VIEW_MODEL(MemberPathForm, RootSimpleViewModel, VM_FIELD(Panel), VM_FIELD(Title))
};

class MemberPathTest : public test::ViewModelTestApp {
 protected:
  // The base class has to set up the application before the form is made. The rows get the values
  // 4, 7 and 9 at indexes 0 to 2, and the cells the values 1 and 2 under the keys -5 and 1042.
  void SetUp() override {
    ViewModelTestApp::SetUp();
    form = std::make_shared<MemberPathForm>();
    form->Enable();
    const std::vector<int32_t> values{4, 7, 9};
    CollectionSetterExtensions::GetSetter(form->Panel->Rows, values).Set<RowViewModel>([] {
      return std::make_shared<RowViewModel>();
    });
    const std::vector<test::KeyedRow> cells{{-5, 1}, {1042, 2}};
    // The items carry 64-bit keys while this map uses 32-bit ones, so the key is narrowed
    // explicitly; both keys used here fit.
    MapSetterExtensions::GetSetter(form->Panel->Cells, cells, [](const test::KeyedRow& cell) {
      return static_cast<int32_t>(cell.first);
    }).Set<RowViewModel>([] { return std::make_shared<RowViewModel>(); });
    // As the list's item views enable the rows they show.
    for (const auto& row : form->Panel->Rows) row->Enable();
    form->Panel->Cells.Enumerate(
        [](const int32_t&, const std::shared_ptr<IRootViewModel>& cell) { cell->Enable(); });
    // Lets the changes made by filling and enabling go through before a test reads the view side.
    Frame();
  }

  std::shared_ptr<MemberPathForm> form;  // made once the fixture's application is up
};

TEST_F(MemberPathTest, NamesWalkInnerViewModelsAndRowsOfTheCollectionsViewSide) {
  EXPECT_EQ(ResolveMember(*form, "Title"), &form->Title);
  EXPECT_EQ(ResolveMember(*form, "Panel.Count"), &form->Panel->Count);
  EXPECT_EQ(ResolveMember(*form, "Panel.Rows"), &form->Panel->Rows);
  // Collection indexes start at 0, so [2] is the third and last row.
  EXPECT_EQ(ResolveMember(*form, "Panel.Rows[2].Value"), &form->Panel->Rows.At(2)->Value);

  // A path that ends at a row gives the view model and leaves member null; callers can tell the
  // two kinds of target apart by this.
  const MemberPathTarget row = ResolveMemberPath(*form, "Panel.Rows[1]");
  EXPECT_EQ(row.member, nullptr);
  EXPECT_EQ(row.viewModel, form->Panel->Rows.At(1).get());
  // A map's entry by its key, negative keys included.
  const MemberPathTarget cell = ResolveMemberPath(*form, "Panel.Cells[1042]");
  EXPECT_EQ(cell.viewModel, form->Panel->Cells.GetViewMap()->Item(1042).get());
  // In a map the number in brackets is a key and not a position, so -5 is valid here, while a
  // collection refuses a negative index.
  EXPECT_EQ(ResolveMember(*form, "Panel.Cells[-5].Value"),
            &dynamic_cast<RowViewModel&>(*form->Panel->Cells.GetViewMap()->Item(-5)).Value);
  const MemberPathTarget panel = ResolveMemberPath(*form, "Panel");
  EXPECT_EQ(panel.viewModel, form->Panel.get());

  // The rows walked into are shown to the visit before they are read.
  std::vector<IRootViewModel*> visited;
  const auto visit = [&](const std::shared_ptr<IRootViewModel>& row) {
    visited.push_back(row.get());
  };
  ResolveMemberPath(*form, "Panel.Rows[2].Value", visit);
  ResolveMemberPath(*form, "Panel.Rows[0]", visit);
  // This path goes through the panel but through no row, so the visit is not called. The list
  // therefore holds just row 2 and row 0, in the order of the calls.
  ResolveMemberPath(*form, "Panel.Count", visit);
  EXPECT_EQ(visited, (std::vector<IRootViewModel*>{form->Panel->Rows.At(2).get(),
                                                   form->Panel->Rows.At(0).get()}));
}

TEST_F(MemberPathTest, AWrongPathNamesWhatIsMissing) {
  struct Case {
    const char* path;
    const char* named;  // in the message
  };
  // The empty name between two dots is looked up like any other and is not skipped. An empty text
  // is found in every message, so for that case the type of the exception is what counts.
  const std::vector<Case> unknown{
      {"Nothing.Count", "Nothing"}, {"Panel.Nothing", "Nothing"}, {"Panel..Count", ""}};
  for (const Case& c : unknown) {
    try {
      ResolveMember(*form, c.path);
      ADD_FAILURE() << c.path;
    } catch (const base::KeyNotFoundException& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.path << e.what();
    }
  }
  // A path that ends at a view model names no member.
  EXPECT_THROW(ResolveMember(*form, "Panel.Rows[0]"), base::KeyNotFoundException);
  // Rows beyond the count, and before the first.
  for (const char* path : {"Panel.Rows[3].Value", "Panel.Rows[-1]"}) {
    try {
      ResolveMemberPath(*form, path);
      ADD_FAILURE() << path;
    } catch (const base::ArgumentOutOfRangeException& e) {
      EXPECT_NE(std::string(e.what()).find("3 rows"), std::string::npos) << e.what();
      // The parameter name is the indexed part of the path, not the whole path, so the reader of
      // the error sees which step failed.
      EXPECT_NE(e.ParamName().find("Rows["), std::string::npos) << e.ParamName();
    }
  }
  // A key the map does not hold: it may come with a later change.
  try {
    ResolveMemberPath(*form, "Panel.Cells[7].Value");
    ADD_FAILURE() << "Cells[7]";
  } catch (const base::ArgumentOutOfRangeException& e) {
    EXPECT_NE(std::string(e.what()).find("no such key among its 2 entries"), std::string::npos)
        << e.what();
    EXPECT_EQ(e.ParamName(), "Cells[7]");
  }
  // An index on what is no collection, or one that is no number.
  for (const char* path : {"Title[0]", "Panel.Count[1]", "Panel.Rows[x]", "Panel.Rows[1"}) {
    EXPECT_THROW(ResolveMemberPath(*form, path), base::ArgumentException) << path;
  }
}

}  // namespace
}  // namespace core
