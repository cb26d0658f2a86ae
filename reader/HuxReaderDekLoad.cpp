// Header loading: HuxReaderDek::Load walks the header text into the well and then hands the
// data section over to the concrete reader.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/NumConv.h"
#include "reader/HuxReaderDek.h"
#include "reader/MemoryBudget.h"
#include "util/ErrorBoxes.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

bool IsSection(char letter, char upper) { return letter == upper || letter == upper + ('a' - 'A'); }

int StartsWithVersion1(const CString& text) { return std::strncmp(text, "1.", 2) == 0 ? 1 : 0; }

// Whether a sample count can be taken at its word. A file often holds fewer samples than its
// header claims; it still loads what it has and the data reader then says how many it found,
// so a count is refused only when its buffers could not come from this file: more values than
// the data section has bytes (every value takes at least one), with a margin that keeps every
// small file on that path. A negative count (a step against the range) and the saturated INT_MAX
// (a step of 0, a range that overflows) are not counts at all.
bool SampleCountFits(int count, int curves, std::uint64_t dataBytes) {
  if (count < 0 || count == INT_MAX) return false;
  const std::uint64_t values =
      static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(std::max(curves, 1));
  return values <= dataBytes + HuxReaderDek::kSpareValues;
}

// The reader's header stream points at a local stream while a walk reads it, and at nothing
// however the walk ends.
struct StreamInUse {
  StreamInUse(CMemInStream*& pointer, CMemInStream& stream) : slot(pointer) { slot = &stream; }
  ~StreamInUse() { slot = nullptr; }
  StreamInUse(const StreamInUse&) = delete;
  StreamInUse& operator=(const StreamInUse&) = delete;
  CMemInStream*& slot;
};

}  // namespace

void HuxReaderDek::Load(HuxDekWell& well) {
  m_nextCurveSuffix.clear();
  m_headerItems.clear();
  m_departures = Departures();
  m_departures.utf16 = m_bDecodedUtf16;
  m_bCountFromData = false;
  m_bDirectionFromData = false;
  m_nRangeGiven = 0;
  m_chDelimiter = ' ';
  m_bDelimiterGiven = false;

  SetupHeader();
  if (!m_pHeader) {
    // The locator has told the user why there is no header. There is then no data start either:
    // the well is left untouched and the concrete reader is not called, unless the settings ask
    // for the header of such a file.
    if (m_settings.headerWithoutData) LoadHeaderWithoutData(well);
    return;
  }
  const char* text = SkipByteOrderMark(m_pHeader.get());
  // Under titleColumns the walk may take the ~C lines in the order the title line gives.
  const std::string ordered = TitleOrderedHeader(text);
  if (!ordered.empty()) text = ordered.c_str();
  CMemInStream stream(text);
  const StreamInUse streamInUse(m_pStream, stream);
  // The curves' arrays are deferred until the data reader fills them (or gives them its own):
  // whatever way a load of the data ends, none is left deferred, so that its readers may share
  // the well across threads. A header-only load reads no value: its arrays of nulls are made
  // only if asked for, and a host that reads the values of one does so on one thread.
  const auto makeDeferred = [this, &well] {
    if (m_bHeaderOnly) return;
    for (int i = 0; i < well.GetNumCurves(); ++i) well.GetCurveAt(i)->GetDataPointer();
  };
  try {
    WalkHeader(well, text, GetDataBytes(), false);
    if (!m_bHeaderOnly) ReadDataSection(well);
  } catch (...) {
    makeDeferred();
    throw;
  }
  makeDeferred();
  TellDepartures();
}

void HuxReaderDek::ReadDataSection(HuxDekWell& well) {
  m_ulDataMemory = 0;
  // The large allocations of a load are the data reader's: one that fails ends the load as the
  // check before it would have, with what it needed.
  try {
    try {
      CheckSizeOfFile(m_nCurveLines);
      if (m_bCountFromData) AdoptSamplesFound(well);
    } catch (int) {
      TellDepartures();
      throw;
    }
    // Asked on every pass: every curve of the well is filled, those it held before this load too.
    for (int i = 0; i < well.GetNumCurves(); ++i) ReadIntoCRawCurve(*well.GetCurveAt(i));
  } catch (const std::bad_alloc&) {
    throw CMemoryShortfall("the data section", m_ulDataMemory, AvailableMemory(),
                           m_file.GetFilePath().c_str());
  }
}

