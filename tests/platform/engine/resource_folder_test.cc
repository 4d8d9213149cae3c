/*
 * Writes JSON templates into a temporary resources folder and loads them through Resources, at
 * once or over frames. The tests cover how a file becomes an object with components, children and
 * references, which source wins when several know a path, and which paths are refused. Loaded
 * templates are kept by path, so several tests change or delete a file afterwards to tell a kept
 * template from a fresh read. Faulty files must leave nothing behind, neither a kept template nor
 * a component hook that has run.
 */
#include "platform/engine/resource_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/text.h"
#include "platform/engine/text_asset.h"
#include "support/engine/engine_fixture.h"
#include "support/temp_folder.h"

namespace platform::engine {
namespace {

using ::testing::HasSubstr;

// A component that names another template; counts its hooks.
class FolderTemplateProbe final : public Component {
 public:
  ObjectRef<GameObject> Inner;
  ObjectRef<Text> Label;
  // Static, so it counts hooks across all probes, including those in a template whose load failed
  // and that no test can reach.
  static inline int hooks = 0;

  ENGINE_COMPONENT(FolderTemplateProbe, Component, EF(Inner), EF(Label));

 protected:
  void OnCreate() override { ++hooks; }
};

class ResourceFolderTest : public test::EngineFixture {
 protected:
  ResourceFolderTest() {
    // The type has to be registered before a load, because the JSON files refer to it by name.
    ComponentRegistry::Shared().Register<FolderTemplateProbe>();
    // The counter outlives a single test, so it starts again from zero here.
    FolderTemplateProbe::hooks = 0;
    ResourceFolder::Set(folder.Path() / "resources");
  }

  // The name is relative to the resources folder and includes the extension, while the paths given
  // to Load leave .json out. Missing parent folders are created, and an existing file is
  // overwritten.
  void Write(const std::string& name, const std::string& text) {
    const auto path = folder.Path() / "resources" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  test_support::TempFolder folder;
};

TEST_F(ResourceFolderTest, ATemplateIsReadFromItsJsonFileOnceAndKept) {
  Write("Prefabs/Popups/Inner.json", R"({"name": "Inner", "active": false})");
  // The probe's two references are written differently. Inner is the resource path of another
  // template, while "@Title" points to an object within this same template, from which the field
  // takes the Text component.
  Write("Prefabs/Popups/Outer.json", R"({
    "name": "Outer", "active": false,
    "components": [ { "type": "Canvas", "SortingOrder": 4 },
                    { "type": "FolderTemplateProbe", "Inner": "Prefabs/Popups/Inner",
                      "Label": "@Title" } ],
    "children": [ { "name": "Title", "components": [ { "type": "Text", "Text": "Hi" } ] } ] })");

  auto outer = Resources::Load<GameObject>("Prefabs/Popups/Outer");
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->Name(), "Outer");
  EXPECT_FALSE(outer->ActiveSelf());
  EXPECT_EQ(outer->GetComponent<Canvas>()->SortingOrder, 4);
  auto probe = outer->GetComponent<FolderTemplateProbe>();
  // The reference and a direct load give the same object, so Inner was built once and is shared.
  EXPECT_EQ(probe->Inner.Get(), Resources::Load<GameObject>("Prefabs/Popups/Inner"));
  EXPECT_EQ(probe->Label.Get()->GetText(), "Hi");
  // Loading builds the components but does not run OnCreate on them.
  EXPECT_EQ(FolderTemplateProbe::hooks, 0);

