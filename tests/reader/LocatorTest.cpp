/*
 * Checks how a marker is found in a stream of bytes and how that splits a file into header text
 * and data. CByteScanner pulls bytes from a buffered source, here either a string handed out in
 * small chunks or a real file. The Locator tests run the same kind of search through a reader's
 * SetupHeader, with message boxes recorded. Positions matter throughout: a scan stops just after
 * its match, while the data starts after the newline that ends the marker's line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "reader/CBufferedByteSource.h"
#include "reader/CByteScanner.h"
#include "reader/CFileByteSource.h"
#include "tests/reader/RecordingDekReader.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"

namespace {

// A buffered source over a string, refilled in chunks of a chosen size so that matches can be
// made to straddle refills.
class StringSource : public CBufferedByteSource {
 public:
  StringSource(std::string text, unsigned int chunk)
      : CBufferedByteSource(chunk), m_text(std::move(text)) {}
  // Hands over at most size bytes and moves m_next on. When the text is used up it returns 0,
  // which tells the base class that the source has ended. Nothing moves m_next back, so a Reset
  // does not replay the text.
  unsigned int Fill(char* buffer, unsigned int size) override {
    const std::size_t n = std::min<std::size_t>(size, m_text.size() - m_next);
    std::memcpy(buffer, m_text.data() + m_next, n);
    m_next += n;
    ++fills;
    return static_cast<unsigned int>(n);
  }
  // Counts each call of Fill, including those that deliver nothing.
  int fills = 0;

 private:
  std::string m_text;
  std::size_t m_next = 0;
};

struct ScanCase {
  const char* text;
  const char* pattern;
  int found;
  std::uint64_t countAfter;  // bytes consumed
};

TEST(ByteScanner, FindTextStopsJustAfterTheFirstOccurrence) {
  const ScanCase cases[] = {
      {"~V\n~A\n", "~A", 1, 5},  {"~~A", "~A", 1, 3},   // the tilde that breaks the match begins it
      {"aaab", "aab", 1, 4},                            // fall back by more than one byte
      {"abaabab", "abab", 1, 7},                        // a partial match inside a partial match
      {"ababac", "abac", 1, 6},  {"~a~b", "~A", 0, 4},  // case matters
      {"~", "~A", 0, 1},         {"", "~A", 0, 0},
      {"xyz", "", 1, 0},  // nothing to find: found at once
  };
  // With chunk 1 each byte needs its own refill, so a partial match must survive refills; with
  // 1024 each text arrives whole. The results must not depend on the chunk.
  for (unsigned int chunk : {1u, 2u, 1024u}) {
    for (const ScanCase& c : cases) {
      SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " / chunk " + std::to_string(chunk));
      StringSource source(c.text, chunk);
      CByteScanner scanner(&source);
      EXPECT_EQ(scanner.FindText(c.pattern), c.found);
      EXPECT_EQ(source.GetCount(), c.countAfter);
      // A match that takes the last byte, as in "aaab", does not put the source at its end: that
      // happens when a further byte is asked for and none comes.
      EXPECT_EQ(source.IsAtEnd(), c.found ? 0 : 1);
    }
  }
}

TEST(ByteScanner, FindByteConsumesThroughTheByteAndRefusesAnEndedSource) {
  StringSource source("ab\ncd\n", 4);
  CByteScanner scanner(&source);
  EXPECT_EQ(scanner.FindByte('\n'), 1);
  EXPECT_EQ(source.GetCount(), 3u);
  EXPECT_EQ(scanner.FindByte('\n'), 1);
  EXPECT_EQ(source.GetCount(), 6u);
  // All six bytes are consumed, so this search is the one that runs into the end.
  EXPECT_EQ(scanner.FindByte('\n'), 0);
  EXPECT_EQ(source.IsAtEnd(), 1);
  const int fills = source.fills;
  EXPECT_EQ(scanner.FindByte('x'), 0);  // already at the end: no further refill is tried
  EXPECT_EQ(source.fills, fills);
  // Clears both the end state and the byte count.
  source.Reset();
  EXPECT_EQ(source.IsAtEnd(), 0);
  EXPECT_EQ(source.GetCount(), 0u);
}

TEST(FileByteSource, ReadsFromTheCurrentPositionAndResetsToTheStart) {
  TempFile file("0123456789");
  CFile f(file.c_str(), CFile::modeRead);
  // The source starts where the file stands, so its first byte is '4'. Reset goes back to the
  // file's first byte, not to this position.
  f.Seek(4, CFile::begin);
  CFileByteSource source(f);
  char b = 0;
  ASSERT_EQ(source.GetByte(b), 1);
  EXPECT_EQ(b, '4');
  source.Reset();
  ASSERT_EQ(source.GetByte(b), 1);
  EXPECT_EQ(b, '0');
  // The count began again at 0 with the Reset, so the byte read before it is not included.
  EXPECT_EQ(source.GetCount(), 1u);

  CFileByteSource own(file.c_str());
  CByteScanner scanner(&own);
  EXPECT_EQ(scanner.FindText("89"), 1);
  EXPECT_EQ(own.GetCount(), 10u);
  // The match ends on the tenth and last byte, which is enough for the file to count as ended.
  EXPECT_EQ(own.IsEndOfFile(), 1);
  EXPECT_THROW(CFileByteSource(MissingPath().c_str()), CFileException);
}

struct LocateCase {
  const char* name;
  std::string contents;
  const char* marker;
  const char* header;  // "<none>" when the locate fails
  std::uint64_t dataStart;
  std::vector<std::string> boxes;
};

TEST(Locator, FindsTheHeaderAndTheDataStart) {
  const std::string longHeader = std::string(1023, 'x') + "\n";  // marker straddles a refill
  const LocateCase cases[] = {
      {"lf", "~V\n~A DEPT GR\n1 2\n", "~A", "~V\n", 14, {}},
      {"crlf", "~V\r\n~A DEPT\r\n1\r\n", "~A", "~V\r\n", 13, {}},
      {"starts with marker", "~A\n1\n", "~A", "", 3, {}},
      {"tilde before marker", "~~A\n", "~A", "~", 4, {}},
      // The rest of the line holding the marker belongs to neither part.
      {"marker inside a line", "C: x ~A y\n~A\n", "~A", "C: x ", 10, {}},
      {"binary marker", "~V\n~B\n\x01\x02", "~B", "~V\n", 6, {}},
      {"across buffers", longHeader + "~A\n", "~A", longHeader.c_str(), 1027, {}},
      {"lower case only", "~V\n~a\n1\n", "~A", "<none>", 0, {"Couldn't find a '~A' section."}},
      {"empty file", "", "~A", "<none>", 0, {"Couldn't find a '~A' section."}},
      {"no binary marker", "~A\n", "~B", "<none>", 0, {"Couldn't find a '~B' section."}},
      {"cr line ends", "~V\r~A\r1\r", "~A", "<none>", 0, {"Couldn't find a newline after '~A'"}},
      {"marker at the end", "~V\n~A", "~A", "<none>", 0, {"Couldn't find a newline after '~A'"}},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.contents);
    RecordingDekReader reader(c.marker);
    reader.Open(file.c_str(), CFile::modeRead);
    RecordingHandler boxes;
    reader.SetupHeader();
    EXPECT_EQ(reader.Header(), c.header);
    EXPECT_EQ(reader.GetDataStart(), c.dataStart);
    EXPECT_EQ(boxes.Texts(), c.boxes);
    for (const RecordedBox& box : boxes.Boxes()) {
      // The box only informs: it has a lone OK button and passes no caption.
      EXPECT_EQ(box.style, static_cast<unsigned int>(MB_OK));
      EXPECT_FALSE(box.hasCaption);
    }
  }
}

TEST(Locator, ReadsTheHeaderOnceAndSeeksToTheData) {
  TempFile file("~V\n~A\nDATA");
  RecordingDekReader reader;
  reader.Open(file.c_str(), CFile::modeRead);
  reader.SetupHeader();
  ASSERT_EQ(reader.Header(), "~V\n");
  // A second read of the file would now give "XX\n", so an unchanged header shows that the first
  // result was kept.
  file.Write("XX\n~A\nDATA");  // same layout, other header bytes
  reader.SetupHeader();
  EXPECT_EQ(reader.Header(), "~V\n");
  EXPECT_EQ(reader.GetDataStart(), 6u);
  // Moves the open file itself to the data start: 3 bytes of header and 3 of the marker's line.
  reader.SeekToData();
  EXPECT_EQ(reader.GetOpenFile().GetPosition(), 6u);
}

TEST(Locator, SearchesAgainFromTheStartAfterAFailure) {
  TempFile file("~V\n~A");
  RecordingDekReader reader;
  reader.Open(file.c_str(), CFile::modeRead);
  RecordingHandler boxes;
  reader.SetupHeader();
  EXPECT_EQ(reader.Header(), "<none>");
  file.Write("~V\n~A\n");  // the file position still stands at the old end
  // A failure is not remembered, so this call searches again and must go back to the start: from
  // offset 5 it would see just the final newline and no marker.
  reader.SetupHeader();
  EXPECT_EQ(reader.Header(), "~V\n");
  EXPECT_EQ(reader.GetDataStart(), 6u);
  // One box in all: the second search succeeded silently.
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Couldn't find a newline after '~A'"});
}

}  // namespace
