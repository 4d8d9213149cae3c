// headless-client: the game client without a display, driven by time and scripted actions.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "apps/headless_client/client.h"
#include "apps/headless_client/console_output.h"
#include "apps/headless_client/options.h"
#include "apps/headless_client/signals.h"
#include "base/thread_pool.h"
#include "base/type_name.h"

#ifndef GAMECLIENT_APP_VERSION
#define GAMECLIENT_APP_VERSION "1.89"
#endif

int main(int argc, char** argv) {
  apps::NoteProcessStart();
  apps::ClientOptions options;
  try {
    options =
        apps::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), GAMECLIENT_APP_VERSION);
  } catch (const apps::OptionError& error) {
    std::cerr << "headless-client: " << error.Option() << ": " << error.Reason() << "\n"
              << apps::UsageText();
    return apps::kExitUsage;
  }
  if (options.help) {
    std::cout << apps::UsageText();
    return apps::kExitOk;
  }
  apps::InstallSignalHandlers();  // before any thread starts
  int code = apps::kExitInternalFailure;
  try {
    apps::ConsoleOutput output(std::cout, isatty(STDOUT_FILENO) == 1);
    code = apps::RunClient(options, output);
  } catch (...) {
    std::cerr << "headless-client: " << base::DescribeException(std::current_exception()) << "\n";
    code = apps::kExitInternalFailure;
  }
  // RunClient runs the pool empty when it returns; one that threw may not have. The HTTP client
  // and libcurl live until exit.
  base::ThreadPool::Shared().Shutdown();
  return code;
}