  // Kept: the file is not read again, and a template is not a text asset of Resources.
  std::filesystem::remove(folder.Path() / "resources/Prefabs/Popups/Outer.json");
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Popups/Outer"), outer);
  EXPECT_FALSE(Resources::Load<TextAsset>("Prefabs/Popups/Inner"));
}

TEST_F(ResourceFolderTest, ACodeBuilderComesBeforeTheFolderAndProvidersAfterIt) {
  Write("Prefabs/Built.json", R"({"name": "FromFile"})");
  Write("Prefabs/File.json", R"({"name": "FromFile"})");
  // A file exists for this path as well, so the name FromBuilder proves that the builder is
  // preferred.
  Resources::AddTemplateBuilder("Prefabs/Built", [] { return GameObject::Create("FromBuilder"); });
  std::vector<std::string> asked;
  Resources::AddProvider([&](std::string_view path, std::type_index) -> std::shared_ptr<void> {
    asked.emplace_back(path);
    return GameObject::Create("FromProvider");
  });
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Built")->Name(), "FromBuilder");
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/File")->Name(), "FromFile");
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Absent")->Name(), "FromProvider");
  // The provider would answer any path, yet it was asked only for the one that neither a builder
  // nor a file could supply.
  EXPECT_EQ(asked, std::vector<std::string>{"Prefabs/Absent"});
}

TEST_F(ResourceFolderTest, AFaultyFileIsAFormatExceptionNamingTheFileAndPointerAndKeepsNothing) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each case pairs a file's text with a part of the expected message. The pointer after the file
  // name counts from zero, so /components/0/type is the type of the first component. The last text
  // is cut off in the middle, and for it only the file name is checked, not the parser's wording.
  const Case cases[] = {
      {R"({"components": [{"type": "Nope"}]})",
       "Prefabs/Bad.json: /components/0/type: unknown component type Nope"},
      {R"({"components": [{"type": "Canvas", "Sorting": 1}]})",
       "Prefabs/Bad.json: /components/0/Sorting: unknown field Sorting of Canvas"},
      {R"({"components": [{"type": "Canvas", "SortingOrder": "high"}]})",
       "Prefabs/Bad.json: /components/0/SortingOrder: an integer is expected"},
      {R"({"components": [{"type": "FolderTemplateProbe", "Label": "@Gone"}]})",
       "Prefabs/Bad.json: /components/0/Label: no object at @Gone"},
      {R"({"components": [{"type": "FolderTemplateProbe", "Inner": "Prefabs/None"}]})",
       "Prefabs/Bad.json: /components/0/Inner: no asset at Prefabs/None"},
      {R"({"components": [{"type": "FolderTemplateProbe", "Inner": "Prefabs/Bad"}]})",
       "Prefabs/Bad.json: the template refers to itself"},
      {R"({"name": )", "Prefabs/Bad.json: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The same path is used for each case, which works only because a failed load keeps nothing;
    // otherwise a later case would not read its own file.
    Write("Prefabs/Bad.json", c.json);
    try {
      Resources::Load<GameObject>("Prefabs/Bad");
      // Reached only if the load did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no failure";
    } catch (const base::FormatException& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  EXPECT_EQ(FolderTemplateProbe::hooks, 0);
  // Nothing was kept: the mended file loads.
  Write("Prefabs/Bad.json", R"({"name": "Mended"})");
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Bad")->Name(), "Mended");
}

TEST_F(ResourceFolderTest, AFaultyFileLoadedOverFramesEndsWithNoneAndTheFrameGoesOn) {
  Write("Prefabs/Bad.json", R"({"components": [{"type": "Nope"}]})");
  Write("Prefabs/Good.json", R"({"name": "Good"})");
  auto bad = Resources::LoadAsync<GameObject>("Prefabs/Bad");
  auto good = Resources::LoadAsync<GameObject>("Prefabs/Good");
  // One frame settles both requests. The failure of the first is written to the console instead of
  // being thrown out of the frame, so the second still gets its object.
  RunFrame();
  EXPECT_TRUE(bad->IsDone());
  EXPECT_EQ(bad->Asset(), nullptr);
  EXPECT_EQ(ConsoleWith("Prefabs/Bad.json: /components/0/type: unknown component type Nope").size(),
            1u);
  EXPECT_TRUE(good->IsDone());
  EXPECT_EQ(good->AssetAs<GameObject>()->Name(), "Good");
}

TEST_F(ResourceFolderTest, PathsLeavingTheFolderNameNoTemplate) {
  Write("Prefabs/Inside.json", R"({"name": "Inside"})");
  // This file lies next to the resources folder and is valid, so a path that leads to it is
  // refused for leaving the folder, not because nothing is there.
  std::ofstream(folder.Path() / "Outside.json") << R"({"name": "Outside"})";
  std::filesystem::create_symlink(folder.Path() / "Outside.json",
                                  folder.Path() / "resources/Prefabs/Link.json");
  // The entries cover parent steps, an absolute path, a link out of the folder, other spellings of
  // a valid path, and the empty path. The entry with a null character needs its length:
  // Prefabs/Inside has 14 characters, and the null and the x make 16. Without the length the
  // string would end at the null and name the valid template.
  const std::vector<std::string> refused = {"../Outside",
                                            "Prefabs/../../Outside",
                                            (folder.Path() / "Outside").string(),
                                            "Prefabs/Link",
                                            "Prefabs//Inside",
                                            "./Prefabs/Inside",
                                            "Prefabs\\Inside",
                                            std::string("Prefabs/Inside\0x", 16),
                                            ""};
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::Load<GameObject>(path));
  }
  // The plain spelling loads, which shows that the variants above failed because of their form.
  EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Inside"));
  ResourceFolder::Set({});
  // The template was kept by the load above, so it has to be dropped as well before the unset
  // folder can show.
  Resources::Clear();
  EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Inside"));
}

}  // namespace
}  // namespace platform::engine
