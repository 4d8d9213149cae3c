// The game's view components are known to the component registry: a template names them with
// their editor fields, and a copy of it keeps those fields.
#include "game/views/common/view_components.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "core/views/view_components.h"
#include "game/view_models/modules/admin/crash_debug_view_model.h"
#include "game/views/common/bindings/progress_bar_pro.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/bundles/bundle_bindings.h"
#include "game/views/common/bundles/prefab_bundle_loader.h"
#include "game/views/common/bundles/progress_visualizer.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "game/views/common/bundles/texture_bundle_loader.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "game/views/common/localization/text_localizer.h"
#include "game/views/common/modules/module_loader.h"
#include "game/views/common/sound/audio_components.h"
#include "game/views/common/tweens/notification_tween.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "game/views/common/widgets/small_widgets.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/instantiate.h"
#include "platform/engine/renderer.h"
#include "platform/engine/template_reader.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

// References start with an at sign and are resolved from the template's root: "@" alone is the
// root, "@Spinner" a child of it, and "@Banner/Dots" a path through Banner, even though Banner
// itself holds that field. The field's type decides what is taken from the object found, so
// "@Spinner" gives a visualizer component while "@Title" gives the object itself.
constexpr const char* kRewardCellTemplate = R"({
  "name": "RewardCell", "active": false,
  "components": [
    {"type": "Image"},
    {"type": "SpriteBundleLoader", "_needSetNativeSize": true, "_fadeTime": 0.5,
     "_progressVisualizer": "@Spinner", "_spriteUrl": "icons/axe"},
    {"type": "SpriteBundleBinding", "Path": "Icon", "BundlePath": "icons",
     "_spriteBundleLoader": "@"},
    {"type": "AudioOnClick", "SoundEventName": "ui_click", "GameObject": "@Title"}
  ],
  "children": [
    {"name": "Spinner", "components": [
      {"type": "Image"},
      {"type": "SpiningProgressVisualizer", "_degreesPerSecond": -360, "_fadeDuration": 0.4}]},
    {"name": "Title", "components": [
      {"type": "Text"},
      {"type": "TextLocalizer", "Key": "l10n:bank/reward#title", "Format": "- {0} -"}]},
    {"name": "Banner", "components": [
      {"type": "RawImage"},
      {"type": "TextureBundleLoader", "_progressVisualizer": "@Banner/Dots",
       "_textureUrl": "banners/sale"},
      {"type": "TextureBundleBinding", "Path": "Banner", "BundlePath": "banners"}],
     "children": [
      {"name": "Dots", "components": [{"type": "ActivityProgressVisualizer"}],
       "children": [{"name": "Dot"}]}]},
    {"name": "Chest", "components": [
      {"type": "ModuleLoader", "OnDemand": true, "AsGameObjectChild": true},
      {"type": "PrefabBundleLoader", "_prefabUrl": "chests/gold"}]},
    {"name": "Hero", "components": [{"type": "Animator"}, {"type": "AudioOnAnimation"}]}
  ]
})";

// Enum fields are written as numbers here: 1 stands for ChangeSpeed in _animationType, OnEnable in
// RunType and PingPong in _tweenStyle. Renumbering one of those enums changes what existing
// templates mean. Vectors are lists of three numbers, and a curve is an object with a list of
// keys.
constexpr const char* kProgressPanelTemplate = R"({
  "name": "ProgressPanel", "active": false,
  "components": [
    {"type": "ProgressBarPro", "AnimateBar": false, "_animationType": 1, "_animTime": 2.5,
     "_views": ["@Fill"]},
    {"type": "ProgressBarBinding", "Slider": "@", "SelfAnimated": true, "ValuePath": "Done",
     "MaxValuePath": "Total"},
    {"type": "TweenPosition", "RunType": 1, "_tweenStyle": 1, "_duration": 0.75,
     "_from": [1, 2, 3], "_to": [4, 5, 6], "_useWorldPosition": true,
     "Curve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
                        {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}}
  ],
  "children": [
    {"name": "Fill", "components": [{"type": "Image"}, {"type": "BarViewSizeImageFill",
     "Image": "@Fill"}]}
  ]
})";

