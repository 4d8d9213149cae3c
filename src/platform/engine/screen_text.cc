#include "platform/engine/screen_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/screen.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"

namespace platform::engine {
namespace {

struct ListedCanvas {
  std::shared_ptr<Canvas> canvas;
  int layerIndex;
  std::size_t hierarchyIndex;
};

// The canvases that sort on their own, in hierarchy order, from the active objects.
void CollectCanvases(const std::shared_ptr<GameObject>& object, std::vector<ListedCanvas>& list) {
  if (!object->ActiveInHierarchy()) return;
  if (const auto group = object->GetComponent<CanvasGroup>();
      group && group->Enabled() && group->Alpha <= 0.0f) {
    return;
  }
  if (const auto canvas = object->GetComponent<Canvas>();
      canvas && canvas->IsActiveAndEnabled() && canvas->SortsOnItsOwn()) {
    list.push_back({canvas, SortingLayers::IndexOf(canvas->SortingLayerName), list.size()});
  }
  for (const auto& child : object->Children()) CollectCanvases(child, list);
}

// The lines of `object` and below, up to the canvases that are listed on their own.
void DumpControls(const GameObject& object, int depth, const Canvas& owner, std::string& out) {
  if (!object.ActiveInHierarchy()) return;
  if (const auto group = object.GetComponent<CanvasGroup>();
      group && group->Enabled() && group->Alpha <= 0.0f) {
    return;
  }
  if (const auto canvas = object.GetComponent<Canvas>();
      canvas && canvas.get() != &owner && canvas->IsActiveAndEnabled() && canvas->SortsOnItsOwn()) {
    return;
  }
  // A button's label text shows on the button's line only.
  std::shared_ptr<Text> label;
  for (auto parent = object.Parent(); parent && !label; parent = parent->Parent()) {
    if (const auto above = parent->GetComponent<Button>(); above && above->IsActiveAndEnabled()) {
      label = parent->GetComponentInChildren<Text>();
    }
  }
  for (const auto& component : object.Components()) {
    if (!component->IsActiveAndEnabled() || component == label) continue;
    const auto* shown = dynamic_cast<const IScreenText*>(component.get());
    if (!shown) continue;
    const std::string text = shown->ScreenTextLine();
    // Each line of a text of several lines is indented alike.
    for (std::size_t begin = 0; begin < text.size();) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      if (end > begin) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out.append(text, begin, end - begin);
        out += '\n';
      }
      begin = end + 1;
    }
  }
  for (const auto& child : object.Children()) DumpControls(*child, depth + 1, owner, out);
}

}  // namespace

std::string ScreenText::Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string number = text;
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  if (number == "-0") number = "0";
  return number;
}

std::string ScreenText::Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      default:
        quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string ScreenText::Dump(const Host& host) {
  const auto insets = Screen::SafeAreaInsetsOf();
  std::string out = "screen " + std::to_string(Screen::Width()) + "x" +
                    std::to_string(Screen::Height()) + " safe-area " + std::to_string(insets.left) +
                    "," + std::to_string(insets.right) + "," + std::to_string(insets.top) + "," +
                    std::to_string(insets.bottom) + "\n";
  std::vector<ListedCanvas> canvases;
  for (const auto& root : host.WorldRoots()) CollectCanvases(root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const ListedCanvas& a, const ListedCanvas& b) {
                     return std::tie(a.layerIndex, a.canvas->SortingOrder, a.hierarchyIndex) <
                            std::tie(b.layerIndex, b.canvas->SortingOrder, b.hierarchyIndex);
                   });
  for (const auto& listed : canvases) {
    const Canvas& canvas = *listed.canvas;
    const auto camera = canvas.WorldCamera.Get();
    out += "canvas " + canvas.SortingLayerName + " order " + std::to_string(canvas.SortingOrder) +
           " camera " + (camera ? camera->Name() : std::string("none")) + "\n";
    DumpControls(canvas.Owner(), 1, canvas, out);
  }
  return out;
}

}  // namespace platform::engine
