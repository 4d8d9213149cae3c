#pragma once

// The steps of a raid that the end-to-end tests share, over a signed-in assembly: leaving the
// scene the hero stands in, and setting off from the home sector on a raid.
//
//   const int64_t arrival = test::SetOffOnRaid(run, 9001);
//   run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));  // in the camp
//   EXPECT_EQ(test::LeaveCurrentScene(run).ok, 1);                   // the raid ends

#include <cstdint>
#include <string>

#include "support/signed_in_assembly.h"

namespace game::test {

// Leaves the current scene from the player's place in it.
SignedInAssembly::Outcome LeaveCurrentScene(SignedInAssembly& run);

// Leaves the sector and raids `target`; the next poll brings the journey, the camp and the raid
// part whole. The journey's arrival time; 0 without a journey. Each step's failure is reported
// as a test failure.
int64_t SetOffOnRaid(SignedInAssembly& run, int64_t target);

// The stand-in's kept raid part, as its record writes it; empty before the first sign-in.
std::string KeptRaids(SignedInAssembly& run);
// The defender of the stand-in's running raid; 0 without one.
int64_t KeptRaidDefender(SignedInAssembly& run);
// Whether the stand-in keeps an unread raid report.
bool KeptRaidReport(SignedInAssembly& run);

}  // namespace game::test
