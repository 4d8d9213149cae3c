/*
 * Finds the topmost UI object under a screen point. Raycast gathers the live canvases that sort on
 * their own from all world roots, puts the last drawn first, and walks those that take input until
 * one yields a hit. The walk goes down in drawing order, handing the canvas group state from
 * parent to child, and tests the rectangle of each raycast target on the screen. Nothing is kept
 * between calls, so each call reads the hierarchy as it stands.
 */
#include "platform/engine/ui_raycaster.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/graphic.h"
#include "platform/engine/host.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"

namespace platform::engine {
namespace {

struct RaycastCanvasOrder {
  std::shared_ptr<Canvas> canvas;
  // Tuples compare from left to right, so a later field counts only when all before it are equal.
  std::tuple<int, int, int, std::size_t> key;  // overlay, layer, order, place in the world
};

// The camera a canvas projects with; none for one drawn over the screen.
std::shared_ptr<Camera> RaycastCanvasCamera(const Canvas& canvas) {
  // Null can also come from a camera canvas whose WorldCamera is empty; the rectangle test then
  // takes world x and y as screen coordinates, as for an overlay.
  if (canvas.Mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  return canvas.WorldCamera.Get();
}

bool RaycastCanvasTakesInput(const Canvas& canvas) {
  const auto receiver = canvas.Owner().GetComponent<UiInputReceiver>();
  return receiver && receiver->IsActiveAndEnabled();
}

// Whether the rectangle of `object`, as drawn by `camera`, holds the point; `world` is where
// the point meets the rectangle's plane.
bool RaycastRectHolds(const GameObject& object, const Camera* camera, Vector2 point,
                      Vector3& world) {
  const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
  if (!rect) return false;
  const std::array<Vector3, 4> corners = rect->GetWorldCorners();
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector3 screen = camera ? camera->WorldToScreenPoint(corners[i]) : corners[i];
    // One corner behind the camera refuses the whole rectangle, because its projected position
    // could not bound the visible part.
    if (camera && screen.z < 0.0f) return false;  // behind the camera
    // The first corner seeds the bounds. Starting from the zeros instead would stretch a box from
    // 200 to 300 into one from 0 to 300.
    minX = i == 0 ? screen.x : std::min(minX, screen.x);
    maxX = i == 0 ? screen.x : std::max(maxX, screen.x);
    minY = i == 0 ? screen.y : std::min(minY, screen.y);
    maxY = i == 0 ? screen.y : std::max(maxY, screen.y);
  }
  // Tests the upright box around the four screen corners, edges included.
  if (point.x < minX || point.x > maxX || point.y < minY || point.y > maxY) return false;
  if (!camera) {
    // With no camera, screen and world x and y are the same, so only the depth comes from the
    // rectangle.
    world = {point.x, point.y, rect->Position().z};
    return true;
  }
  // The plane goes through the pivot and faces along the rectangle's own negative z axis. If the
  // ray finds no point on it, there is no hit, even though the box held the point.
  const Vector3 normal = rect->Rotation() * Vector3{0.0f, 0.0f, -1.0f};
  const Plane plane(normal, rect->Position());
  const Ray ray = camera->ScreenPointToRay({point.x, point.y, 0.0f});
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return false;
  world = ray.GetPoint(enter);
  return true;
}

// Walks the subtree of `object` in drawing order; every hit overwrites `hit`, so the last drawn
// stays.
void RaycastWalk(const std::shared_ptr<GameObject>& object, const std::shared_ptr<Canvas>& canvas,
                 const Camera* camera, Vector2 point, bool blocked, bool isRoot,
                 UiRaycastHit& hit) {
  // Ends the whole branch, children included.
  if (!object->ActiveInHierarchy()) return;
  // The root is exempt: it is itself a canvas that sorts on its own, and the check would end its
  // walk at once.
  if (!isRoot) {
    const auto nested = object->GetComponent<Canvas>();
    if (nested && nested->IsActiveAndEnabled() && nested->SortsOnItsOwn()) return;
  }
  std::vector<std::shared_ptr<CanvasGroup>> groups;
  object->GetComponents(groups);
  for (const auto& group : groups) {
    if (!group->IsActiveAndEnabled()) continue;
    // A group that ignores its parents replaces the inherited state; any other can only add to the
    // blocking. Inherited true with an ignoring group that lets raycasts through becomes false.
    blocked =
        group->IgnoreParentGroups ? !group->BlocksRaycasts : blocked || !group->BlocksRaycasts;
  }
  if (!blocked) {
    std::vector<std::shared_ptr<Graphic>> graphics;
    object->GetComponents(graphics);
    const bool target = std::any_of(graphics.begin(), graphics.end(), [](const auto& graphic) {
      return graphic->IsActiveAndEnabled() && graphic->RaycastTarget;
    });
    Vector3 world;
    if (target && RaycastRectHolds(*object, camera, point, world)) {
      hit.gameObject = object;
      hit.result.worldPosition = world;
      hit.canvas = canvas;
    }
  }
  // Children are walked even when this object is blocked or missed, since a group below may lift
  // the block and a child may reach outside its parent. `blocked` goes by value, so siblings do
  // not affect each other.
  for (const auto& child : object->Children()) {
    RaycastWalk(child, canvas, camera, point, blocked, false, hit);
  }
}

// Whether a canvas group above the canvas's object (itself excluded) stops raycasts there.
bool RaycastBlockedAbove(const GameObject& object) {
  bool blocked = false;
  std::vector<const GameObject*> chain;
  for (auto parent = object.Parent(); parent; parent = parent->Parent()) {
    chain.push_back(parent.get());
  }
  // The chain was gathered upwards but is applied from the root down, so that a group ignoring its
  // parents overrides those above it. A blocking root over such a non-blocking group gives true,
  // then false; the reverse order would end with true.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::vector<std::shared_ptr<CanvasGroup>> groups;
    (*it)->GetComponents(groups);
    for (const auto& group : groups) {
      if (!group->IsActiveAndEnabled()) continue;
      blocked =
          group->IgnoreParentGroups ? !group->BlocksRaycasts : blocked || !group->BlocksRaycasts;
    }
  }
  return blocked;
}

}  // namespace