// The same reference text serves two kinds of list: "@Tower" in DelayedActivator's Targets becomes
// the object, while in ButtonRendererHighlight's Targets it becomes the Renderer on that object.
// Tower also refers to itself by name, because paths start at the root.
constexpr const char* kToastTemplate = R"({
  "name": "Toast", "active": false,
  "components": [
    {"type": "TweenSizeDelta", "_duration": 0.4},
    {"type": "SwipeController", "Movement": 2, "MinDistanceForSwipe": 80},
    {"type": "NotificationTween", "DisplayDurationSeconds": 5},
    {"type": "DelayedActivator", "DoOn": 6, "Seconds": 2, "ResetOnEnable": true,
     "Targets": ["@Tower"], "Disable": true},
    {"type": "EnableSetter", "KeyWord": ["FOG_ON"]}
  ],
  "children": [
    {"name": "Tower", "components": [
      {"type": "Renderer"},
      {"type": "ButtonRendererHighlight", "HighlightVarName": "_Glow", "Targets": ["@Tower"],
       "PressValue": 2},
      {"type": "SiblingActivator", "Target": "@Tower", "OnLast": true, "Invert": true}]}
  ]
})";

// Puts the core and the game view components into the shared registry before a template is read. A
// type name in the templates has to be registered by then for its component to be found on the
// result. GoogleTest builds a new fixture for each test, so the registration runs again before
// each one.
class ViewComponentsTest : public platform::engine::test::EngineFixture {
 protected:
  ViewComponentsTest() {
    auto& registry = platform::engine::ComponentRegistry::Shared();
    core::RegisterViewComponents(registry);
    // Unqualified, this means the game's own function, not the core one of the same name called
    // just before. Both are needed, since each covers its own namespace.
    RegisterViewComponents(registry);
  }
};

