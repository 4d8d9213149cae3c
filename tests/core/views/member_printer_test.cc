/*
 * Checks MemberPrinter, which puts the members of the view model behind a view into the ScreenText
 * dump as lines of text. A test sets members, runs a frame and compares the member and command
 * lines that MemberLines picks out of the dump. Value texts, masks and shown rows are registered
 * through static calls, keyed by value type or by view model class and member name, so they belong
 * to no single printer. The view models here cover one kind of member or one registration each.
 */
#include "core/views/member_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "core/view_models/command.h"
#include "core/view_models/map.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_text.h"
#include "support/views/hand_collection.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using platform::engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A row that says it is selected through its Selected flag.
class PrinterRowViewModel final : public RootSimpleViewModel {
 public:
  BoolProperty Selected;
  VIEW_MODEL(PrinterRowViewModel, RootSimpleViewModel, VM_FIELD(Selected))
};

// A row that is selectable itself.
class PrinterTabViewModel final : public RootSimpleViewModel, public ISelectable {
 public:
  explicit PrinterTabViewModel(bool selected) : _selected(selected) {}
  bool Selected() const override { return _selected; }
  void SetSelected(bool value) override { _selected = value; }
  // Both tabs answer 0, so the selected "bag" in the dump has to come from the map's key and not
  // from an id.
  int32_t Id() const override { return 0; }
  VIEW_MODEL(PrinterTabViewModel, RootSimpleViewModel)

 private:
  bool _selected;
};

// A map member whose entries the test sets.
class PrinterTabs final : public IMap<std::string> {
 public:
  // _twin refers to this map and is shared with the queue, so it must be detached before tabs is
  // destroyed.
  ~PrinterTabs() override { _twin->Detach(); }
  int32_t Count() const override { return tabs.Count(); }
  std::shared_ptr<IRootViewModel> Item(const std::string& key) const override { return tabs[key]; }
  void Enumerate(const MapEntryVisitor<std::string>& visit) const override {
    for (const auto& [key, tab] : tabs) visit(key, tab);
  }
  const std::shared_ptr<ViewMap<std::string>>& GetViewMap() const override { return _twin; }
  void Push() override { _queue->Enqueue(_twin); }

  // Adding to this dictionary notifies nobody; call Push() after the last change, as the dump test
  // does.
  base::Dictionary<std::string, std::shared_ptr<IRootViewModel>> tabs;

 private:
  std::shared_ptr<ViewMap<std::string>> _twin = std::make_shared<ViewMap<std::string>>(*this);
  Dep<ToViewQueue> _queue = PullRequired<ToViewQueue>();
};

struct PrinterRecord {
  std::string name;
  friend bool operator==(const PrinterRecord&, const PrinterRecord&) = default;
};
// No value text is registered for this type, and a member of it gets no line in the expected dump.
// That differs from Subtitle, whose type can be printed and which shows none while unset.
struct PrinterUnshown {
  int value = 0;
  friend bool operator==(const PrinterUnshown&, const PrinterUnshown&) = default;
};

class PrinterDetailsViewModel final : public SimpleViewModel {
 public:
  IntProperty Count;
  VIEW_MODEL(PrinterDetailsViewModel, SimpleViewModel, VM_FIELD(Count))
};

class PrinterScreenViewModel final : public RootSimpleViewModel {
 public:
  StringProperty Title;
  StringProperty Subtitle;  // never set: none
  DoubleProperty Progress;
  BoolProperty IsClaimDisabled;
  LongProperty Coins;
  Property<PrinterRecord> Record;
  Property<PrinterUnshown> Unshown;
  test::HandCollection Rows;
  PrinterTabs Tabs;
  // Carries no value and has no line in the expected dump.
  Trigger Shake;
  // A command held as a field prints like Claim, which is declared through VM_COMMAND: a command
  // line with the name and no value.
  Command<> Pick{[] {}};
  // A nested view model gets no line for itself. Its members print with the path in front, as in
  // Details.Count, after the screen's own members and commands.
  std::shared_ptr<PrinterDetailsViewModel> Details = std::make_shared<PrinterDetailsViewModel>();
  // The dump lists the screen's own members in this order, so moving an entry also moves its line
  // in the expected text and the fixed positions the test reads.
  VIEW_MODEL(PrinterScreenViewModel, RootSimpleViewModel, VM_FIELD(Title), VM_FIELD(Subtitle),
             VM_FIELD(Progress), VM_FIELD(IsClaimDisabled), VM_FIELD(Coins), VM_FIELD(Record),
             VM_FIELD(Unshown), VM_FIELD(Rows), VM_FIELD(Tabs), VM_FIELD(Shake), VM_FIELD(Pick),
             VM_FIELD(Details), VM_COMMAND(Claim))

