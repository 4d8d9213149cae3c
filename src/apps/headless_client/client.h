#pragma once

// One run of the headless client: the engine host, the plugin component and the backend on the
// object "App", frames until the run ends. The caller parsed the options and installed the
// signal handlers.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/options.h"

namespace apps {

// How a run ended.
enum ExitCode : int {
  kExitOk = 0,  // quit by signal, by the game, by a limit or scripted, or --until reached
  kExitInternalFailure = 1,  // an exception out of the run, a host failure
  kExitUsage = 2,            // a bad option, address, settings file or CA file
  kExitQuitWatchdog = 3,     // the services did not stop within --quit-timeout
  kExitUntilMissed = 4,      // --until given and the run ended before the target
  kExitStartFailed = 5,      // the application failed to start
  kExitDataFolderInUse = 6,  // another client holds the data folder
};

// Marks when the process began (main's entry), for the start-up timing line; without it the
// time the client's code was loaded.
void NoteProcessStart();

// Runs until the quit; answers the exit code. The quit watchdog ends the process with
// kExitQuitWatchdog (a normal return would destroy statics under a still spinning stop).
int RunClient(const ClientOptions& options, ConsoleOutput& output);

}  // namespace apps
