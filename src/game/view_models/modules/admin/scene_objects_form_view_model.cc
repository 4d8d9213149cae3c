/*
 * Steps through a sorted list of type ids and publishes the number and name of the shown one. The
 * buttons and the search only work out a position; Show stores it and sets both properties, which
 * keeps them in step. Show needs a position below the list's size.
 */
#include "game/view_models/modules/admin/scene_objects_form_view_model.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/models/gameplay/ids/scenes/scene_object_type_ids.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SceneObjectsFormLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SceneObjectsFormViewModel");
  return log;
}

// Only A to Z are folded; other bytes must match exactly. The size test comes first because
// std::equal reads as many characters of b as a has.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

SceneObjectsFormViewModel::SceneObjectsFormViewModel() : _typeIds(AllSceneObjectTypeIds()) {
  // Read as unsigned, -1 is 4294967295 and sorts after 5.
  std::stable_sort(_typeIds.begin(), _typeIds.end(), [](SceneObjectTypeId a, SceneObjectTypeId b) {
    return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
  });
}

void SceneObjectsFormViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  Show(0);
}

void SceneObjectsFormViewModel::Show(std::size_t position) {
  _position = position;
  const SceneObjectTypeId id = _typeIds[position];
  TypeId.Set(static_cast<int32_t>(id));
  Name.Set(ToString(id));
}

void SceneObjectsFormViewModel::OnPreviousClick() {
  // The position is unsigned, so 0 is tested before subtracting; with three ids, 0 goes to 2.
  Show(_position < 1 ? _typeIds.size() - 1 : _position - 1);
}

void SceneObjectsFormViewModel::OnNextClick() {
  Show(_position + 1 < _typeIds.size() ? _position + 1 : 0);
}

void SceneObjectsFormViewModel::OnSearchClick() {
  const std::string text = InputTypeId.Value().value_or("");
  const auto found = std::find_if(_typeIds.begin(), _typeIds.end(), [&](SceneObjectTypeId id) {
    return EqualsIgnoringCase(ToString(id), text);
  });
  if (found == _typeIds.end()) {
    SceneObjectsFormLog().ErrorFormat("Couldn't find SceneObjectTypeId with {0} value.", text);
    InputTypeId.Set("");
    return;
  }
  Show(static_cast<std::size_t>(found - _typeIds.begin()));
}

}  // namespace game
