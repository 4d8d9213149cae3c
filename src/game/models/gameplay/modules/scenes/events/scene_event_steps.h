#pragma once

// Steps the scene's timed events share: moving an object on to its next state, announcing an
// object, and reporting a step an event had to skip.

#include <memory>
#include <string_view>

namespace game {

class IGameplayModel;
class SceneWrapper;
struct SceneObject;

// The object's current state becomes its next state's, and nothing is scheduled after it. An
// object without a next state keeps its state.
void MoveToNextState(SceneObject& sceneObject);

// Queues the object on the player's scenes' object-changed event.
void AnnounceSceneObject(IGameplayModel& model, const std::shared_ptr<SceneObject>& sceneObject);

// Logs an error naming the event, the object and the scene, and asks for a full refresh: the
// server's state puts right what the event could not do.
void ReportSkippedSceneEventStep(std::string_view eventName, const SceneObject& sceneObject,
                                 const SceneWrapper& scene, std::string_view what);

}  // namespace game