// Reads the template into an original, instantiates it and checks only the copy, so a field lost
// in either step fails here.
TEST_F(ViewComponentsTest, ATemplateNamesTheBundleSoundAndTextComponentsAndACopyKeepsTheirFields) {
  const auto original = platform::engine::ReadTemplate(kRewardCellTemplate, "RewardCell.json");
  const auto cell = platform::engine::Instantiate(*original);
  ASSERT_TRUE(cell);
  // Spinner, Title, Banner (with Dots), Chest, Hero.
  const auto child = [&](const std::string& name) {
    // The loop below sees direct children only, so the nested Dots object is reached by position.
    // Index 2 is Banner, after Spinner and Title; reordering the children in the template means
    // changing this index too.
    if (name == "Banner/Dots") return cell->GetChild(2)->GetChild(0);
    for (std::size_t i = 0; i < cell->ChildCount(); ++i) {
      if (cell->GetChild(i)->Name() == name) return cell->GetChild(i);
    }
    // A name that matches no direct child ends in an empty pointer, so the names used below must
    // match the template exactly.
    return std::shared_ptr<platform::engine::GameObject>();
  };

  const auto sprite = cell->GetComponent<SpriteBundleLoader>();
  ASSERT_TRUE(sprite);
  // The template sets this to true and the fade time to 0.5 so that the checks compare against
  // values that were written on purpose.
  EXPECT_TRUE(sprite->_needSetNativeSize);
  EXPECT_FLOAT_EQ(sprite->_fadeTime, 0.5f);
  EXPECT_EQ(sprite->_spriteUrl, "icons/axe");
  const auto spinner = child("Spinner")->GetComponent<SpiningProgressVisualizer>();
  ASSERT_TRUE(spinner);
  // Compares addresses, not values. A reference still leading to the original's Spinner would show
  // the same speed and fade time, and only this check would notice that the copy drives a foreign
  // object.
  EXPECT_EQ(sprite->_progressVisualizer.Get(), spinner);  // into the copy
  EXPECT_FLOAT_EQ(spinner->_degreesPerSecond, -360.0f);
  EXPECT_FLOAT_EQ(spinner->_fadeDuration, 0.4f);

  const auto spriteBinding = cell->GetComponent<SpriteBundleBinding>();
  ASSERT_TRUE(spriteBinding);
  EXPECT_EQ(spriteBinding->BundlePath, "icons");
  // Path is a binding path object, so its text is read through Text(), whereas BundlePath compares
  // directly as a string.
  EXPECT_EQ(spriteBinding->Path.Text(), "Icon");
  // The lone "@" names the root object, and the field's type picks the SpriteBundleLoader from the
  // components there.
  EXPECT_EQ(spriteBinding->_spriteBundleLoader.Get(), sprite);

  const auto click = cell->GetComponent<AudioOnClick>();
  ASSERT_TRUE(click);
  EXPECT_EQ(click->SoundEventName, "ui_click");
  // This field holds an object rather than a component, so it is compared with the Title child
  // itself.
  EXPECT_EQ(click->GameObject.Get(), child("Title"));

  const auto localizer = child("Title")->GetComponent<TextLocalizer>();
  ASSERT_TRUE(localizer);
  // The colon, slash and number sign must come through unchanged, as must the braces of the format
  // below.
  EXPECT_EQ(localizer->Key, "l10n:bank/reward#title");
  EXPECT_EQ(localizer->Format, "- {0} -");

  const auto texture = child("Banner")->GetComponent<TextureBundleLoader>();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->_textureUrl, "banners/sale");
  // Dots lies two levels down, which shows that a path with a slash is followed and then
  // redirected into the copy like a single name.
  EXPECT_EQ(texture->_progressVisualizer.Get(),
            child("Banner/Dots")->GetComponent<ActivityProgressVisualizer>());
  EXPECT_EQ(child("Banner")->GetComponent<TextureBundleBinding>()->BundlePath, "banners");

  const auto modules = child("Chest")->GetComponent<ModuleLoader>();
  ASSERT_TRUE(modules);
  EXPECT_TRUE(modules->OnDemand);
  EXPECT_TRUE(modules->AsGameObjectChild);
  // The template does not mention this field, so the check shows that a field left out stays false
  // while its two neighbours are set.
  EXPECT_FALSE(modules->DontDestoy);
  ASSERT_TRUE(child("Chest")->GetComponent<PrefabBundleLoader>());
  // The address is written to _prefabUrl in the template and read back through the accessor.
  EXPECT_EQ(child("Chest")->GetComponent<PrefabBundleLoader>()->PrefabUrl(), "chests/gold");
  // AudioOnAnimation has no fields in the template, so being present on the copy is all there is
  // to check.
  EXPECT_TRUE(child("Hero")->GetComponent<AudioOnAnimation>());
}

// Covers the field kinds that the first template lacks: enums, vectors, a curve and a list of
// component references.
TEST_F(ViewComponentsTest, ATemplateNamesTheProgressAndTweenComponentsAndACopyKeepsTheirFields) {
  const auto original =
      platform::engine::ReadTemplate(kProgressPanelTemplate, "ProgressPanel.json");
  const auto panel = platform::engine::Instantiate(*original);
  ASSERT_TRUE(panel);
  const auto bar = panel->GetComponent<ProgressBarPro>();
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->AnimateBar);
  EXPECT_EQ(bar->_animationType, AnimationType::ChangeSpeed);
  EXPECT_FLOAT_EQ(bar->_animTime, 2.5f);
  // Stops the test on a wrong size, because the next line indexes the list.
  ASSERT_EQ(bar->_views.size(), 1u);
  EXPECT_EQ(bar->_views[0].Get(), panel->GetChild(0)->GetComponent<BarViewSizeImageFill>());
  const auto binding = panel->GetComponent<ProgressBarBinding>();
  ASSERT_TRUE(binding);
  // Slider is written as "@", and the component found on the root is the ProgressBarPro itself.
  EXPECT_EQ(binding->Slider.Get(), bar);
  EXPECT_TRUE(binding->SelfAnimated);
  EXPECT_EQ(binding->MaxValuePath.Text(), "Total");
  const auto tween = panel->GetComponent<TweenPosition>();
  ASSERT_TRUE(tween);
  EXPECT_EQ(tween->RunType, TweenRunType::OnEnable);
  EXPECT_EQ(tween->_tweenStyle, TweenStyle::PingPong);
  EXPECT_FLOAT_EQ(tween->_duration, 0.75f);
  // The extra parentheses keep the macro from splitting the braced vector at its commas.
  EXPECT_EQ(tween->_to, (platform::engine::Vector3{4, 5, 6}));
  EXPECT_TRUE(tween->_useWorldPosition);
  // Guards the access to the first key below.
  ASSERT_EQ(tween->Curve.Length(), 2);
  // The first key's outgoing tangent is the only tangent that is not zero, so a mix-up of keys or
  // of tangent sides would show here.
  EXPECT_FLOAT_EQ(tween->Curve.keys[0].outTangent, 2.0f);
}

