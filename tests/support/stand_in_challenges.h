#pragma once

// Changes and readings of the stand-in's kept player for the challenge windows' tests, compiled
// once here so the tests need not include the stand-in's records.

#include <cstdint>
#include <string>

namespace game::test {

class SignedInAssembly;

// The stand-in's kept challenge points set to `points` (what another device's claims did).
void KeepChallengePoints(SignedInAssembly& run, int32_t points);
// The stand-in's kept bank storage as the wire writes it; empty before the first sign-in.
std::string StandInBankJson(SignedInAssembly& run);

}  // namespace game::test
