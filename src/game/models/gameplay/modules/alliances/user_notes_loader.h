#pragma once

// Loads the public records of players into the user notes cache, for the models that run no
// command themselves: the chat, for the authors of the messages the long poll brings.

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class IUserNotesLoader {
 public:
  virtual ~IUserNotesLoader() = default;

  // Queries the notes of `userIds` (in order, as given) from the game server and returns at once;
  // callable under the model's edit guard. Once the answer's notes are stored in the caches,
  // `loaded` runs, as a command's success callback does. A failure is silent (the silent error
  // policy): nothing is stored and `loaded` never runs.
  virtual void LoadUserNotes(std::vector<int64_t> userIds, std::function<void()> loaded) = 0;
};

}  // namespace game