 private:
  void Claim() {}
};

// A form with a secret member.
class PrinterSecretViewModel final : public RootSimpleViewModel {
 public:
  StringProperty Account;
  StringProperty Key;
  VIEW_MODEL(PrinterSecretViewModel, RootSimpleViewModel, VM_FIELD(Account), VM_FIELD(Key))
};

// A form with two lists, one of which shows its rows.
class PrinterShelfViewModel final : public RootSimpleViewModel {
 public:
  test::HandCollection Rows;
  test::HandCollection Others;
  VIEW_MODEL(PrinterShelfViewModel, RootSimpleViewModel, VM_FIELD(Rows), VM_FIELD(Others))
};

class MemberPrinterTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // SetUp runs before each test, so both texts are registered again each time. That works
    // because a later text for a type replaces the earlier one: a record named Sword prints as
    // "Sword" in quotes and not as "record of Sword".
    MemberPrinter::AddValueText<PrinterRecord>(
        [](const PrinterRecord& record) { return "record of " + record.name; });
    MemberPrinter::AddValueText<PrinterRecord>([](const PrinterRecord& record) {
      return platform::engine::ScreenText::Quoted(record.name);  // the later text holds
    });
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<platform::engine::Canvas>();
    screen->AddComponent<View<PrinterScreenViewModel>>();
    screen->AddComponent<MemberPrinter>();
  }

  // Needs the screen to have been activated by the test, since SetUp leaves it inactive. The
  // reference cast throws if the view model is of another type.
  PrinterScreenViewModel& ViewModel() {
    return dynamic_cast<PrinterScreenViewModel&>(
        *screen->GetComponent<IView>()->DataContext()->ViewModel());
  }

  // The dump's lines below the screen's view line.
  std::vector<std::string> MemberLines() const {
    std::vector<std::string> lines;
    std::istringstream dump(platform::engine::ScreenText::Dump(*host));
    for (std::string line; std::getline(dump, line);) {
      // The prefix includes exactly two spaces, so lines indented differently are skipped.
      // Splitting by line also relies on the printer escaping line breaks inside values.
      if (line.starts_with("  member ") || line.starts_with("  command ")) lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(MemberPrinterTest, TheDumpShowsEachListedMemberOnItsLineAsTheViewsReadIt) {
  screen->SetActive(true);
  auto& viewModel = ViewModel();
  viewModel.Title.Set("Backpack");
  viewModel.Progress.Set(0.25);
  viewModel.IsClaimDisabled.Set(true);
  viewModel.Coins.Set(1200);
  viewModel.Record.Set({"Sword"});
  viewModel.Details->Count.Set(2);
  std::vector<std::shared_ptr<IRootViewModel>> rows;
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<PrinterRowViewModel>();
    row->Enable();
    // Selects the middle row. Positions count from 0, so the dump says "selected 1" for the second
    // of three rows.
    row->Selected.Set(i == 1);
    rows.push_back(row);
  }
  viewModel.Rows.SetItems(rows);
  // A map names its selected entry by key, in quotes, where a collection gives the position.
  for (const auto& [key, selected] : {std::pair{"pockets", false}, std::pair{"bag", true}}) {
    auto tab = std::make_shared<PrinterTabViewModel>(selected);
    tab->Enable();
    viewModel.Tabs.tabs.Add(key, tab);
  }
  viewModel.Tabs.Push();
  RunFrame();
  EXPECT_THAT(MemberLines(), ElementsAre("  member Title \"Backpack\"", "  member Subtitle none",
                                         "  member Progress 0.25", "  member IsClaimDisabled true",
                                         "  member Coins 1200", "  member Record \"Sword\"",
                                         "  member Rows 3 rows, selected 1",
                                         "  member Tabs 2 rows, selected \"bag\"", "  command Pick",
                                         "  command Claim", "  member Details.Count 2"));

  // A row no longer selected, one row left, a text changed.
  dynamic_cast<PrinterRowViewModel&>(*rows[1]).Selected.Set(false);
  // The one row left is no longer selected, so the line drops the selected part and uses the
  // singular: "1 row".
  viewModel.Rows.SetItems({rows[1]});
  // The quotes and the line break must come out escaped, or this value would be cut into two lines
  // of the dump.
  viewModel.Title.Set("Line \"one\"\nLine two");
  RunFrame();
  const auto lines = MemberLines();
  // Stops the test before lines[6] is read from a list that is too short; position 6 is the
  // seventh line, Rows.
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "  member Title \"Line \\\"one\\\"\\nLine two\"");
  EXPECT_EQ(lines[6], "  member Rows 1 row");

  // A hidden screen shows nothing, and neither does a printer without a view above it.
  screen->SetActive(false);
  RunFrame();
  EXPECT_THAT(MemberLines(), IsEmpty());
  auto bare = GameObject::Create("Bare", *uiRoot);
  bare->AddComponent<platform::engine::Canvas>();
  // Has a canvas and a printer but no View, so there is no view model to read.
  bare->AddComponent<MemberPrinter>();
  RunFrame();
  EXPECT_THAT(MemberLines(), IsEmpty());
}

