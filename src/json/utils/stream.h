#pragma once

#include <cstdint>

namespace json {

enum class SeekOrigin { Begin, Current, End };

// A byte stream, as the hash streams wrap one. Each implementation says which operations it
// supports; the others fail with a not-supported failure.
class Stream {
 public:
  virtual ~Stream() = default;

  virtual bool CanRead() const = 0;
  virtual bool CanSeek() const = 0;
  virtual bool CanWrite() const = 0;
  virtual bool CanTimeout() const { return false; }
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;

  // Reads up to count bytes into buffer[offset...]; gives how many (0 at the end).
  virtual int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) = 0;
  virtual void Write(const uint8_t* buffer, int32_t offset, int32_t count) = 0;
  virtual void Flush() = 0;
  virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
  virtual void SetLength(int64_t length) = 0;
  // Releases what the stream holds; later calls do nothing.
  virtual void Dispose() {}
};

}  // namespace json
