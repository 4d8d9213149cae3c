#pragma once

// The developers' command that leaves the signed-in hero at 1 health, every other parameter kept.

#include "support/signed_in_assembly.h"

namespace game::test {

SignedInAssembly::Outcome WoundHero(SignedInAssembly& run);

}  // namespace game::test
