// The samples of HuxReaderLAS's data section: clean lines taken straight from the section's
// bytes, and every other sample parsed through the sample record under the reading settings.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "util/DecimalScan.h"
#include "util/ErrorBoxes.h"
#include "util/NumericText.h"

namespace {

// Kinds of continue prompt.
constexpr int kNotANumber = -1;
constexpr int kTooFew = -2;
constexpr int kTooMany = -3;

}  // namespace

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsOtherSpace(char c) { return c == '\r' || c == '\v' || c == '\f'; }

// Whether a double narrows to a finite float; beyond that (a rare value) the settings decide.
inline bool WithinFloats(double value) { return std::fabs(value) <= FLT_MAX; }
inline bool MayStartNumber(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
// Where a plain decimal stops but a number with an exponent, or a decimal comma, goes on.
inline bool MayContinueNumber(char c) { return c == 'e' || c == 'E' || c == ','; }

// The end of the token at q: after its closing quote when it is quoted (null when the line holds
// none), else the first blank, white space or NUL.
inline const char* TokenEnd(const char* q) {
  if (*q == '"') {
    for (const char* e = q + 1; *e && *e != '\n'; ++e) {
      if (*e == '"') return e + 1;
    }
    return nullptr;
  }
  while (*q && !IsBlank(*q) && !IsOtherSpace(*q) && *q != '\n') ++q;
  return q;
}

// The values of the line at q as plain decimals alone, stored from column t on in entry, at most
// up to column limit; returns the line's line feed and the next column in t, or null when the
// line is not clean (t then tells the columns written). The leading white space goes, as Trim
// takes it; between values only blanks and tabs separate; the other white space ends the line.
// With Text, a column that keeps text takes any token (a quoted one whole): its text is kept and
// its value is the number it is, else null.
template <const char* (*Scan)(double&, const char*), bool Text>
inline const char* ScanCleanLine(const char* q, float* const* columns, std::size_t entry, int& t,
                                 int limit, double& first, TextColumns* text) {
  while (IsBlank(*q) || IsOtherSpace(*q)) ++q;
  for (;;) {
    if (*q == '\n') return q;
    if (t == limit) return nullptr;
    double value;
    const char* e;
    bool keep = false;
    if constexpr (Text) keep = text->CaptureFlags()[t] != 0;
    if (keep) {
      e = TokenEnd(q);
      if (!e || (!IsBlank(*e) && !IsOtherSpace(*e) && *e != '\n')) return nullptr;
      // What the plain scan cannot tell is the sample record's to decide under the settings: a
      // quoted token that may be a number, one that an exponent or a decimal comma may make one.
      bool number = false;
      if (*q == '"') {
        if (e - q == 2 || MayStartNumber(q[1])) return nullptr;
      } else {
        const char* const end = Scan(value, q);
        number = end == e;
        if (number ? !WithinFloats(value) : end != q && MayContinueNumber(*end)) return nullptr;
      }
      if (!number) value = kDekNullValue;
      const std::size_t quotes = *q == '"' ? 1 : 0;
      text->Keep(t, entry,
                 std::string_view(q + quotes, static_cast<std::size_t>(e - q) - 2 * quotes), number,
                 static_cast<float>(value));
    } else {
      e = Scan(value, q);
      if (!IsBlank(*e) && !IsOtherSpace(*e) && *e != '\n') return nullptr;  // not a number alone
      if (!WithinFloats(value)) return nullptr;
    }
    if (t == 0) first = value;
    columns[t++][entry] = static_cast<float>(value);
    while (IsBlank(*e)) ++e;
    if (IsOtherSpace(*e)) {
      while (IsBlank(*e) || IsOtherSpace(*e)) ++e;
      if (*e != '\n') return nullptr;
    }
    q = e;
  }
}

// Digits, one comma, digits (a sign before them): the text with a decimal point there, for the
// settings' own number reader.
bool DecimalCommaText(const char* token, std::string& dotted) {
  const char* p = token;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == digits || *p != ',') return false;
  const char* decimals = ++p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == decimals || *p != '\0') return false;
  dotted = token;
  dotted[static_cast<std::size_t>(decimals - 1 - token)] = '.';
  return true;
}

}  // namespace

