#include "reader/HuxReaderDek.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "reader/MemoryBudget.h"
#include "util/ErrorBoxes.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekWell.h"

HuxReaderDek::HuxReaderDek() { ClearStuff(); }

// The header text goes first; the other members then go in the reverse order of their
// declaration, the file (closing it) among them.
HuxReaderDek::~HuxReaderDek() {
  m_pHeader.reset();
  // The path is set only on Windows, where the scratch file stays on disk while it is open. It is
  // closed before the removal, and neither step may let an exception out of the destructor.
  if (!m_strScratchPath.IsEmpty()) {
    try {
      m_file.Close();
    } catch (const CFileException&) {
    }
    std::error_code ec;
    std::filesystem::remove(m_strScratchPath.c_str(), ec);
  }
}

// Sets the members that have no initialiser in the class, so a new one of that kind needs a line
// here.
void HuxReaderDek::ClearStuff() {
  m_pHeader.reset();  // only the constructor calls this: there is nothing to release yet
  m_nMode = 0;
  m_bFlipped = 0;
  m_bWrapped = 0;
  m_bVersion1 = 0;
  m_nNumSamples = 0;
  m_ulSize = 0;
  m_dStart = kNullValue;
  m_dStop = kNullValue;
  m_dStep = kNullValue;
}

void HuxReaderDek::Open(const char* path, unsigned int mode) {
  CFileException error(CFileException::none, -1);
  // Opened into a local file first, so a failure leaves m_file and the capability mask untouched.
  CFile file;
  if (!file.Open(path, mode, &error)) throw CFileException(error.m_cause, error.m_lOsError);
  Open(std::move(file), mode);
}

void HuxReaderDek::Open(CFile&& file, unsigned int mode) {
  m_file = std::move(file);
  m_file.SeekToBegin();
  // Only for reading: with write access, output would go to the scratch copy instead of the
  // caller's file. It comes before GetLength so that m_ulSize is the length of the decoded text,
  // which the data size is worked out from.
  if (m_settings.byteOrderMarks && (mode & 0xF) == CFile::modeRead) OpenUtf16AsText();
  m_ulSize = m_file.GetLength();
  const unsigned int access = mode & 0xF;
  // Access 0 gives 16 and access 2 gives 17. Access 1 only adds its bit to the mask, which
  // ClearStuff set to 0.
  if (access == 0 || access == 2) m_nMode = kModeReadable;
  if (access == 1 || access == 2) m_nMode |= kModeWritable;
}

