#pragma once

// The server's fault record: the JSON after the "e" of a fault reply.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "json/record.h"

namespace core {

struct FaultDto {
  int32_t Code = 0;                    // one of game::ErrorCodes
  std::optional<std::string> Message;  // the server's message
  // The failure a record was made from on the client; never written or read.
  std::exception_ptr Exception;

  FaultDto() = default;
  explicit FaultDto(int32_t code) : Code(code) {}
  // Code of a LogicException (else 0), the failure's message, the failure itself.
  explicit FaultDto(const std::exception_ptr& e);

  // "Code {0}: {1}"; with Exception, "Code {0}: {1}\n{2}\n{3}" adding its full type name and
  // stack trace.
  std::string ToString() const;

  JSON_RECORD(FaultDto, JF(Code, "c"), JF(Message, "m"));
};

}  // namespace core