HuxReaderLAS::CleanRun HuxReaderLAS::ScanCleanSamples(const char* line, const char* limit,
                                                      int first, int n) const {
  if (m_pText && m_pText->AnyCapture()) {
    return GetReadSettings().exactDigits
               ? ScanCleanRun<ScanDecimalExact, true>(line, limit, first, n)
               : ScanCleanRun<ScanDecimal, true>(line, limit, first, n);
  }
  return GetReadSettings().exactDigits
             ? ScanCleanRun<ScanDecimalExact, false>(line, limit, first, n)
             : ScanCleanRun<ScanDecimal, false>(line, limit, first, n);
}

template <const char* (*Scan)(double&, const char*), bool Text>
HuxReaderLAS::CleanRun HuxReaderLAS::ScanCleanRun(const char* line, const char* limit, int first,
                                                  int n) const {
  const int numCurves = m_nNumCurves;
  const bool wrapped = ReadsWrapped();
  const std::size_t maxPiece = static_cast<std::size_t>(kMaxLinePiece);
  float* const* const columns = m_columns.data();
  TextColumns* const text = m_pText.get();
  CleanRun run{first, line, 0, 0};
  // A wrapped sample is its depth alone on a line, then lines of values up to the curves.
  const int firstLineValues = wrapped ? 1 : numCurves;
  for (int& i = run.end; i < n && line < limit; ++i) {
    const std::size_t entry = static_cast<std::size_t>(i);
    int t = 0;
    const char* eol =
        ScanCleanLine<Scan, Text>(line, columns, entry, t, firstLineValues, run.depth, text);
    bool clean = eol && t == firstLineValues;
    if (clean && static_cast<std::size_t>(eol - line) > maxPiece) {
      // The design reads such a line in pieces; wrapped lines always are.
      if (GetReadSettings().longLines && !wrapped) {
        ++run.longLines;
      } else {
        clean = false;
      }
    }
    while (clean && t < numCurves) {
      const char* next = eol + 1;
      const int before = t;
      eol = ScanCleanLine<Scan, Text>(next, columns, entry, t, numCurves, run.depth, text);
      clean = eol && t > before && static_cast<std::size_t>(eol - next) <= maxPiece;
    }
    if (!clean) break;  // the sequential reader's, from its first line
    line = eol + 1;
  }
  run.next = line;
  return run;
}

int HuxReaderLAS::KeepCleanRun(CMemInStream& stream, int first, const CleanRun& run) {
  m_nUnread = static_cast<std::size_t>(run.end);
  if (run.end > first) {
    stream.seekg(static_cast<std::size_t>(run.next - stream.data()));
    m_nSamplesStored = run.end;
    m_departures.longLines += run.longLines;
    if (IsIrregularIndex()) m_fSampleDepth = NarrowToFloat(run.depth);
  }
  return run.end;
}

int HuxReaderLAS::TakeCleanSamples(CMemInStream& stream, int first, int n) {
  const char* const end = stream.data() + stream.size();
  return KeepCleanRun(stream, first,
                      ScanCleanSamples(stream.data() + stream.tellg(), end, first, n));
}

float HuxReaderLAS::MessageDepth(int sample) const {
  // An irregular index has no depth to compute: the one the sample gives.
  if (IsIrregularIndex()) return m_fSampleDepth;
  return GetDepth(sample);
}

void HuxReaderLAS::NoteSampleDepth(const char* token) {
  if (!IsIrregularIndex()) return;
  double depth = 0;
  m_fSampleDepth = ParseDoubleWithExponent(depth, token) ? NarrowToFloat(depth) : kDekNullValue;
}

