/*
 * Tests a text buffer made of fixed-size chunks, a second buffer that keeps its text in one pooled
 * array, and the reader and writer built on the chunked one. Many cases place text across the
 * border at 2048 units, where an access has to move from one chunk to the next. Others pin down
 * the argument checks, the meaning of a count of 0 and what still works after disposal. The pool
 * is shared between tests, so those that depend on its content empty it first.
 */
#include "json/buffers/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "json/buffers/text_buffer_a.h"
#include "json/buffers/text_buffer_reader.h"
#include "json/buffers/text_buffer_writer.h"
#include "json/utils/stream.h"

namespace json {
namespace {

// Runs the action and returns the parameter name from the exception it throws. If nothing is
// thrown, the text returned matches no parameter, so the comparison fails readably; an exception
// of an unrelated type passes through and fails the test.
template <class E>
std::string ParamOf(auto&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.ParamName();
  }
  return "<no failure>";
}

// Repeats the alphabet. As 2048 is not a multiple of 26, text taken from the same offset in the
// wrong chunk differs from what is expected.
std::u16string Units(int32_t count) {
  std::u16string s;
  for (int32_t i = 0; i < count; ++i) s.push_back(static_cast<char16_t>(u'a' + i % 26));
  return s;
}

TEST(TextBufferTest, CapacityTakesOneChunkPastEachFullChunk) {
  struct Case {
    int32_t capacity;
    int32_t chunks;
  };
  // Zero and negative capacities take no chunk. Positive ones take capacity / 2048 + 1, so 2047
  // gives one chunk, while 2048 already gives two.
  for (Case c :
       {Case{0, 0}, Case{-5, 0}, Case{1, 1}, Case{2047, 1}, Case{2048, 2}, Case{4097, 3}}) {
    TextBuffer buffer(c.capacity);
    EXPECT_EQ(buffer.Capacity(), c.chunks * TextBuffer::ChunkSize) << c.capacity;
    EXPECT_EQ(buffer.ToString(), u"");
  }
}

TEST(TextBufferTest, AppendsAcrossChunksAndCutsAcrossThem) {
  TextBuffer buffer;
  // One full chunk and a single unit in the second.
  std::u16string text = Units(2049);
  for (char16_t unit : text) buffer.Append(unit);
  EXPECT_EQ(buffer.Length(), 2049);
  EXPECT_EQ(buffer.Capacity(), 2 * TextBuffer::ChunkSize);
  // The two units lie on either side of the border: 2047 ends the first chunk and 2048 starts the
  // second.
  EXPECT_EQ(buffer.Substring(2047, 2), text.substr(2047, 2));
  EXPECT_EQ(buffer[2048], text[2048]);
  EXPECT_EQ(buffer.ToString(), text);
  EXPECT_EQ(buffer.Copy().ToString(), text);

  TextBuffer bulk;
  // The count of 0 stands for the rest of the text, here all of it.
  bulk.Append(text, 0, 0);
  EXPECT_EQ(bulk.ToString(), text);
  std::vector<char16_t> out(10, u'-');
  // Copies units 2046 to 2048, again across the border, to places 1 to 3 of the output. One dash
  // before them and six after must stay untouched.
  bulk.CopyTo(2046, out, 1, 3);
  EXPECT_EQ(std::u16string(out.begin(), out.end()), u"-" + text.substr(2046, 3) + u"------");
}

TEST(TextBufferTest, CountZeroMeansToTheEndOnlyForTexts) {
  TextBuffer buffer;
  buffer.Append(u"abcdef", 2, 0);
  const char16_t units[] = {u'x', u'y'};
  // For a raw array the count is taken literally, so 0 appends nothing. The arguments are array,
  // length, index and count.
  buffer.Append(units, 2, 0, 0);
  EXPECT_EQ(buffer.ToString(), u"cdef");
  buffer.Append(units, 2, 1, 1);
  EXPECT_EQ(buffer.ToString(), u"cdefy");
}

TEST(TextBufferTest, BadArgumentsNameTheirParameterAndChangeNothing) {
  TextBuffer buffer(u"abc");
  using AOOR = base::ArgumentOutOfRangeException;
  // A position equal to the length is refused even for an empty cut.
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer.Substring(3, 0); }), "pos");
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer.Substring(0, 4); }), "num");
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer[3]; }), "index");
  // A default string view has a null data pointer and is treated as a null text, not as an empty
  // one.
  EXPECT_EQ(ParamOf<base::ArgumentNullException>([&] { buffer.Append(std::u16string_view()); }),
            "str");
  EXPECT_EQ(ParamOf<base::ArgumentNullException>([&] { buffer.Append(nullptr, 0, 0, 0); }),
            "buffer");
  EXPECT_EQ(ParamOf<base::ArgumentNullException>([&] { buffer.AppendTo(nullptr, 0, 1); }), "sb");
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer.Append(u"xy", -1, 1); }), "index");
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer.Append(u"xy", 0, -1); }), "count");
  // Index and count are each acceptable alone, but 1 + 2 runs past the two units, so both are
  // named.
  EXPECT_EQ(ParamOf<AOOR>([&] { buffer.Append(u"xy", 1, 2); }), "index, count");
  EXPECT_EQ(buffer.ToString(), u"abc");
}

