#pragma once

// The settings form benchmark's world: the player's sign-in and the sector's growth, compiled apart
// from the benchmark's unit so that the player's wrappers compile on their own.

#include <cstdint>

namespace game {
class CompositeModel;
}  // namespace game

namespace game::bench {

// The stand-in's new player signed in with `news` news items, the first `unread` of them unread,
// and the device's switches as the account stores them (so that the settings form counts no
// edit). Under the model's edit guard.
void SignInNewPlayerWithNews(CompositeModel& model, int32_t news, int32_t unread);

// Copies of the current scene's first bench added beside it until it holds `benches`; nothing
// without a bench. Under the model's edit guard.
void AddBenchCopies(CompositeModel& model, int32_t benches);

}  // namespace game::bench