UiRaycastHit UiRaycaster::Raycast(Vector2 screenPoint) {
  UiRaycastHit none;
  Host* host = Host::Current();
  if (!host) return none;
  std::vector<RaycastCanvasOrder> canvases;
  for (const auto& root : host->WorldRoots()) {
    std::vector<std::shared_ptr<Canvas>> found;
    root->GetComponentsInChildren(found);
    for (auto& canvas : found) {
      // A nested canvas that does not sort on its own is reached by the walk of the canvas around
      // it.
      if (!canvas->IsActiveAndEnabled() || !canvas->SortsOnItsOwn()) continue;
      const int overlay = canvas->Mode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
      // The count so far is unique per canvas, so no two keys are equal and std::sort, which is
      // not stable, still gives one fixed order. Among otherwise equal canvases the one found
      // later comes first.
      const std::size_t place = canvases.size();
      canvases.push_back({canvas,
                          {overlay, SortingLayers::IndexOf(canvas->SortingLayerName),
                           canvas->SortingOrder, place}});
    }
  }
  std::sort(canvases.begin(), canvases.end(),
            [](const RaycastCanvasOrder& a, const RaycastCanvasOrder& b) { return a.key > b.key; });
  for (const auto& entry : canvases) {
    const Canvas& canvas = *entry.canvas;
    // A canvas that takes no input does not shield those beneath it; the point falls through to
    // the next.
    if (!RaycastCanvasTakesInput(canvas)) continue;
    UiRaycastHit hit;
    const auto camera = RaycastCanvasCamera(canvas);
    // The walk starts at the canvas's object, so the blocking from groups above it has to be
    // worked out separately and passed in.
    RaycastWalk(canvas.Owner().shared_from_this(), entry.canvas, camera.get(), screenPoint,
                RaycastBlockedAbove(canvas.Owner()), true, hit);
    if (hit.gameObject) return hit;
  }
  return none;
}

}  // namespace platform::engine