// A masked member shows stars once it has a value; the class's other members and other classes'
// members of that name show as they are.
TEST_F(MemberPrinterTest, AMaskedMemberShowsStarsInPlaceOfItsValue) {
  MemberPrinter::MaskMember(typeid(PrinterSecretViewModel), "Key");
  MemberPrinter::MaskMember(typeid(PrinterSecretViewModel), "Key");  // once is enough
  auto secret = GameObject::Create("Secret", *uiRoot);
  secret->AddComponent<platform::engine::Canvas>();
  secret->AddComponent<View<PrinterSecretViewModel>>();
  secret->AddComponent<MemberPrinter>();
  RunFrame();
  // An unset masked member prints none like any other, so the dump still tells whether it has been
  // filled in.
  EXPECT_THAT(MemberLines(), ElementsAre("  member Account none", "  member Key none"));

  auto& form = dynamic_cast<PrinterSecretViewModel&>(
      *secret->GetComponent<IView>()->DataContext()->ViewModel());
  // The value equals the masked member's name, which shows that the mask goes by member name and
  // not by content.
  form.Account.Set("Key");
  // Ten characters come out as four stars, so the length of the value does not show either.
  form.Key.Set("s3cr3t-key");
  RunFrame();
  EXPECT_THAT(MemberLines(), ElementsAre("  member Account \"Key\"", "  member Key \"****\""));
  // Searches the whole dump, not just the member lines, so the text must not turn up anywhere
  // else.
  EXPECT_EQ(platform::engine::ScreenText::Dump(*host).find("s3cr3t"), std::string::npos);
}

// A collection whose rows show prints each enabled row's members by its index, after the form's
// own lines; the form's other collection and other classes' members of that name show counts.
TEST_F(MemberPrinterTest, ACollectionWhoseRowsShowPrintsEachRowByItsIndex) {
  // Registers the Rows member of this one class; Others on the same form is left out to serve as
  // the contrast.
  MemberPrinter::ShowRows(typeid(PrinterShelfViewModel), "Rows");
  MemberPrinter::ShowRows(typeid(PrinterShelfViewModel), "Rows");  // once is enough
  auto shelf = GameObject::Create("Shelf", *uiRoot);
  shelf->AddComponent<platform::engine::Canvas>();
  shelf->AddComponent<View<PrinterShelfViewModel>>();
  shelf->AddComponent<MemberPrinter>();
  // The shelf was not switched off while being built, so its view model can be read here before a
  // frame has run.
  auto& form = dynamic_cast<PrinterShelfViewModel&>(
      *shelf->GetComponent<IView>()->DataContext()->ViewModel());
  std::vector<std::shared_ptr<IRootViewModel>> rows;
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<PrinterRowViewModel>();
    // Row 1 stays disabled. It still counts in "3 rows" but prints no members, and the row after
    // it keeps its own index: the lines are Rows[0] and Rows[2].
    if (i != 1) row->Enable();  // a disabled row shows nothing
    row->Selected.Set(i == 2);
    rows.push_back(row);
  }
  form.Rows.SetItems(rows);
  // Shares an enabled row with Rows, yet prints only "1 row", because showing rows depends on the
  // member that lists them and not on the row.
  form.Others.SetItems({rows[0]});
  RunFrame();
  EXPECT_THAT(MemberLines(),
              ElementsAre("  member Rows 3 rows, selected 2", "  member Others 1 row",
                          "  member Rows[0].Selected false", "  member Rows[2].Selected true"));
}

}  // namespace
}  // namespace core
