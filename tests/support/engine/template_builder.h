#pragma once

// A fluent code builder of engine templates, for tests:
//
//   TemplateBuilder("TestPopup")                       // a root, inactive unless Active()
//       .With<Canvas>()
//       .Child(TemplateBuilder("Title").With<Text>([](Text& t) { t.SetText("Hi"); }))
//       .RegisterAt("Prefabs/Popups/TestPopup");       // built at the first load
//
// Children are active unless told otherwise. Build() makes a fresh tree each time, a root in no
// scene, so no hook runs on it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace platform::engine::test {

class TemplateBuilder {
 public:
  explicit TemplateBuilder(std::string name) : _name(std::move(name)) {}

  TemplateBuilder& Active(bool active = true) {
    _active = active;
    return *this;
  }
  TemplateBuilder& Layer(int layer) {
    return Do([layer](GameObject& object) { object.SetLayer(layer); });
  }
  TemplateBuilder& Scale(Vector3 scale) {
    return Do([scale](GameObject& object) { object.GetTransform().SetLocalScale(scale); });
  }
  // Adds a T (a RectTransform takes the transform's place), then lets `set` fill it.
  template <class T>
  TemplateBuilder& With(std::function<void(T&)> set = nullptr) {
    return Do([set = std::move(set)](GameObject& object) {
      auto component = object.AddComponent<T>();
      if (set) set(*component);
    });
  }
  // Any further step on the object (references into the tree, say), after the children exist.
  TemplateBuilder& Then(std::function<void(GameObject&)> step) {
    _after.push_back(std::move(step));
    return *this;
  }
  TemplateBuilder& Child(TemplateBuilder child) {
    child._isChild = true;
    _children.push_back(std::move(child));
    return *this;
  }

  std::shared_ptr<GameObject> Build() const {
    auto object = GameObject::Create(_name);
    object->SetActive(_active.value_or(_isChild));
    for (const auto& step : _steps) step(*object);
    for (const auto& child : _children) {
      child.Build()->GetTransform().SetParent(&object->GetTransform(), false);
    }
    for (const auto& step : _after) step(*object);
    return object;
  }

  void RegisterAt(std::string path) const {
    Resources::AddTemplateBuilder(std::move(path), [builder = *this] { return builder.Build(); });
  }

 private:
  TemplateBuilder& Do(std::function<void(GameObject&)> step) {
    _steps.push_back(std::move(step));
    return *this;
  }

  std::string _name;
  std::optional<bool> _active;
  bool _isChild = false;
  std::vector<std::function<void(GameObject&)>> _steps;
  std::vector<std::function<void(GameObject&)>> _after;
  std::vector<TemplateBuilder> _children;
};

}  // namespace platform::engine::test