const char* HuxReaderDek::SkipByteOrderMark(const char* text) {
  if (m_settings.byteOrderMarks && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0) {
    m_departures.byteOrderMark = true;
    return text + 3;
  }
  return text;
}

void HuxReaderDek::LoadHeaderWithoutData(HuxDekWell& well) {
  const std::uint64_t length = m_ulSize;
  if (length >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  const std::size_t size = static_cast<std::size_t>(length);
  std::unique_ptr<char[]> text =
      WithMemoryFor(length + 1, "the header", m_file.GetFilePath(),
                    [size] { return std::unique_ptr<char[]>(new char[size + 1]); });
  m_file.SeekToBegin();
  text[m_file.Read(text.get(), size)] = '\0';
  // A marker line, if the file has one without its newline, ends the header.
  if (char* marker = std::strstr(text.get(), m_strEndOfHeader)) *marker = '\0';
  const char* start = SkipByteOrderMark(text.get());
  CMemInStream stream(start);
  const StreamInUse streamInUse(m_pStream, stream);
  WalkHeader(well, start, 0, true);
  // Items and curves, no samples.
  m_nNumSamples = 0;
  well.SetNumSamples(0);
  for (int i = 0; i < well.GetNumCurves(); ++i) well.GetCurveAt(i)->ResetValues(0);
  m_departures.headerOnly = true;
  TellDepartures();
}

void HuxReaderDek::WalkHeader(HuxDekWell& well, const char* text, std::uint64_t dataBytes,
                              bool headerOnly) {
  CString line;
  CDekLine record;
  int counter = 1;

  // The one way header lines are classed, used to count the curve lines ahead of the load and
  // then to load: onSection(letter of the section being left) for a section line, onItem(letter
  // of the current section) for an item line, which is left in line. The departures are counted
  // on the second walk only.
  const auto walk = [this, &line](CMemInStream* stream, bool count, auto&& onSection,
                                  auto&& onItem) {
    const Departures before = m_departures;
    char section = '\0';
    while (ReadSettingsLine(stream, line)) {
      Trim(line);
      if (line.GetLength() < 2 || line[0] == '#') continue;
      if (line[0] == '~') {
        onSection(section);
        section = line[1];
        continue;
      }
      onItem(section);
    }
    if (!count) m_departures = before;
  };

  // The sample count is fixed at the end of ~W, usually before the curves are read; the guard
  // on it needs the number of curves the data section must hold.
  int curveLines = 0;
  {
    CMemInStream ahead(text);
    walk(
        &ahead, false, [](char) {},
        [&curveLines](char section) {
          if (IsSection(section, 'C')) ++curveLines;
        });
  }

  // Once refused, the count stays refused for this load, even if a later ~W gives another: the
  // user has been told that no samples will be read.
  bool countRefused = false;
  bool wellEnded = false;
  walk(
      m_pStream, true,
      [&](char leaving) {
        if (IsSection(leaving, 'W')) {
          EndWellSection(well, curveLines, dataBytes, headerOnly, countRefused);
          wellEnded = true;
        }
      },
      [&](char section) {
        if (ParseLine(&record, line, m_settings.lastColon)) ++m_departures.lastColon;
        if (IsSection(section, 'C')) {
          AddCurve(well, record, counter);
          ++counter;
          return;
        }
        if (m_bRecordItems) RecordItem(section, record);
        if (IsSection(section, 'P')) {
          AddFloatParameter(well, record);
        } else if (IsSection(section, 'V')) {
          GatherVersionInfo(record);
        } else if (IsSection(section, 'W')) {
          SetWellData(well, record);
        }
      });
  m_nCurveLines = counter - 1;
  // A header without ~W gives no range at all: the settings that count the samples from the data
  // section count them, as for a range that does not fit; else the count stays 0.
  if (!wellEnded && m_settings.countFromData && !headerOnly)
    EndWellSection(well, curveLines, dataBytes, headerOnly, countRefused);
}

void HuxReaderDek::RecordItem(char section, const CDekLine& record) {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(section)));
  m_headerItems.push_back(HeaderItemLine{letter, record.m_strMnem.str(), record.m_strUnit.str(),
                                         record.m_strValue.str(), record.m_strDesc.str()});
}

