#pragma once

#include <string>

namespace platform::engine {

// What the engine tells of the running application.
class Application {
 public:
  // The folder of the application's data; empty (the working directory) until the host sets it.
  static std::string DataPath();
  static void SetDataPath(std::string path);
};

}  // namespace platform::engine