int HuxReaderLAS::ReadDataLine(CMemInStream& stream, int limit) {
  // Wrapped lines keep the limit: the standard's lines of any length are unwrapped ones.
  const std::size_t piece = ReadsWrapped() ? static_cast<std::size_t>(kMaxLinePiece) : LinePiece();
  for (std::size_t at = stream.tellg(); ReadBoundedLine(stream, piece, limit);
       at = stream.tellg()) {
    const char* p = m_strLine.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (*p == '~' && IsCountFromData()) {
      EndSectionAt(stream, at);
      return 0;
    }
    if (GetReadSettings().dataComments || GetReadSettings().blankLines) {
      if (GetReadSettings().dataComments && *p == '#') {
        ++m_departures.dataComments;
        continue;
      }
      if (GetReadSettings().blankLines && *p == '\0') {
        ++m_departures.blankLines;
        continue;
      }
    }
    return 1;
  }
  return 0;
}

void HuxReaderLAS::EndSectionAt(CMemInStream& stream, std::size_t at) {
  // The file's line: those of the header text, the marker line's, then the section's own.
  const char* header = GetHeaderText();
  const std::size_t headerLines =
      header ? std::count(header, header + std::strlen(header), '\n') : 0;
  const std::size_t before =
      static_cast<std::size_t>(std::count(stream.data(), stream.data() + at, '\n'));
  const std::size_t line = headerLines + 2 + before;
  m_departures.sectionLine = static_cast<int>(std::min<std::size_t>(line, INT_MAX));
  // What follows is another log's: the section ends as if the data ran out here.
  stream.seekg(stream.size());
  stream.get();
}

int HuxReaderLAS::SplitDataLine(NManyTokenSplitter& splitter, CString& line, int limit) {
  return SplitHeldLine(splitter, line, limit) + CountRestOfLine();
}

int HuxReaderLAS::SplitHeldLine(NManyTokenSplitter& splitter, CString& line, int limit) {
  if (m_chDelimiter != ',')
    return SplitLine(splitter, line, limit, m_nLineRest == 0, GetReadSettings().textValues);
  // Blanks around the commas go, so that each field is a number alone; an empty field stays.
  Trim(line);
  std::string& text = line.str();
  std::size_t out = 0;
  for (std::size_t in = 0; in < text.size(); ++in) {
    const char c = text[in];
    if (c == ' ' || c == '\t') {
      std::size_t next = in;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      const bool nearComma =
          (out > 0 && text[out - 1] == ',') || (next < text.size() && text[next] == ',');
      if (nearComma) {
        in = next - 1;
        continue;
      }
    }
    text[out++] = c;
  }
  text.resize(out);
  // The fields after the first limit are counted, not split: every comma ends one, and a comma
  // at the very end opens none.
  std::size_t kept = 0;
  int commas = 0;
  while (kept < text.size() && (text[kept] != ',' || ++commas < limit)) ++kept;
  // With the comma that ends field limit, at the end of what is split, the prefix gives exactly
  // limit fields, an empty last one too.
  splitter.SetText(text.c_str(), kept < text.size() ? kept + 1 : kept);
  splitter.SetDelimiter(',', 0);
  splitter.Split();
  int count = splitter.GetCount();
  if (kept < text.size()) {
    const std::size_t rest = kept + 1;
    if (rest < text.size()) {
      count += 1 + static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(rest),
                                               text.end(), ','));
      if (text.back() == ',') --count;
    }
  }
  return count;
}

// Inline: both callers are on the per-sample path, which a call here slowed by 3%.
inline int HuxReaderLAS::StoreConvertedValues(int sample, int limit) {
  const int count = std::min(m_pSample->GetNumValues(), limit);
  const std::size_t entry = static_cast<std::size_t>(sample);
  const double* values = m_pSample->GetValues();
  // A plain narrowing on the per-value path: on the IEEE hosts we build for a value beyond the
  // float range becomes an infinity (NarrowToFloat's checks cost 3% of a load here).
  for (int t = 0; t < count; ++t) {
    m_pCurveData[static_cast<std::size_t>(t)][entry] = static_cast<float>(values[t]);
  }
  return count;
}