namespace {

// The byte order of a UTF-16 file: by its mark, or by a first character of the header ('~' or
// '#') with a zero byte beside it. 0 for any other file.
int Utf16Order(const unsigned char* b, std::size_t n) {
  if (n < 2) return 0;
  // Upper case means a two-byte mark is present and has to be skipped; lower case means the text
  // starts at byte 0.
  if (b[0] == 0xFF && b[1] == 0xFE) return 'L';
  if (b[0] == 0xFE && b[1] == 0xFF) return 'B';
  if (b[0] == 0 && (b[1] == '~' || b[1] == '#')) return 'b';
  if (b[1] == 0 && (b[0] == '~' || b[0] == '#')) return 'l';
  return 0;
}

// Writes one code point in one to four bytes, the lead byte carrying the top bits and each later
// byte six more. U+00B0 gives C2 B0: B0 >> 6 is 2, and the low six bits are 30.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const unsigned char* b, std::size_t n, bool big) {
  std::string out;
  out.reserve(n / 2);
  auto unit = [b, big](std::size_t i) -> std::uint32_t {
    return big ? (std::uint32_t{b[i]} << 8) | b[i + 1] : (std::uint32_t{b[i + 1]} << 8) | b[i];
  };
  // Takes two bytes at a time; an odd byte at the end is dropped.
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    std::uint32_t c = unit(i);
    // A high surrogate counts as half of a pair only when a whole second unit follows, hence i +
    // 3.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hex. The
        // extra step of 2 then passes the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // i is not moved on here, so the unit after the lone surrogate is still decoded in its own
        // right.
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

void HuxReaderDek::OpenUtf16AsText() {
  unsigned char head[2] = {0, 0};
  const std::size_t got = m_file.Read(head, sizeof head);
  m_file.SeekToBegin();
  const int order = Utf16Order(head, got);
  if (!order) return;
  const std::uint64_t length = m_file.GetLength();
  if (length >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  // The file and its text at once: up to three bytes of UTF-8 for each two of UTF-16.
  const char* const inMemory = m_file.GetBytes();
  std::string text =
      WithMemoryFor(length + length / 2 * 3, "the UTF-16 text", m_file.GetFilePath(), [&] {
        std::string bytes;
        if (!inMemory) {
          bytes.assign(static_cast<std::size_t>(length), '\0');
          bytes.resize(m_file.Read(bytes.data(), bytes.size()));
        }
        const std::string_view raw =
            inMemory ? std::string_view(inMemory, static_cast<std::size_t>(length)) : bytes;
        const std::size_t skip = order == 'L' || order == 'B' ? 2 : 0;
        return Utf16ToUtf8(reinterpret_cast<const unsigned char*>(raw.data()) + skip,
                           raw.size() - skip, order == 'B' || order == 'b');
      });
  const CString original = m_file.GetFilePath();
  if (inMemory) {
    // Bytes in memory are read from memory: their text stays there, with the reader.
    m_strDecoded = std::move(text);
    m_file = CFile();
    m_file.OpenBytes(m_strDecoded.data(), m_strDecoded.size(), original.c_str());
    m_bDecodedUtf16 = true;
    return;
  }
  // The readers read from their file: the text goes to a scratch file of its own, read in place
  // of the original and named as the original in every message. On POSIX the copy loses its
  // name the moment it is made, before a byte is written, so that nothing is left behind however
  // the process ends (a full disk, an interrupt, a kill); elsewhere, where an open file keeps its
  // name, it is removed with the reader, or at once when it cannot be written.
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  static std::atomic<unsigned> s_counter{0};
  const std::string unique = std::to_string(std::random_device()()) + "-" +
                             std::to_string(std::random_device()()) + "-" +
                             std::to_string(s_counter++);
  const std::string name = (dir / ("lasload-utf16-" + unique + ".las")).string();
  CFileException error(CFileException::none, -1);
  CFile decoded;
  if (!decoded.Open(name.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error))
    throw CFileException(error.m_cause, error.m_lOsError, original);
  bool named = true;
#ifndef _WIN32
  named = !std::filesystem::remove(name, ec);
#endif
  try {
    decoded.Write(text.data(), text.size());
    decoded.SeekToBegin();
  } catch (const CFileException& e) {
    if (named) {
      try {
        decoded.Close();
      } catch (const CFileException&) {
      }
      std::filesystem::remove(name, ec);
    }
    throw CFileException(e.m_cause, e.m_lOsError, original);
  }
  decoded.SetFilePath(original);
  m_file = std::move(decoded);
  if (named) m_strScratchPath = name.c_str();
  m_bDecodedUtf16 = true;
}

void HuxReaderDek::FinishSave() {
  m_file.Flush();
  m_file.Close();
}

int HuxReaderDek::ReadLine(CMemInStream* stream, CString& line) {
  return ReadLine(stream, line, kMaxLinePiece);
}

// Returns 0 both at the end of the stream and for an empty line; a caller that must tell them
// apart asks eof() afterwards. With pieces of 255, a line of 600 characters comes back as 255, 255
// and 90.
int HuxReaderDek::ReadLine(CMemInStream* stream, CString& line, std::size_t maxPiece) {
  if (stream->eof()) return 0;
  const char* text = nullptr;  // the piece, inside the stream's bytes: copied once, into line
  const std::size_t n = stream->getline(text, maxPiece);
  // A line feed right after a full piece ends that line: it is not an empty line of its own.
  if (n == maxPiece && !stream->eof() && stream->peek() == '\n') stream->get();
  line.Assign(text, n);
  return n ? 1 : 0;
}

// Cuts the line at the first colon, then redoes the value and description when a later colon
// exists. "TIME.S 12:30:00 : LOG TIME" first gives the value "12"; the second cut gives "12:30:00"
// and the description "LOG TIME".
int HuxReaderDek::ParseLine(CDekLine* record, const char* text, bool lastColon) {
  ParseLine(record, text);
  if (!lastColon) return 0;
  const char* first = std::strchr(text, ':');
  const char* last = std::strrchr(text, ':');
  if (!first || first == last) return 0;
  // The value ran from the blank after the unit to the first colon: take it on to the last.
  const char* dot = std::strchr(text, '.');
  const char* blank = dot ? std::strpbrk(dot + 1, " \t") : nullptr;
  // With no dot, no blank after it, or a blank only past the first colon, there is no value start
  // to extend from, so the first cut stands.
  if (!blank || blank > first) return 0;
  record->m_strValue.Assign(blank + 1, static_cast<std::size_t>(last - blank - 1));
  Trim(record->m_strValue);
  record->m_strDesc = last + 1;
  Trim(record->m_strDesc);
  return 1;
}

void HuxReaderDek::SetRange(HuxDekWell& well, double first, double last) {
  // The lesser depth becomes the start whichever way the file runs: 2000 to 1000 is stored as STRT
  // 1000 and STOP 2000.
  const float start = NarrowToFloat(std::min(first, last));
  const float stop = NarrowToFloat(std::max(first, last));
  well.SetStart(start);
  well.SetStop(stop);
  if (HuxDekParam* item = well.GetParam("STRT")) item->SetValue(start);
  if (HuxDekParam* item = well.GetParam("STOP")) item->SetValue(stop);
}

bool HuxReaderDek::SetRangeFromDepths(HuxDekWell& well, const float* depths, int n) {
  // The first and last depths read, past samples whose depth is null.
  const auto isDepth = [](float d) { return std::isfinite(d) && d != kDekNullValue; };
  // n must be at least 1, since both ends are read below. The two searches stop where they meet,
  // so a single usable depth serves as first and last.
  int a = 0;
  int b = n - 1;
  while (a < b && !isDepth(depths[a])) ++a;
  while (b > a && !isDepth(depths[b])) --b;
  const float first = depths[a];
  const float last = depths[b];
  if (!isDepth(first) || !isDepth(last)) return false;
  SetRange(well, first, last);
  // A step the header did not give: the mean one of the depths read.
  if (!(m_nRangeGiven & kStepGiven) && b > a) {
    // Divides by the index distance between the two depths, so null depths in between still count
    // as samples: 100, null, 101 gives 0.5. The step is never negative; the direction goes back in
    // the return value.
    const float step = std::fabs(last - first) / static_cast<float>(b - a);
    well.SetStep(step);
    if (HuxDekParam* item = well.GetParam("STEP")) item->SetValue(step);
  }
  return first > last;
}

std::size_t HuxReaderDek::LinePiece() const {
  return m_settings.longLines ? std::numeric_limits<std::size_t>::max() / 2
                              : static_cast<std::size_t>(kMaxLinePiece);
}

int HuxReaderDek::ParseNumber(double& value, const char* text) {
  const bool exact = m_settings.exactDigits;
  if (!m_settings.exponents)
    return exact ? ParseDoubleExact(value, text) : ParseDouble(value, text);
  const int kind =
      exact ? ParseDoubleWithExponentExact(value, text) : ParseDoubleWithExponent(value, text);
  // Kind 2 is a number that used an exponent. Other non-zero kinds are numbers too but are not
  // counted, and the return folds them all into 1.
  if (kind == 2) ++m_departures.exponents;
  return kind != 0;
}

int HuxReaderDek::ReadSettingsLine(CMemInStream* stream, CString& line) {
  return ReadSettingsLine(stream, line, LinePiece());
}

int HuxReaderDek::ReadSettingsLine(CMemInStream* stream, CString& line, std::size_t maxPiece) {
  for (;;) {
    // A 0 from ReadLine means an empty line or the end, and eof() decides which. An empty line
    // that leaves the stream at its end is therefore not counted as skipped.
    if (!ReadLine(stream, line, maxPiece)) {
      // An empty line before the end: skipped under blankLines, else it ends the text.
      if (m_settings.blankLines && !stream->eof()) {
        ++m_departures.blankLines;
        continue;
      }
      return 0;
    }
    // A piece cut at 255 characters cannot pass this test, so lines are counted only when larger
    // pieces are allowed.
    if (line.GetLength() > kMaxLinePiece) ++m_departures.longLines;
    return 1;
  }
}

// Shows one box for each kind of departure that occurred; a count of 0 or a false flag stays
// silent.
void HuxReaderDek::TellDepartures() {
  const Departures& d = m_departures;
  const auto tell = [](const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION, 0); };
  CString text;
  if (d.utf16) tell("The file is UTF-16 text; it was read as the text it holds.");
  if (d.byteOrderMark) tell("The file begins with a UTF-8 byte-order mark; it was skipped.");
  if (d.commasFound) {
    tell(
        "The data values are separated by commas, though ~V gives no DLM; they were read as "
        "such.");
  }
  if (d.longLines) {
    text.Format("%d lines longer than %d characters were read whole.", d.longLines, kMaxLinePiece);
    tell(text);
  }
  if (d.lastColon) {
    text.Format(
        "%d header lines hold more than one colon; their descriptions start after the "
        "last one.",
        d.lastColon);
    tell(text);
  }
  if (d.blankLines) {
    text.Format("%d empty lines were skipped.", d.blankLines);
    tell(text);
  }
  if (d.dataComments) {
    text.Format("%d comment lines in the data section were skipped.", d.dataComments);
    tell(text);
  }
  if (d.exponents) {
    text.Format("%d numbers with an exponent were read.", d.exponents);
    tell(text);
  }
  if (d.headerOnly) tell("The file has no data section; its header was loaded without samples.");
  // -1 means the samples were not counted from the data, so a count of 0 is still reported.
  if (d.samplesFound >= 0) {
    // Tested before the header count, so that an accepted step of 0 is told as an irregular index
    // and not as an unusable header.
    if (m_dStep == 0 && m_settings.irregularStep) {
      text.Format(
          "STEP is 0, an irregular index: the %d samples the data section holds were "
          "read.",
          d.samplesFound);
      tell(text);
    } else if (!d.headerCountUsable) {
      text.Format(
          "STRT, STOP and STEP give no usable sample count; the %d samples the data "
          "section holds were read.",
          d.samplesFound);
      // Equal counts say nothing: 201 from the header and 180 found is told, 201 and 201 is not.
      tell(text);
    } else if (d.headerCount != d.samplesFound) {
      text.Format(
          "The data section holds %d samples where STRT, STOP and STEP give %d; the "
          "samples it holds were read.",
          d.samplesFound, d.headerCount);
      tell(text);
    }
  }
  TellDataDepartures();
}

void HuxReaderDek::TellDataDepartures() {
  const Departures& d = m_departures;
  const auto tell = [](const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION, 0); };
  CString text;
  // The line number doubles as the flag, 0 meaning that no later section ended the data.
  if (d.sectionLine) {
    text.Format(
        "A new section starts at line %d; the data section ends there, and what follows was "
        "not read.",
        d.sectionLine);
    tell(text);
  }
  if (d.readUnwrapped) {
    tell(
        "~V says WRAP YES, but the data lines each hold a whole sample; they were read "
        "unwrapped.");
  }
  if (d.nonNumbers) {
    // Format takes its arguments printf-style: %f needs the double and %d an int, so a changed
    // type in Departures needs a changed format here.
    text.Format(
        "%d data lines held text where numbers were expected; those values are null "
        "(the first at depth %f).",
        d.nonNumbers, d.firstNonNumberDepth);
    tell(text);
  }
  if (d.fewerValues) {
    text.Format(
        "%d data lines held fewer values than there are curves; the missing values are "
        "null.",
        d.fewerValues);
    tell(text);
  }
  if (d.moreValues) {
    text.Format(
        "%d data lines held more values than there are curves; the extra values were "
        "dropped.",
        d.moreValues);
    tell(text);
  }
  if (d.decimalCommas) {
    text.Format("%d values written with a decimal comma were read as numbers.", d.decimalCommas);
    tell(text);
  }
}

void HuxReaderDek::ParseLine(CDekLine* record, const char* text) {
  // The cutter keeps a pointer to the local copy: drop it however this call ends.
  struct ForgetOnExit {
    ~ForgetOnExit() { ForgetCutText(); }
  } forget;
  // The first cut names the copy and the later ones pass null to go on where the last stopped, so
  // their order is fixed. In "STRT.M 1000.5 : START DEPTH" only the first cut looks for a dot, so
  // the one in 1000.5 stays in the value.
  CString copy(text);
  CutField(record->m_strMnem, &copy, '.');
  Trim(record->m_strMnem);
  CutField(record->m_strUnit, nullptr, ' ');
  Trim(record->m_strUnit);
  CutField(record->m_strValue, nullptr, ':');
  Trim(record->m_strValue);
  // What the three cuts left of the copy is the description, so colons after the first stay in it.
  record->m_strDesc = copy;
  Trim(record->m_strDesc);
}
