#pragma once

// The built-in scenario of --until bank: once the signed-in player stands in its sector, a
// person's road through the bank form, one step at a time:
//  1. the start's popups closed and the start's own requests answered;
//  2. the bank opened at Best as the HUD's bank button in a location opens it, its two lines'
//     templates and first cards read;
//  3. the Equipment, Supplies and Blueprints tabs chosen on the tab strip, each one's sub-tabs and
//     first line read;
//  4. back at Best, the crystal offer's popup opened from its card and the offer bought there,
//     the confirmation answered Yes by a rule the run adds;
//  5. the store offer bought from its card (skipped once no purchase is left);
//  6. the blueprint offer popup that the store offer's credit brings read (its name, goods and
//     store price) and closed (skipped when no store offer was bought);
//  7. the Supplies tab's Crystals sub-tab chosen and its first crystal pack bought;
//  8. the minibank opened for a price 50 crystals above the balance (as a workbench's boost
//     opens it) and its first pack bought, the popup closing itself once the crystals arrive;
//  9. on the Storage tab: the stored pine logs taken, the reward chest opened and its reward
//     popup closed (skipped when none is left), the open retention day taken and its taken-day
//     popup read (skipped when none is open), the next day described by its day popup;
// 10. the gacha offer bought from its popup on the Supplies tab, then a purchased gacha offer's
//     popup opened from the storage and the offer opened there, its reward popup closed;
// 11. on the Hospital tab: the stolen stack selected, the slider set to 1 and the log bought
//     back;
// 12. the bank closed.
// Each step holds once the member it reads shows the effect and the model holds it; then the
// client asks for the whole state, and the run reaches its target when the model's digest before
// and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeBankScenario(ConsoleOutput& output);

}  // namespace apps