void HuxReaderDek::EndWellSection(HuxDekWell& well, int curveLines, std::uint64_t dataBytes,
                                  bool headerOnly, bool& countRefused) {
  ResolveWellParams(well);
  SetupStepValues();
  if (headerOnly) {
    // Items and curves, no samples: the curves are made without values.
    m_nNumSamples = 0;
    well.SetNumSamples(0);
    return;
  }
  // The count the data section holds, when the settings take it from there.
  const bool usable =
      IsWholeRangeGiven() && m_dStep != 0 && SampleCountFits(m_nNumSamples, curveLines, dataBytes);
  const bool counted = m_settings.countFromData || (m_settings.irregularStep && m_dStep == 0);
  if (m_bHeaderOnly && counted && CanCountSamples(usable)) {
    // Nothing will count the data: the header's count where it gives one, else none, unasked.
    if (!usable) m_nNumSamples = 0;
  } else if (CanCountSamples(usable) && counted) {
    m_departures.headerCount = m_nNumSamples;
    m_departures.headerCountUsable = usable;
    m_bCountFromData = true;
    // The depths read give the direction, not a STEP of 0, or none, or one whose sign the
    // depths belie: always for a reader that counts whatever the header gives (its samples are
    // read depth first), else without a range or with an irregular index.
    if (m_dStep == 0 || !IsWholeRangeGiven() || CanCountSamples(true)) {
      m_bDirectionFromData = true;
      m_bFlipped = 0;
    }
    m_nNumSamples = 0;  // until the data reader has counted them
  } else if (!countRefused && !SampleCountFits(m_nNumSamples, curveLines, dataBytes)) {
    countRefused = true;
    ShowErrorBox(
        "The start, stop, and step values (%f, %f, %f) do not give a number of samples "
        "that this file could hold. No samples were read.",
        m_dStart, m_dStop, m_dStep);
  }
  // The data readers read nothing for a negative count; the well and its curves get none.
  if (countRefused) m_nNumSamples = -1;
  well.SetNumSamples(std::max(m_nNumSamples, 0));
}

void HuxReaderDek::SetWellData(HuxDekWell& well, CDekLine& record) {
  double* depth = nullptr;
  if (record.m_strMnem == "STRT")
    depth = &m_dStart;
  else if (record.m_strMnem == "STOP")
    depth = &m_dStop;
  else if (record.m_strMnem == "STEP")
    depth = &m_dStep;

  if (depth) {
    // Their items are made when the section ends, from the resolved range. The depth unit is
    // the STRT line's, number or not.
    if (ParseNumber(*depth, record.m_strValue))
      m_nRangeGiven |= depth == &m_dStart  ? kStartGiven
                       : depth == &m_dStop ? kStopGiven
                                           : kStepGiven;
    if (depth == &m_dStart) m_strDepthUnit = record.m_strUnit;
  } else if (record.m_strMnem == "NULL") {
    // A NULL value that is not a number becomes a text item and leaves the well's null value.
    const float value = AddFloatParameter(well, record);
    if (!std::isnan(value)) well.SetNull(value);
  } else {
    AddStringParameter(well, record);
  }
}

