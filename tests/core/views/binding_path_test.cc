/*
 * Checks how a BindingPath turns its text into a depth and a list of names, and how master paths
 * are put in front of them. Parsing is delayed: ToString() and Empty() answer from the raw text
 * until a call such as Depth() or Validate() parses it, and from the parsed form afterwards. The
 * order of calls in these tests therefore matters.
 */
#include "core/views/binding_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

std::vector<std::string> EnumeratedNames(BindingPath& path) {
  std::vector<std::string> names;
  auto enumerator = path.GetEnumerator();
  while (enumerator.CanMoveNext()) {
    enumerator.MoveNext();
    names.push_back(enumerator.Current() ? *enumerator.Current() : "<none>");
  }
  return names;
}

TEST(BindingPathTest, TheTextParsesIntoADepthAndNames) {
  struct Case {
    std::string text;
    int32_t depth;
    std::vector<std::string> names;
    std::string textForm;
    bool empty;
  };
  // Depth -1 means that the text has no depth prefix. A number that is unreadable or too large for
  // 32 bits gives 0, while "#-1" is taken as an ordinary name. Empty segments vanish, so "a..b."
  // yields a and b.
  const Case cases[] = {
      {"Inventory.Count", -1, {"Inventory", "Count"}, "Inventory.Count", false},
      {"a..b.", -1, {"a", "b"}, "a.b", false},
      {".a", -1, {"a"}, "a", false},
      {"#1.Items.Count", 1, {"Items", "Count"}, "#1.Items.Count", false},
      {"#x.A", 0, {"A"}, "#0.A", false},
      {"#-1.A", -1, {"#-1", "A"}, "#-1.A", false},
      {"##.Hud.Visible", BindingPath::MaxDepth, {"Hud", "Visible"}, "##.Hud.Visible", false},
      {"#0", 0, {}, "#0", false},
      {"#", 0, {}, "#0", false},
      {"# 3 .A", 3, {"A"}, "#3.A", false},
      {"#99999999999.A", 0, {"A"}, "#0.A", false},
      {"..", -1, {}, "", true},
      {"", -1, {}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    BindingPath path(c.text);
    EXPECT_EQ(path.ToString(), c.text);  // unparsed: the stored text
    EXPECT_EQ(path.Empty(), c.text.empty());
    EXPECT_EQ(path.Depth(), c.depth);
    EXPECT_EQ(path.IsMaxDepth(), c.depth == BindingPath::MaxDepth);
    EXPECT_EQ(EnumeratedNames(path), c.names);
    // After parsing, the text is rebuilt from the parts: "# 3 .A" reads "#3.A". For the same
    // reason ".." is not empty before parsing but is empty after it.
    EXPECT_EQ(path.ToString(), c.textForm);
    EXPECT_EQ(path.Empty(), c.empty);
  }
}

TEST(BindingPathTest, MasterNamesComeFirstOutermostFirstAndDropTheDepthFromTheText) {
  BindingPath path("C");
  path.AddMasterPath("A.B");  // the nearest master is added first
  path.AddMasterPath("X");
  EXPECT_TRUE(path.HasMasters());
  EXPECT_EQ(EnumeratedNames(path), (std::vector<std::string>{"X", "A", "B", "C"}));
  EXPECT_EQ(path.ToString(), "X.A.B.C");
  // Counts names, not paths: one from "X", two from "A.B" and one of its own.
  EXPECT_EQ(path.GetEnumerator().Count(), 4);

  BindingPath deep("#1.C");
  deep.Validate();  // the walk parses before it adds masters
  deep.AddMasterPath("X");
  EXPECT_EQ(deep.ToString(), "X.C");
  // The masters only cover the depth; once they are gone, the text shows "#1" again.
  deep.ClearMasterPaths();
  EXPECT_EQ(deep.ToString(), "#1.C");

  BindingPath blank("C");
  // An empty master still contributes one empty name, although empty segments in a path's own text
  // are dropped.
  blank.AddMasterPath("");
  EXPECT_EQ(EnumeratedNames(blank), (std::vector<std::string>{"", "C"}));

  BindingPath view("#0");
  view.AddMasterPath("X");  // masters without own names are still enumerated
  EXPECT_EQ(EnumeratedNames(view), (std::vector<std::string>{"X"}));
}

TEST(BindingPathTest, SetPathMakesThePathUnparsedAndTheTextFormRoundTrips) {
  BindingPath path("#2.A");
  EXPECT_EQ(path.Depth(), 2);
  path.SetPath("B.C");
  EXPECT_EQ(path.ToString(), "B.C");
  // The depth 2 found earlier does not survive SetPath(): the new text is parsed afresh and has no
  // prefix.
  EXPECT_EQ(path.Depth(), -1);
  for (const std::string text : {"#3.Items.Count", "##.Hud", "Title", "#0"}) {
    BindingPath parsed(text);
    parsed.Validate();
    BindingPath copy;
    // Feeds the parsed path's text into a fresh path, which must arrive at the same depth and
    // names.
    copy.SetText(parsed.Text());
    EXPECT_EQ(copy.Depth(), parsed.Depth()) << text;
    EXPECT_EQ(EnumeratedNames(copy), EnumeratedNames(parsed)) << text;
  }
}

}  // namespace
}  // namespace core
