#pragma once

// The scene switch form without a display: a window over SwitchSceneViewModel that, at the first
// frame after an opening (its fade-in done, the scenes behind it cleared), pushes SwitchScene,
// which opens the player's current scene; the view model closes the form once that scene has
// opened and its least time has passed. It prints its opening and closing as any console window
// does. Main thread only.

namespace apps {

// Registers the form's component and its template ("Prefabs/Forms/SwitchSceneForm"); a second
// call registers nothing new and makes the template anew.
void AddConsoleSwitchSceneForm();

}  // namespace apps