void HuxReaderDek::ResolveWellParams(HuxDekWell& well) {
  // The reader keeps the range as read; the well gets it ascending with a positive step.
  double start = m_dStart;
  double stop = m_dStop;
  double step = m_dStep;
  if (step < 0) {
    m_bFlipped = 1;
    step = -step;
  }
  if (start > stop) std::swap(start, stop);

  const struct {
    const char* mnem;
    double value;
    void (HuxDekWell::*set)(float);
  } items[] = {{"STRT", start, &HuxDekWell::SetStart},
               {"STOP", stop, &HuxDekWell::SetStop},
               {"STEP", step, &HuxDekWell::SetStep}};
  for (const auto& item : items) {
    // The item's value is the four-decimal text read back, as the writer expects it.
    CDekLine depthLine;
    depthLine.m_strMnem = item.mnem;
    depthLine.m_strUnit = m_strDepthUnit;
    // Four decimals as "%.4f" gives them in the C locale, whatever locale the host has set.
    char text[512];
    const auto r =
        numconv::to_chars(text, text + sizeof text, item.value, std::chars_format::fixed, 4);
    depthLine.m_strValue.Assign(text, static_cast<std::size_t>(r.ptr - text));
    (well.*item.set)(NarrowToFloat(item.value));
    AddFloatParameter(well, depthLine);
  }
}

void HuxReaderDek::SetupStepValues() {
  // From the range as read: a descending range with a negative step counts like an ascending one.
  m_nNumSamples =
      CountSamples(NarrowToFloat(m_dStart), NarrowToFloat(m_dStop), NarrowToFloat(m_dStep));
}

void HuxReaderDek::GatherVersionInfo(CDekLine& record) {
  if (record.m_strMnem == "VERS") {
    // VERS.1.2: with no blank after the dot leaves the version in the unit field.
    const CString& version = record.m_strValue.IsEmpty() ? record.m_strUnit : record.m_strValue;
    m_strVersion = version;
    if (StartsWithVersion1(version)) m_bVersion1 = 1;
  } else if (record.m_strMnem == "WRAP") {
    if (record.m_strValue == "YES") m_bWrapped = 1;
  } else if (record.m_strMnem == "DLM" && m_settings.delimiterItem) {
    m_bDelimiterGiven = true;
    if (record.m_strValue == "TAB") m_chDelimiter = '\t';
    if (record.m_strValue == "COMMA") m_chDelimiter = ',';
    if (record.m_strValue == "SPACE") m_chDelimiter = ' ';
  }
}

void HuxReaderDek::AddStringParameter(HuxDekWell& well, CDekLine& record) {
  // Version 1.x files put the text before the colon as the description and after it the value.
  const CString& value = m_bVersion1 ? record.m_strDesc : record.m_strValue;
  const CString& desc = m_bVersion1 ? record.m_strValue : record.m_strDesc;
  well.AddParameter(std::make_unique<HuxDekParam>(
      record.m_strMnem.c_str(), record.m_strUnit.c_str(), value.c_str(), desc.c_str()));
}

float HuxReaderDek::AddFloatParameter(HuxDekWell& well, CDekLine& record) {
  double number = 0.0;
  if (!ParseNumber(number, record.m_strValue)) {
    AddStringParameter(well, record);
    return std::numeric_limits<float>::quiet_NaN();
  }
  const float value = NarrowToFloat(number);
  well.AddParameter(std::make_unique<HuxDekParam>(
      record.m_strMnem.c_str(), record.m_strUnit.c_str(), value, record.m_strDesc.c_str()));
  return value;
}

void HuxReaderDek::AddCurve(HuxDekWell& well, CDekLine& record, int index) {
  if (well.GetCurve(record.m_strMnem)) {
    const CString base = record.m_strMnem;
    int& n = m_nextCurveSuffix[base.str()];
    if (n == 0) n = 1;
    do {
      record.m_strMnem.Format("%s_%d", base.c_str(), n++);
    } while (well.GetCurve(record.m_strMnem));
  }
  auto curve = std::make_unique<HuxDekCurve>(well, 0, index, record.m_strMnem.c_str(),
                                             record.m_strUnit.c_str(), record.m_strValue.c_str(),
                                             record.m_strDesc.c_str());
  curve->DeferValues(m_nNumSamples);  // the data reader fills them, or hands over its buffer
  well.AddCurve(std::move(curve));
}
