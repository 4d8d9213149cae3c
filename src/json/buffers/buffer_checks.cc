/*
 * Guards the 32-bit lengths and ranges of the text classes, throwing before a caller touches
 * memory.
 */
#include "json/buffers/buffer_checks.h"

#include <limits>

#include "base/exceptions.h"

namespace json::buffer_checks {

int32_t GrownLength(int32_t length, int64_t count) {
  // The sum is made in 64 bits, so 2147483647 + 1 is seen as too large instead of wrapping.
  int64_t grown = static_cast<int64_t>(length) + count;
  if (grown > std::numeric_limits<int32_t>::max()) throw base::OverflowException();
  return static_cast<int32_t>(grown);
}

void CheckAppendRange(int32_t sourceLength, int32_t index, int32_t count) {
  if (index < 0) throw base::ArgumentOutOfRangeException("index");
  if (count < 0) throw base::ArgumentOutOfRangeException("count");
  // Both values are non-negative here, so the subtraction cannot overflow as index + count could.
  // With 10 units, index 8 and count 3 fail (8 > 7), while index 10 and count 0 pass.
  if (index > sourceLength - count) {
    throw base::ArgumentOutOfRangeException("index, count");
  }
}

void CheckArrayRange(const char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count,
                     const char* tooShortName) {
  if (buffer == nullptr) throw base::ArgumentNullException("buffer");
  if (index < 0) throw base::ArgumentOutOfRangeException("index");
  if (count < 0) throw base::ArgumentOutOfRangeException("count");
  if (bufferLength - index < count) {
    throw base::ArgumentException(
        "Offset and length were out of bounds for the array or count is greater than the number "
        "of elements from index to the end of the source collection.",
        tooShortName);
  }
}

}  // namespace json::buffer_checks
