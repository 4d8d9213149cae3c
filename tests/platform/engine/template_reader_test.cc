/*
 * Checks the reader that turns a JSON template into a tree of objects with typed component fields.
 * A probe component declares one field of each interesting kind, is registered under its type
 * name, and counts hook runs to show that reading a template does not bring it to life. One test
 * reads a full template and checks each value; the other feeds faulty ones and checks that the
 * message names the file and the JSON pointer.
 */
#include "platform/engine/template_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::HasSubstr;

enum class ReaderMode { Quiet, Loud };
// The unnamed argument serves only to select the overload for this enum. The list is what ties the
// text "Loud" in a template to the value; a name absent from it is a fault.
std::vector<std::pair<std::string_view, ReaderMode>> EngineEnumNames(ReaderMode) {
  return {{"Quiet", ReaderMode::Quiet}, {"Loud", ReaderMode::Loud}};
}

struct ReaderSpacing {
  // The initial values matter: the second spacing in the template gives only left, and ratio then
  // stays 0.
  int left = 0;
  float ratio = 0;
  ENGINE_RECORD(ReaderSpacing, EF(left), EF(ratio));
};

// A binding-like component with references into its tree; notes whether any hook ran.
class ReaderProbe final : public Component {
 public:
  std::string Path;
  // The declared type steers how a reference is resolved: this one needs a Text on the object
  // named, the next takes the object itself, and the Sprite is looked up as an asset.
  ObjectRef<Text> Receiver;
  ObjectRef<GameObject> Template;
  ObjectRef<Sprite> Icon;
  ReaderMode Mode = ReaderMode::Quiet;
  std::vector<ReaderSpacing> Spacings;
  // One byte wide, to test the range check: 255 is accepted and 256 is a fault.
  uint8_t Small = 0;
  // Static because failing templates hand back no instance to ask. It is shared by all tests, so
  // the fixture resets it.
  static inline int hooks = 0;

  ENGINE_COMPONENT(ReaderProbe, Component, EF(Path), EF(Receiver), EF(Template), EF(Icon), EF(Mode),
                   EF(Spacings), EF(Small));

 protected:
  void OnCreate() override { ++hooks; }
};

class TemplateReaderTest : public test::EngineFixture {
 protected:
  TemplateReaderTest() {
    // Must come before a template is read: a type name the registry does not know is a fault.
    ComponentRegistry::Shared().Register<ReaderProbe>();
    ReaderProbe::hooks = 0;
    LayerNames::SetLayerName(8, "Ground");
  }
};

// References beginning with @ are paths from the template's root, even when written in a child.
// "@Rows/Row" names an object that appears later in the text, so it can be resolved only once the
// whole tree is built. The Path field is plain text, and its # has no effect on the reader.
constexpr std::string_view kReaderPopup = R"({
  "name": "TestPopup", "active": false, "layer": "UI", "tag": "Window",
  "components": [
    { "type": "RectTransform", "sizeDelta": [400, 300], "pivot": [0.5, 0] },
    { "type": "Canvas", "SortingLayerName": "Popups", "SortingOrder": 3, "Mode": 1 },
    { "type": "UiInputReceiver", "enabled": false }
  ],
  "children": [
    { "name": "Title", "layer": 8, "components": [
        { "type": "Text", "Text": "Daily reward", "FontSize": 24, "Color": [1, 0.5, 0] },
        { "type": "ReaderProbe", "Path": "#1.Title", "Receiver": "@Title", "Template": "@Rows/Row",
          "Icon": "Sprites/coin", "Mode": "Loud", "Small": 255,
          "Spacings": [ { "left": 2, "ratio": 0.5 }, { "left": -1 } ] } ] },
    { "name": "Rows", "children": [ { "name": "Row", "active": false } ] }
  ]
})";