TEST(TextBufferTest, AppendingItselfCopiesTheTextItHeld) {
  TextBuffer buffer(Units(3000));
  // The buffer is source and target at once. The copy must stop at the 3000 units held at the
  // start, or it would chase its own growing end.
  buffer.Append(buffer);
  EXPECT_EQ(buffer.ToString(), Units(3000) + Units(3000));
  TextBuffer other(u"0123456789");
  buffer.Clear();
  // Takes "456", and then everything from index 8, as a count of 0 means the rest for a buffer
  // too.
  buffer.Append(other, 4, 3).Append(other, 8, 0);
  EXPECT_EQ(buffer.ToString(), u"45689");
}

TEST(TextBufferTest, DisposeGivesChunksBackOnceAndFailsLaterUse) {
  TextBuffer buffer(u"abc");
  buffer.Dispose();
  // A length of -1 marks a disposed buffer. Reading it does not throw, unlike appending or
  // ToString.
  EXPECT_EQ(buffer.Length(), -1);
  EXPECT_TRUE(buffer.Disposed());
  try {
    buffer.Append(u'x');
    FAIL();
  } catch (const base::ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "TextBuffer");
  }
  EXPECT_THROW(buffer.ToString(), base::ObjectDisposedException);
  buffer.Dispose();
  EXPECT_EQ(buffer.Length(), -1);
}

TEST(TextBufferReaderTest, ReadsLinesOverCrLfAndTheRest) {
  // Holds all three line ends: CR LF counts as one break, a lone CR or LF as one each, so the two
  // LFs in a row yield an empty line.
  TextBuffer buffer(u"a\r\nb\rc\n\nd");
  TextBufferReader reader(&buffer);
  // Peeking does not consume the unit: the first line still starts with it.
  EXPECT_EQ(reader.Peek(), u'a');
  EXPECT_EQ(reader.ReadLine(), u"a");
  EXPECT_EQ(reader.ReadLine(), u"b");
  EXPECT_EQ(reader.ReadLine(), u"c");
  EXPECT_EQ(reader.ReadLine(), u"");
  EXPECT_EQ(reader.ReadLine(), u"d");
  // The end of the text is reported as no value, which keeps it apart from an empty line.
  EXPECT_EQ(reader.ReadLine(), std::nullopt);
  EXPECT_EQ(reader.ReadToEnd(), u"");
  EXPECT_EQ(reader.Read(), -1);

  TextBufferReader fromOne(&buffer, 1);
  char16_t out[4] = {};
  EXPECT_EQ(fromOne.Read(out, 4, 1, 3), 3);
  EXPECT_EQ(std::u16string(out + 1, 3), u"\r\nb");
  buffer.Append(u"more");  // growth after the reader was made is not seen
  // Starting at 1, the read above took CR, LF and "b", so the rest begins at the lone CR.
  EXPECT_EQ(fromOne.ReadToEnd(), u"\rc\n\nd");
  fromOne.Dispose();
  try {
    fromOne.Read();
    FAIL();
  } catch (const base::ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "Disposed");
  }
}