HuxReaderLAS::DataValue HuxReaderLAS::ParseDataValue(double& value, const char* token) {
  const bool forgiving = GetReadSettings().forgivingValues;
  bool number = ParseNumber(value, token) != 0;
  // Under forgivingValues, 123,42 in data not separated by commas is a decimal comma.
  std::string dotted;
  if (!number && forgiving && m_chDelimiter != ',' && DecimalCommaText(token, dotted) &&
      ParseNumber(value, dotted.c_str())) {
    ++m_departures.decimalCommas;
    number = true;
  }
  if (!number) return kNoNumber;
  // A float cannot hold it: a value that is not a number, where those are nulls.
  return forgiving && !std::isfinite(NarrowToFloat(value)) ? kBeyondFloats : kNumber;
}

bool HuxReaderLAS::ConvertValues(int sample) {
  const int tokens = std::min(m_pSample->GetNumTokens(), m_nNumCurves);
  const std::size_t entry = static_cast<std::size_t>(sample);
  const bool forgiving = GetReadSettings().forgivingValues;
  const bool declared = m_pText && m_pText->AnyDeclared();
  bool bad = false;
  // The values before the first token the strict parser refused are converted already.
  const int converted = StoreConvertedValues(sample, tokens);
  for (int t = 0; t < converted && (forgiving || declared); ++t) {
    float& stored = m_pCurveData[static_cast<std::size_t>(t)][entry];
    const bool finite = !forgiving || std::isfinite(stored);
    if (!finite) stored = kDekNullValue;
    if (declared && m_pText->IsDeclared(t)) {
      KeepTokenText(t, entry, m_pSample->GetTokenAt(t), finite, stored);
    } else if (!finite) {
      bad = true;
    }
  }
  for (int t = converted; t < tokens; ++t) {
    double value = 0;
    const char* token = m_pSample->GetTokenAt(t);
    const DataValue kind = ParseDataValue(value, token);
    const bool number = kind == kNumber;
    float& stored = m_pCurveData[static_cast<std::size_t>(t)][entry];
    stored = number ? static_cast<float>(value) : kDekNullValue;
    if (m_pText && m_pText->IsDeclared(t)) {
      // A text column's value is the number it is, or null; it is never asked about.
      KeepTokenText(t, entry, token, number, stored);
      continue;
    }
    if (number) continue;
    if (!forgiving) {
      // As the design asks: the values before it are kept, the user says whether to go on.
      if (t) m_nSamplesStored = sample + 1;
      return QueryForContinue(kNotANumber, token, MessageDepth(sample), m_nNumCurves, 0) != 0;
    }
    if (kind == kNoNumber && m_pText && m_pText->KeepsWords()) {
      // Whether it is a stray word or one of a text column is known once the column is read.
      KeepTokenText(t, entry, token, false, kDekNullValue);
      continue;
    }
    bad = true;
  }
  if (bad && m_departures.nonNumbers++ == 0)
    m_departures.firstNonNumberDepth = MessageDepth(sample);
  if (tokens) m_nSamplesStored = sample + 1;
  return true;
}

int HuxReaderLAS::ProcessSample(CMemInStream& stream, int sample, int numCurves) {
  int status = ReadsWrapped() ? ParseWrappedSample(stream, sample, numCurves)
                              : ParseSample(stream, sample, numCurves);
  // The strict conversion first: a clean sample takes the same path under every profile.
  const bool clean =
      status == kGoOn && m_pSample->ConvertTokens(GetReadSettings().exactDigits) == 0;
  // A clean sample's values are checked too where the settings make some of them nulls or keep
  // text for them.
  const bool convert = GetReadSettings().forgivingValues || (m_pText && m_pText->AnyDeclared()) ||
                       (!clean && GetReadSettings().exponents);
  if (status == kGoOn && convert) {
    if (!ConvertValues(sample)) status = kStop;
  } else if (status == kGoOn) {
    if (!clean && !QueryForContinue(kNotANumber, m_pSample->GetBadToken(), MessageDepth(sample),
                                    numCurves, 0)) {
      status = kStop;
    }
    // The values before a non-number are kept whatever the answer. A wrapped sample always
    // holds its depth, so the count is bounded by the buffers as well as by the curves.
    if (StoreConvertedValues(sample, m_nNumCurves)) m_nSamplesStored = sample + 1;
  }
  m_pSample->Clear();
  return status;
}

