/*
 * Checks that a link, which is only a path in configuration records and on component templates,
 * turns into the right resource through the resource manager. The fixture puts a template and a
 * clip at fixed paths and notes in `asked` the paths the manager starts to load, so a test sees
 * both the result and whether a load was attempted. One test looks up good, empty, unknown and
 * wrongly typed paths; the other carries links through JSON and through an instantiated template.
 */
#include "game/views/common/modules/resource_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/views/services/resource_manager.h"
#include "json/json_main.h"
#include "platform/engine/animation_clip.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "support/engine/engine_fixture.h"
#include "support/engine/template_builder.h"

namespace game {
namespace {

using platform::engine::AnimationClip;
using platform::engine::GameObject;

// A configuration record that links its resources.
struct ResourceLinkConfig {
  GameObjectResourceLink Marker;
  AnimationClipResourceLink Clip;

  JSON_RECORD(ResourceLinkConfig, JF(Marker), JF(Clip));
};

// A component that links its resources as editor fields.
class ResourceLinkHolder final : public platform::engine::Component {
 public:
  GameObjectResourceLink Marker;
  std::vector<AnimationClipResourceLink> Clips;

  ENGINE_COMPONENT(ResourceLinkHolder, Component, EF(Marker), EF(Clips));
};

class ResourceLinkTest : public platform::engine::test::EngineFixture {
 protected:
  // Members are initialised before this body runs, so `resources` and `swing` already exist here
  // although they are declared further down.
  ResourceLinkTest() {
    platform::engine::ComponentRegistry::Shared().Register<ResourceLinkHolder>();
    platform::engine::test::TemplateBuilder("Marker").RegisterAt("Prefabs/Map/Marker");
    platform::engine::Resources::Add("Animations/Swing", swing);
    resources->LoadingStarted.Subscribe([this](const std::string& path) { asked.push_back(path); });
  }

  std::shared_ptr<core::ResourceManager> resources =
      host->CreateObject("App")->AddComponent<core::ResourceManager>();
  std::shared_ptr<AnimationClip> swing = std::make_shared<AnimationClip>("Swing", 0.8f);
  std::vector<std::string> asked;  // the paths the resource manager loaded
};

TEST_F(ResourceLinkTest, TryGetResourceIsTrueOnlyWhenAResourceOfTheLinksTypeComesBack) {
  struct Case {
    std::string path;
    bool found;
    bool asks;
  };
  const Case cases[] = {
      {"Animations/Swing", true, true},
      {"", false, false},                   // no path: nothing is asked
      {"Animations/Missing", false, true},  // "Cannot load prefab: ..."
      {"Prefabs/Map/Marker", false, true},  // a template, not a clip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    asked.clear();
    AnimationClipResourceLink link;
    link.ResourcePath = c.path;
    EXPECT_EQ(link.HasResourcePath(), !c.path.empty());
    // Starts out holding a clip, so a failed lookup has to set it to null; leaving the old value
    // in place would fail the check below.
    std::shared_ptr<AnimationClip> clip = swing;
    EXPECT_EQ(link.TryGetResource(*resources, clip), c.found);
    EXPECT_EQ(clip, c.found ? swing : nullptr);
    EXPECT_EQ(asked, c.asks ? std::vector<std::string>{c.path} : std::vector<std::string>{});
    // Even a successful lookup leaves nothing in the manager's cache under this path. The dash
    // stands in for the empty path.
    EXPECT_FALSE(resources->FindInCache(c.path.empty() ? "-" : c.path));
  }

  GameObjectResourceLink marker;
  marker.ResourcePath = "Prefabs/Map/Marker";
  std::shared_ptr<GameObject> found;
  ASSERT_TRUE(marker.TryGetResource(*resources, found));
  // The link gives the registered template itself, the same object that a direct load returns, not
  // a new instance of it.
  EXPECT_EQ(found, platform::engine::Resources::Load<GameObject>("Prefabs/Map/Marker"));
}

TEST_F(ResourceLinkTest, ALinkIsItsPathInAConfigurationRecordAndOnATemplate) {
  const std::string text =
      R"({"Marker":{"ResourcePath":"Prefabs/Map/Marker"},"Clip":{"ResourcePath":""}})";
  auto config = json::FromJsonStr<ResourceLinkConfig>(text);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Marker.ResourcePath, "Prefabs/Map/Marker");
  EXPECT_FALSE(config->Clip.HasResourcePath());
  // Writing must reproduce the input text exactly, so the field order counts and an empty path is
  // still written out.
  EXPECT_EQ(json::ToJsonStr(*config), text);

  auto read = platform::engine::ReadTemplate(R"({"name": "Hero", "components": [
      {"type": "ResourceLinkHolder", "Marker": {"ResourcePath": "Prefabs/Map/Marker"},
       "Clips": [{"ResourcePath": "Animations/Swing"}]}]})",
                                             "Hero.json");
  ASSERT_TRUE(read);
  // The links are read from the copy, not from the template, so both the single field and the list
  // must survive instantiation.
  auto copy = platform::engine::Instantiate(*read);
  auto holder = copy->GetComponent<ResourceLinkHolder>();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->Marker.ResourcePath, "Prefabs/Map/Marker");
  ASSERT_EQ(holder->Clips.size(), 1u);
  std::shared_ptr<AnimationClip> clip;
  ASSERT_TRUE(holder->Clips[0].TryGetResource(*resources, clip));
  // 0.8 is the length given to `swing` in the fixture, which shows that the path led to that clip.
  EXPECT_FLOAT_EQ(clip->Length(), 0.8f);
}

}  // namespace
}  // namespace game
