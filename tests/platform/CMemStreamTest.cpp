/*
 * Checks the input stream by the text and state flags that each getline call leaves, and the
 * output stream by comparing its text with that of std::ostringstream. Pieces makes a set number
 * of calls and records each result, and ExpectPieces holds that record against a table row.
 * ViaMemStream and ViaDefaultStream format one value both ways, so most expected number texts need
 * not be written by hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CMemStream.h"

namespace {

// One getline call as the header and data readers make it: a 256-byte buffer.
struct Piece {
  std::string text;
  // eof without fail marks a last piece that has text but no line feed after it; both together
  // mean the call found nothing to read.
  bool eof;
  bool fail;
};

std::vector<Piece> Pieces(CMemInStream& in, int calls) {
  std::vector<Piece> out;
  for (int i = 0; i < calls; ++i) {
    char buffer[256];
    const std::size_t n = in.getline(buffer, sizeof buffer);
    // The count must equal the length up to the NUL, which shows that the buffer is terminated and
    // that a consumed line feed is not counted.
    EXPECT_EQ(n, std::char_traits<char>::length(buffer));
    out.push_back({std::string(buffer, n), in.eof(), in.fail()});
  }
  return out;
}

void ExpectPieces(const std::string& data, const std::vector<Piece>& want) {
  CMemInStream in(data.data(), data.size());
  // The number of wanted pieces sets the number of calls, so a row checks the state after the end
  // only if it lists that last, empty call.
  const std::vector<Piece> got = Pieces(in, static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << "call " << i;
    EXPECT_EQ(got[i].eof, want[i].eof) << "call " << i;
    EXPECT_EQ(got[i].fail, want[i].fail) << "call " << i;
  }
}

// With the terminator this fills the 256-byte buffer exactly, the length at which the end of a
// piece and the end of a line meet.
const std::string k255(255, 'x');

template <class T>
std::string ViaMemStream(T value) {
  CMemOutStream out;
  out << value;
  return out.str();
}

template <class T>
std::string ViaDefaultStream(T value) {
  // A new stream has the default format of six significant digits, so 123.4567 becomes 123.457.
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

TEST(CMemInStream, GetlineDeliversLinesPiecesAndTheEndOfFileState) {
  struct Row {
    const char* what;
    std::string data;
    std::vector<Piece> pieces;  // text, eof, fail after each call
  };
  // A full buffer ends a piece without setting fail, where std::istream::getline would set it for
  // a longer line. So 300 characters come as 255 and 45, and of 510 only the second piece sets
  // eof, because after the first there are still bytes waiting.
  const Row rows[] = {
      {"last line without a line feed",
       "ab\ncd",
       {{"ab", false, false}, {"cd", true, false}, {"", true, true}}},
      {"last line with a line feed: eof only on the read after it",
       "ab\n",
       {{"ab", false, false}, {"", true, true}}},
      {"empty lines", "\n\n", {{"", false, false}, {"", false, false}, {"", true, true}}},
      {"a carriage return stays in the line",
       "a\r\n\r\n",
       {{"a\r", false, false}, {"\r", false, false}, {"", true, true}}},
      {"empty stream", "", {{"", true, true}}},
      {"300 characters: a full piece, then the rest",
       std::string(300, 'y') + "\nz",
       {{std::string(255, 'y'), false, false},
        {std::string(45, 'y'), false, false},
        {"z", true, false}}},
      {"exactly 255 characters: the line feed is the next, empty piece",
       k255 + "\nz",
       {{k255, false, false}, {"", false, false}, {"z", true, false}}},
      {"exactly 255 characters, then the end", k255, {{k255, true, false}, {"", true, true}}},
      {"510 characters, then the end", k255 + k255, {{k255, false, false}, {k255, true, false}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ExpectPieces(r.data, r.pieces);
  }
}

TEST(CMemInStream, FirstNulByteEndsTheStream) {
  const char data[] = {'a', 'b', '\n', 'c', '\0', 'd', '\n'};
  CMemInStream in(data, sizeof data);
  // The bytes a, b, line feed and c count; the NUL at index 4 and everything after it lie outside
  // the stream.
  EXPECT_EQ(in.size(), 4u);
  const auto got = Pieces(in, 3);
  EXPECT_EQ(got[0].text, "ab");
  EXPECT_EQ(got[1].text, "c");
  EXPECT_TRUE(got[1].eof);
  EXPECT_TRUE(got[2].fail);

  CMemInStream text("one\ntwo");
  EXPECT_EQ(text.size(), 7u);
  // A null pointer gives an empty stream whatever length comes with it.
  CMemInStream none(nullptr, 10);
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.peek(), -1);
  EXPECT_TRUE(none.eof());
  EXPECT_FALSE(none.fail());  // peek at the end sets only the end-of-file state
  EXPECT_EQ(none.get(), -1);
  EXPECT_TRUE(none.fail());
}

TEST(CMemInStream, GetAndPeekDeliverBytesUnsigned) {
  const char data[] = {'\xE9', 'a'};
  CMemInStream in(data, sizeof data);
  // Where char is signed, this byte would come out as -23 without the conversion, and a byte of
  // 0xFF would look like the -1 that marks the end.
  EXPECT_EQ(in.peek(), 0xE9);
  EXPECT_EQ(in.get(), 0xE9);
  EXPECT_EQ(in.tellg(), 1u);
  EXPECT_EQ(in.get(), 'a');
  // Taking the last byte does not set eof here; the get that finds nothing does.
  EXPECT_FALSE(in.eof());
  EXPECT_EQ(in.get(), -1);
  EXPECT_TRUE(in.eof());
}

TEST(CMemOutStream, NumbersAreFormattedLikeADefaultStream) {
  // The values lie on both sides of the change to exponent form: 0.0001 stays as it is but 1e-05
  // does not, and 999999 stays whole while 1e6 becomes 1e+06. Negative zero must keep its sign.
  const float floats[] = {150.5f,  -999.25f, 123.4567f, 250.0f,    0.1f,     1e-05f,
                          0.0001f, 1e6f,     999999.0f, 1234567.f, -0.0f,    0.0f,
                          100.15f, 3.4e38f,  1e-38f,    0.5f,      -12.125f, 35.5f};
  for (float f : floats) EXPECT_EQ(ViaMemStream(f), ViaDefaultStream(f)) << f;
  // Doubles get the same six digits, so 123456789 becomes 1.23457e+08.
  const double doubles[] = {1000.5, -999.25, 0.1, 1e-05, 123456789.0, 2.0 / 3.0};
  for (double d : doubles) EXPECT_EQ(ViaMemStream(d), ViaDefaultStream(d)) << d;
  // The named examples, literally.
  CMemOutStream out;
  out << 150.5f << ' ' << -999.25f << ' ' << 123.4567f << ' ' << 250.0f << ' ' << 0.1f << ' '
      << 1e-05f;
  EXPECT_EQ(out.str(), "150.5 -999.25 123.457 250 0.1 1e-05");
}

TEST(CMemOutStream, IntegersTextAndBytes) {
  CMemOutStream out;
  out << INT_MIN << '|' << UINT_MAX << '|' << LONG_MIN << '|' << ULONG_MAX << '|' << LLONG_MIN
      << '|' << ULLONG_MAX << '|' << "text" << static_cast<const char*>(nullptr) << CString("!");
  // The null text pointer adds nothing to the memory stream and is left out here, since inserting
  // one into a standard stream is undefined.
  std::ostringstream want;
  want << INT_MIN << '|' << UINT_MAX << '|' << LONG_MIN << '|' << ULONG_MAX << '|' << LLONG_MIN
       << '|' << ULLONG_MAX << '|' << "text!";
  EXPECT_EQ(out.str(), want.str());
  // This drops the contents, as the size of 3 below shows; on a standard stream, clear only resets
  // the state flags.
  out.clear();
  out.Write("a\0b", 3);  // Write keeps every byte, NULs included
  EXPECT_EQ(out.size(), 3u);
  // The length is passed here too, because a string built from the literal alone would stop at the
  // NUL.
  EXPECT_EQ(out.str(), std::string("a\0b", 3));
}