TEST_F(TemplateReaderTest, ATemplateReadsEveryKindOfFieldAndResolvesItsReferences) {
  auto coin = std::make_shared<Sprite>("coin", Rect{0, 0, 8, 8});
  // Added before the read, because an asset path that finds nothing is a fault at read time.
  Resources::Add("Sprites/coin", coin);
  auto root = ReadTemplate(kReaderPopup, "Prefabs/Popups/TestPopup.json");
  EXPECT_EQ(root->Name(), "TestPopup");
  EXPECT_FALSE(root->ActiveSelf());
  // The layer was given by name, "UI", while the child gives the number 8; both end up as numbers.
  EXPECT_EQ(root->Layer(), 5);
  EXPECT_EQ(root->Tag(), "Window");
  // A RectTransform entry sets the object's own transform, so it is reached by a cast, which
  // yields null if a plain transform was made instead.
  auto* rect = dynamic_cast<RectTransform*>(&root->GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->SizeDelta(), (Vector2{400, 300}));
  auto canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->SortingLayerName, "Popups");
  EXPECT_EQ(canvas->SortingOrder, 3);
  EXPECT_FALSE(root->GetComponent<UiInputReceiver>()->Enabled());

  auto title = root->GetChild(0);
  EXPECT_EQ(title->Layer(), 8);
  auto text = title->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "Daily reward");
  // The template lists three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(text->GraphicColor, (Color{1, 0.5f, 0, 1}));
  auto probe = title->GetComponent<ReaderProbe>();
  EXPECT_EQ(probe->Path, "#1.Title");
  EXPECT_EQ(probe->Receiver.Get(), text);
  EXPECT_EQ(probe->Template.Get(), root->GetChild(1)->GetChild(0));
  EXPECT_EQ(probe->Icon.Get(), coin);
  EXPECT_EQ(probe->Mode, ReaderMode::Loud);
  EXPECT_EQ(probe->Small, 255);
  ASSERT_EQ(probe->Spacings.size(), 2u);
  EXPECT_EQ(probe->Spacings[0].ratio, 0.5f);
  EXPECT_EQ(probe->Spacings[1].left, -1);
  // The object carries components and their values, but OnCreate has not run: the result is a
  // prefab to copy from.
  EXPECT_EQ(ReaderProbe::hooks, 0);
  EXPECT_TRUE(root->IsPrefab());
}

// Every case expects a FormatException whose message contains the given text. The pointer counts
// list entries from zero, so a fault in the first child's first component reads
// /children/0/components/0.
TEST_F(TemplateReaderTest, FaultsNameTheFileAndTheJsonPointer) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Some cases turn on small differences. "@B/C" fails because B exists without a child C, while
  // "@" finds the root itself, which has no Text. The layer "Nowhere" is no known name and no
  // integer, whereas "40" is read as a number and then refused as a layer. The last case is broken
  // JSON, so only the file's name is checked.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})",
       "A.json: /components/0/type: unknown component type Nope"},
      {R"({"components": [{"type": "Text", "Bogus": 1}]})",
       "A.json: /components/0/Bogus: unknown field Bogus of Text"},
      {R"({"active": "yes"})", "A.json: /active: a flag is expected"},
      {R"({"components": [{"type": "Canvas", "SortingOrder": "2.5"}]})",
       "A.json: /components/0/SortingOrder: an integer is expected"},
      {R"({"components": [{"type": "ReaderProbe", "Small": 256}]})",
       "A.json: /components/0/Small: the number is out of range"},
      {R"({"components": [{"type": "ReaderProbe", "Mode": "Shouting"}]})",
       "A.json: /components/0/Mode: no value Shouting in the enumeration"},
      {R"({"children": [{"name": "B", "components": [{"type": "ReaderProbe", "Receiver": "@B/C"}]}]})",
       "A.json: /children/0/components/0/Receiver: no object at @B/C"},
      {R"({"components": [{"type": "ReaderProbe", "Receiver": "@"}]})",
       "A.json: /components/0/Receiver: no component of the field's type at @"},
      {R"({"components": [{"type": "ReaderProbe", "Icon": "Sprites/none"}]})",
       "A.json: /components/0/Icon: no asset at Sprites/none"},
      {R"({"components": [{"type": "RectTransform", "pivot": [1]}]})",
       "A.json: /components/0/pivot: a list of 2 numbers is expected"},
      {R"({"components": [{"type": "ReaderProbe", "Spacings": [{"width": 1}]}]})",
       "A.json: /components/0/Spacings/0/width: unknown field width"},
      {R"({"layer": "Nowhere"})", "A.json: /layer: an integer is expected"},
      {R"({"layer": "40"})", "A.json: /layer: no engine layer 40"},
      {R"({"colour": 1})", "A.json: /colour: unknown key colour"},
      {R"({"name": })", "A.json: "},
  };
  for (const auto& c : cases) {
    // Adds the template to any failure inside the loop, which goes on to the remaining cases.
    SCOPED_TRACE(c.json);
    try {
      ReadTemplate(c.json, "A.json");
      ADD_FAILURE() << "no failure";
    } catch (const base::FormatException& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  // Some of these templates name the probe before their fault, and even then no hook has run.
  EXPECT_EQ(ReaderProbe::hooks, 0);
}

}  // namespace
}  // namespace platform::engine