// Checks numbered enums again, this time with a nested one, and lists whose entries are objects,
// renderers or keywords.
TEST_F(ViewComponentsTest, ATemplateNamesTheToastPressAndWidgetComponentsAndACopyKeepsTheirFields) {
  const auto original = platform::engine::ReadTemplate(kToastTemplate, "Toast.json");
  const auto toast = platform::engine::Instantiate(*original);
  ASSERT_TRUE(toast);
  const auto swipe = toast->GetComponent<SwipeController>();
  ASSERT_TRUE(swipe);
  // The template writes 2 for this enum.
  EXPECT_EQ(swipe->Movement, Movements::Any);
  EXPECT_FLOAT_EQ(swipe->MinDistanceForSwipe, 80.0f);
  ASSERT_TRUE(toast->GetComponent<NotificationTween>());
  EXPECT_EQ(toast->GetComponent<NotificationTween>()->DisplayDurationSeconds, 5);
  const auto activator = toast->GetComponent<DelayedActivator>();
  ASSERT_TRUE(activator);
  // The template writes 6, which must match the number of WaitForSeconds in the enum nested in
  // DelayedAction.
  EXPECT_EQ(activator->DoOn, DelayedAction::Moment::WaitForSeconds);
  EXPECT_TRUE(activator->ResetOnEnable);
  EXPECT_TRUE(activator->Disable);
  const auto tower = toast->GetChild(0);
  ASSERT_EQ(activator->Targets.size(), 1u);
  // The target must be the copy's own Tower, otherwise the activator would switch the original's
  // child.
  EXPECT_EQ(activator->Targets[0].Get(), tower);
  ASSERT_TRUE(toast->GetComponent<EnableSetter>());
  EXPECT_EQ(toast->GetComponent<EnableSetter>()->KeyWord.size(), 1u);
  const auto highlight = tower->GetComponent<ButtonRendererHighlight>();
  ASSERT_TRUE(highlight);
  EXPECT_EQ(highlight->HighlightVarName, "_Glow");
  EXPECT_FLOAT_EQ(highlight->PressValue, 2.0f);
  ASSERT_EQ(highlight->Targets.size(), 1u);
  // The list entry names the object Tower, but the field holds renderers, so the Renderer found on
  // that object is expected.
  EXPECT_EQ(highlight->Targets[0].Get(), tower->GetComponent<platform::engine::Renderer>());
  const auto sibling = tower->GetComponent<SiblingActivator>();
  ASSERT_TRUE(sibling);
  EXPECT_TRUE(sibling->OnLast);
  EXPECT_TRUE(sibling->Invert);
  // Tower's component points back at its own object, and that link too must lead to the copy.
  EXPECT_EQ(sibling->Target.Get(), tower);
}

// The crash tests' launcher is a component a developer's template can name.
TEST_F(ViewComponentsTest, ATemplateNamesTheCrashTestsLauncher) {
  // Only the original is checked here; no copy is made. The type is nested in CrashDebugViewModel,
  // yet the template names it without the outer class.
  const auto original = platform::engine::ReadTemplate(
      R"({"name": "CrashDebugViewModel", "components": [{"type": "RoutineLauncherComponent"}]})",
      "Launcher.json");
  ASSERT_TRUE(original);
  EXPECT_TRUE(original->GetComponent<CrashDebugViewModel::RoutineLauncherComponent>());
}

}  // namespace
}  // namespace game