int HuxReaderLAS::ParseSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadDataLine(stream, numCurves + 1)) return kNoLine;
  NManyTokenSplitter splitter;
  // One token beyond the curves is enough to tell that there are more.
  int count = SplitDataLine(splitter, m_strLine, numCurves + 1);
  if (count > 0) NoteSampleDepth(splitter.GetTokenText(0));
  int status = kGoOn;
  const bool ask = !GetReadSettings().forgivingValues;
  if (count < numCurves) {
    if (!ask) {
      ++m_departures.fewerValues;
    } else if (!QueryForContinue(kTooFew, nullptr, MessageDepth(sample), numCurves, count)) {
      status = kStop;
    }
  }
  if (count > numCurves) {
    if (!ask) {
      ++m_departures.moreValues;
    } else if (!QueryForContinue(kTooMany, nullptr, MessageDepth(sample), numCurves, count)) {
      status = kStop;
    }
    count = numCurves;
  }
  m_pSample->AddTokens(splitter, 0, count);
  return status;
}

int HuxReaderLAS::ParseWrappedSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadDataLine(stream, numCurves + 1)) return kNoLine;
  {
    NManyTokenSplitter splitter;
    if (SplitDataLine(splitter, m_strLine, 2) != 1) {
      // When the sample before had too few values, its reading took this sample's depth line
      // as one of its own, so the line read here holds values: the sample before is to blame.
      ShowErrorBox(
          "There was a problem reading the depth line of a wrapped sample in the ~A section. "
          "There are probably too few values for the sample at depth %f",
          static_cast<double>(MessageDepth(sample - 1)));
      return kStop;
    }
    NoteSampleDepth(splitter.GetTokenText(0));
    m_pSample->AddTokens(splitter, 0, 1);
  }
  int count = 1;
  while (count < numCurves) {
    if (!ReadDataLine(stream, numCurves + 1)) return kNoLine;
    NManyTokenSplitter splitter;
    const int found = SplitDataLine(splitter, m_strLine, numCurves - count + 1);
    count += found;
    if (count > numCurves) {
      ShowErrorBox(
          "There were problems reading a wrapped sample in the ~A section There may be more "
          "values in this sample than expected, or the previous sample may have too few "
          "values.  Expected %d values, found %d at depth %f.",
          numCurves, count, static_cast<double>(MessageDepth(sample)));
      return kStop;
    }
    m_pSample->AddTokens(splitter, 0, found);
  }
  return kGoOn;
}

int HuxReaderLAS::QueryForContinue(int kind, const char* text, float depth, int expected,
                                   int found) {
  const double at = static_cast<double>(depth);
  CString message;
  switch (kind) {
    case kTooMany:
      message.Format(
          "There were more curve values found in the ~A section than curves with ~C "
          "definitions. Expected %d values, found %d at depth %f. Continue?",
          expected, found, at);
      break;
    case kTooFew:
      message.Format(
          "Error: there were not enough curve values in the ~A section to match the ~C "
          "definitions. Expected %d values, found %d at depth %f. Continue?",
          expected, found, at);
      break;
    case kNotANumber: {
      // A quoted value is named as the file gives it.
      std::string scratch;
      const std::string named(UnquotedText(text ? text : "", scratch));
      message.Format("A non-number '%s' was found in the data section at depth %f. Continue?",
                     named.c_str(), at);
      break;
    }
    default:
      break;
  }
  return AfxMessageBox(message, MB_YESNO | MB_ICONERROR, 0) == IDYES ? 1 : 0;
}
