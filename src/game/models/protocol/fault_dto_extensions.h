/*
 * Casts a fault's numeric code to ErrorCodes without checking that the list has it.
 */
#pragma once

#include "core/models/network/fault_dto.h"
#include "game/models/protocol/error_codes.h"

namespace game {

struct FaultDtoExtensions {
  // The fault's code.
  static ErrorCodes ErrorCode(const core::FaultDto& dto) noexcept {
    return static_cast<ErrorCodes>(dto.Code);
  }
};

}  // namespace game