TEST(TextBufferReaderTest, RejectsBadArguments) {
  TextBuffer buffer(u"ab");
  EXPECT_EQ(ParamOf<base::ArgumentNullException>([] { TextBufferReader(nullptr); }), "buf");
  EXPECT_EQ(ParamOf<base::ArgumentException>([&] { TextBufferReader(&buffer, 3); }), "pos");
  TextBufferReader reader(&buffer);
  char16_t out[2];
  EXPECT_EQ(ParamOf<base::ArgumentNullException>([&] { reader.Read(nullptr, 0, 0, 0); }), "buffer");
  EXPECT_EQ(ParamOf<base::ArgumentOutOfRangeException>([&] { reader.Read(out, 2, -1, 1); }),
            "index");
  EXPECT_EQ(ParamOf<base::ArgumentOutOfRangeException>([&] { reader.Read(out, 2, 0, -1); }),
            "count");
  // Index 1 and count 2 are valid on their own but do not fit together into two units, which
  // raises the more general exception.
  EXPECT_THROW(reader.Read(out, 2, 1, 2), base::ArgumentException);
}

TEST(TextBufferWriterTest, AppendsUntilClosed) {
  TextBufferWriter writer;
  writer.Write(u'a');
  writer.Write(u"bc");
  // The writer ignores a null text, whereas appending one to the buffer directly throws.
  writer.Write(std::u16string_view());
  const char16_t units[] = {u'x', u'y', u'z'};
  writer.Write(units, 3, 1, 2);
  EXPECT_EQ(writer.GetBuffer().ToString(), u"abcyz");
  EXPECT_EQ(ParamOf<base::ArgumentException>([&] { writer.Write(units, 3, 2, 2); }),
            "buffer length");
  writer.Close();
  EXPECT_THROW(writer.Write(u'q'), base::ObjectDisposedException);

  TextBuffer target(u">");
  // The writer works on the given buffer itself, so its text follows what the target already held.
  TextBufferWriter onTarget(target);
  onTarget.Write(u"ok");
  EXPECT_EQ(target.ToString(), u">ok");
}

// Holds every buffer the pool has, so that a test starts from an empty pool.
std::vector<TextBufferA> DrainPool() {
  // The caller must keep the returned vector for the whole test, since destroying the buffers
  // gives them back to the pool.
  std::vector<TextBufferA> held;
  while (true) {
    held.push_back(TextBufferA::Take(0));
    if (held.back().Capacity() == 0) return held;  // a new one: the pool is empty
  }
}

TEST(TextBufferATest, TakeReusesTheLastReturnedArrayWhateverItsSize) {
  auto held = DrainPool();
  {
    TextBufferA big = TextBufferA::Take(4096);
    big.Append(u"abc");
    EXPECT_EQ(big.Capacity(), 4096);
  }  // destruction gives it back
  // Only 10 units are asked for, but the returned array comes back with its full 4096 and with the
  // length reset to 0.
  TextBufferA reused = TextBufferA::Take(10);
  EXPECT_EQ(reused.Capacity(), 4096);
  EXPECT_EQ(reused.Length(), 0);
  reused.Append(u"xyz", 1, 2).Append(u'!');
  EXPECT_EQ(reused.ToString(), u"yz!");
  reused.Dispose();
  EXPECT_THROW(reused.Append(u'x'), base::ObjectDisposedException);
  // Dispose returned the array just as the destructor did, so it is handed out once more.
  TextBufferA again = TextBufferA::Take(1);
  EXPECT_EQ(again.Capacity(), 4096);
}

