#pragma once

#include <cstdint>

// Argument checks shared by the text buffers, readers and writers.
namespace json::buffer_checks {

// The length of a text of `length` units after adding `count`; an overflow failure above the
// 32-bit range.
int32_t GrownLength(int32_t length, int64_t count);

// index and count name a range inside a source of sourceLength units: "index", "count", then
// "index, count" for a range beyond the source.
void CheckAppendRange(int32_t sourceLength, int32_t index, int32_t count);

// The same checks for the array overloads of the character reader and writer; tooShortName names
// a range beyond the array.
void CheckArrayRange(const char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count,
                     const char* tooShortName);

}  // namespace json::buffer_checks
