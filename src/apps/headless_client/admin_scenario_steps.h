#pragma once

// The admin scenario's parts: the admin form's buttons pressed by their labels, and the steps on
// the windows the form opens, each part in its own source by family.

#include <string>
#include <vector>

#include "apps/headless_client/admin_scenario.h"
#include "apps/headless_client/scripted_player.h"
#include "apps/headless_client/scripted_windows.h"

namespace apps {

constexpr const char* kAdminForm = "AdminForm";

// Presses the admin form's button that shows `label`, as a person finds it by its text; the
// problem while the form is not open or shows no such button.
Gesture PressAdminButton(const std::string& label);
// The text a string member's twin shows (empty for none); none when the path leads to no string.
std::optional<std::string> AdminShownText(const std::string& window, const std::string& path);

// The admin inventory: a search typed, the first match's count raised to 3 and bought (the items
// in the model), the count back at 1, the form closed.
std::vector<ScriptedPlayer::Step> AdminInventorySteps();
// The item preview: a slot filter chosen and its first item put on, the form closed.
std::vector<ScriptedPlayer::Step> AdminItemPreviewSteps();
// The scene-object browser: one type back, a typed search, one type forward, the form closed.
std::vector<ScriptedPlayer::Step> AdminSceneObjectsSteps();
// The scene fill panel: a type and its cell typed, the object added and in the model's scene.
std::vector<ScriptedPlayer::Step> AdminSceneFillSteps();
// The scenes form: a PvE type's row pressed, the switch screen passed and the scene in the model,
// the admin form opened again in it.
std::vector<ScriptedPlayer::Step> AdminScenesSteps();
// The failures by hand: "Test Bad Connection" (the form closes), the in-game error with a typed
// code (the form closes, its dialog answered), the crash panel's null reference (a report file
// written) and "Rate in store" (the store's page recorded), the form opened again between them.
std::vector<ScriptedPlayer::Step> AdminFailureSteps();
// With the admin form open: the force-login form opened from its button, the second account
// typed in and logged in as, the run holding once the restarted client signed in as it; signed in
// as it already, "New game" pressed instead and a new guest signed in.
std::vector<ScriptedPlayer::Step> AdminLoginSteps(const AdminAccountSource& account);

}  // namespace apps