// Bytes in memory; records that it was disposed.
class BytesStream : public Stream {
 public:
  explicit BytesStream(std::vector<uint8_t> bytes = {}) : Bytes(std::move(bytes)) {}
  bool CanRead() const override { return true; }
  bool CanSeek() const override { return false; }
  bool CanWrite() const override { return true; }
  int64_t Length() const override { return static_cast<int64_t>(Bytes.size()); }
  int64_t Position() const override { return static_cast<int64_t>(_pos); }
  void SetPosition(int64_t) override {}
  // Hands out at most what is left and returns 0 at the end, which is how a reader learns that the
  // stream is finished.
  int32_t Read(uint8_t* buffer, int32_t offset, int32_t count) override {
    size_t n = std::min(static_cast<size_t>(count), Bytes.size() - _pos);
    std::copy_n(Bytes.begin() + static_cast<std::ptrdiff_t>(_pos), n, buffer + offset);
    _pos += n;
    return static_cast<int32_t>(n);
  }
  // Adds at the end whatever the read position is; reading and writing do not affect each other's
  // place.
  void Write(const uint8_t* buffer, int32_t offset, int32_t count) override {
    Bytes.insert(Bytes.end(), buffer + offset, buffer + offset + count);
  }
  void Flush() override {}
  int64_t Seek(int64_t, SeekOrigin) override { return 0; }
  void SetLength(int64_t) override {}
  void Dispose() override { Disposed = true; }

  std::vector<uint8_t> Bytes;
  bool Disposed = false;

 private:
  size_t _pos = 0;
};

TEST(TextBufferTest, ReadsAndWritesStreamsInEitherEncoding) {
  // Spans several chunks and ends with a unit that takes two bytes in UTF-8 and a surrogate pair
  // that takes four.
  std::u16string text = Units(5000) + u"\u00e9\U0001F600";
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE}) {
    TextBuffer buffer(text);
    BytesStream out;
    buffer.WriteTo(out, encoding);
    // The buffer disposes the stream it was given, after writing and after reading alike, so a
    // caller cannot go on using it.
    EXPECT_TRUE(out.Disposed);
    // Starts with some text to show that reading appends to the buffer and does not replace its
    // content.
    TextBuffer back(u">");
    BytesStream in(out.Bytes);
    back.ReadFrom(in, encoding);
    EXPECT_TRUE(in.Disposed);
    EXPECT_EQ(back.ToString(), u">" + text);
  }
  TextBuffer buffer(u"0123456789");
  TextBufferWriter writer;
  // From index 7 with a count of 0 it writes the rest, "789"; the next call adds "12".
  buffer.WriteTo(writer, 7, 0);
  buffer.WriteTo(writer, 1, 2);
  EXPECT_EQ(writer.GetBuffer().ToString(), u"78912");
  EXPECT_EQ(TextBufferWriter::Encoding(), TextEncoding::Utf16LE);
  TextBufferA flat = TextBufferA::Take(4);
  // The last two bytes are one character in UTF-8, so three bytes become two units.
  BytesStream in(std::vector<uint8_t>{'a', 0xC3, 0xA9});
  flat.ReadFrom(in, TextEncoding::Utf8);
  EXPECT_EQ(flat.ToString(), u"a\u00e9");
}

TEST(TextBufferATest, GrowsInBlocks) {
  // Without this a large array left in the pool could be handed out, and the capacity would say
  // nothing about growth.
  auto held = DrainPool();
  TextBufferA buffer = TextBufferA::Take(0);
  buffer.Append(Units(2049));
  // 2049 units need a second block of 2048.
  EXPECT_EQ(buffer.Capacity(), 4096);
  EXPECT_EQ(buffer.Substring(2047, 2), Units(2049).substr(2047, 2));
}

}  // namespace
}  // namespace json
