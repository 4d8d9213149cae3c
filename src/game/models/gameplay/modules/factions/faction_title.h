#pragma once

// A faction rank title: ten of each faction, numbered by hundreds per faction.

#include <cstdint>
#include <string>

namespace game {

enum class FactionTitle : int32_t {
  Wizard1 = 1,
  Wizard2 = 2,
  Wizard3 = 3,
  Wizard4 = 4,
  Wizard5 = 5,
  Wizard6 = 6,
  Wizard7 = 7,
  Wizard8 = 8,
  Wizard9 = 9,
  Wizard10 = 10,
  Defender1 = 101,
  Defender2 = 102,
  Defender3 = 103,
  Defender4 = 104,
  Defender5 = 105,
  Defender6 = 106,
  Defender7 = 107,
  Defender8 = 108,
  Defender9 = 109,
  Defender10 = 110,
  Rogue1 = 201,
  Rogue2 = 202,
  Rogue3 = 203,
  Rogue4 = 204,
  Rogue5 = 205,
  Rogue6 = 206,
  Rogue7 = 207,
  Rogue8 = 208,
  Rogue9 = 209,
  Rogue10 = 210,
};

// The member's name ("Rogue4"), or the number of a value that names no member.
std::string ToString(FactionTitle title);

}  // namespace game
