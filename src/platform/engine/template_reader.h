#pragma once

// Templates from data files: an object tree in JSON, read through the component registry.
//
//   { "name": "TestPopup", "active": false, "layer": "UI", "tag": "Window",
//     "components": [ { "type": "Canvas", "SortingOrder": 2 }, { "type": "UiInputReceiver" } ],
//     "children": [ { "name": "Title", "components": [ { "type": "Text", "Text": "Hi" } ] } ] }
//
// An object's keys are "name", "active" (true unless given), "layer" (a layer's name or number),
// "tag", "components" and "children"; a component's are "type", "enabled" and its registered
// fields. A "Transform" or "RectTransform" entry fills the object's transform. A reference field
// holds "@" plus an object path from the root ("@", "@Body/Icon"): the object, or the first
// component of the field's type there; a text without "@" names an asset by resource path; null is
// none. Reading runs no hook and no code of the components beyond their constructors: the tree is
// a root in no scene. Every fault (bad JSON, an unknown key, component type or field, a value of
// the wrong kind, a dangling reference) is a FormatException naming the file and the JSON pointer.

#include <memory>
#include <string>
#include <string_view>

#include "json/value.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace platform::engine {

std::shared_ptr<GameObject> ReadTemplate(std::string_view text, const std::string& file);
// The same from a parsed value at `context`'s file and pointer (scene descriptions hold several).
std::shared_ptr<GameObject> ReadTemplateValue(const json::Value& value,
                                              const FieldReadContext& context);

}  // namespace platform::engine
