#pragma once

// The local server's rules of the scene commands and of the scene's preliminary actions, over
// a player's kept data. A refused request is a RuleFault with the game's code and text; the
// caller applies a request to a copy of the data and keeps the copy only when it passes.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "json/json_main.h"

namespace local_server {

// The served scene settings ("e"."t"): a treasure whose type lists its keys, even none, opens at
// once instead of through a timed opening.
inline constexpr bool kTreasureOpeningFixEnabled = true;

class RuleFault : public std::runtime_error {
 public:
  RuleFault(int32_t code, const std::string& message) : std::runtime_error(message), _code(code) {}
  int32_t Code() const { return _code; }

 private:
  int32_t _code;
};

// A command's input ("o" of the request) read as a T: an empty input reads as an empty object,
// a malformed one is refused with code 0.
template <class T>
T ReadRuleInput(const RawJson& input) {
  std::optional<T> value;
  try {
    value = json::FromJsonStr<T>(input.Text.empty() ? std::string("{}") : input.Text);
  } catch (const std::exception& e) {
    throw RuleFault(0, std::string("Invalid input: ") + e.what());
  }
  return value ? *std::move(value) : T{};
}

// What an accepted command answers: its output ("o"), or the whole data for a full reply.
struct CommandAnswer {
  std::optional<std::string> output;
  bool full = false;
  // The account's next request gets the whole state (this one answers in part).
  bool fullNext = false;
};

struct ObjectTypeRow;

// The type's name as the game's messages print it; a type without a name prints as its number.
std::string ObjectTypeName(int32_t typeId);
// Whether the object type `from`'s chain of next levels reaches `to`.
bool LeadsTo(int32_t from, int32_t to);

// The scene's placement check of a new object of `row` at `place` over the scene's building
// cells: inside the scene and off its closed border, on cells nothing of its kind covers; a
// floor off furniture; a wall or other facade part on floor, not doubling the wall across its
// line nor cutting a piece of furniture; furniture not split by walls; the floors the type asks
// for under it, and its level chain under its most. The refusal, or none.
std::optional<RuleFault> PlacementFault(const Scene& scene, const ObjectTypeRow& row,
                                        const Place& place);

// The sector's removal check of its object `id`: it must exist, a floor must carry nothing, its
// type must be removable, and a chest, workstation, bench or recycler must be empty and idle; a
// stable never goes. The refusal, or none.
std::optional<RuleFault> RemovalFault(const Scene& scene, int32_t id);

bool IsSceneCommand(std::string_view serverMethod);
// Applies the command `serverMethod` with its input `input` ("o" of the request) at `now`.
CommandAnswer ApplySceneCommand(PlayerState& state, int64_t accountId,
                                std::string_view serverMethod, const RawJson& input, int64_t now);

// Applies one preliminary action of the scene (one record of "l"."a"); false when the record
// holds no scene action (another part of the server applies it).
bool ApplyScenePreliminaryAction(PlayerState& state, int64_t accountId, const RawJson& action);

}  // namespace local_server
