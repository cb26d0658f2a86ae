// Save: the header text built from the well, the reader's marker line, then the data block that
// the concrete reader writes.
//
// The header, every line ended by CR LF, with no alignment or comments:
//
//   ~V / VERS. 2.00: Ver 2.00 / WRAP.   NO: (and DLM.   SPACE: for a text section whose texts
//         hold a comma: LasTextWriter.h)
//   ~W    numeric items 1, 2, 3, 0 (STRT, STOP, STEP, NULL as a loaded well holds them), then
//         every text item
//   ~C    MNEM.UNIT :DESC for every curve
//   ~P    numeric items 4 onwards
//   marker
//
// Lines read MNEM.UNIT VALUE:DESC; numbers are the items' float values in six significant digits
// when those read back to the same float, else in as many as they need (AppendHeaderNumber). A well
// whose first four numeric items are not NULL, STRT, STOP and STEP in that order (fewer than four,
// a file without a NULL line, a ~P section before ~W) cannot be taken by position; then each of
// STRT, STOP, STEP and NULL is written from the well's numeric item of that mnemonic when it holds
// one, otherwise from the well's own start, stop, step or null value with no unit and no
// description, and the numeric items not written in ~W go under ~P. Either way every numeric item
// the well holds is written once.
//
// The header is assembled in a growing buffer (no length limit) and written with one write at
// offset 0. The file is never shortened.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "reader/HuxReaderDek.h"
#include "reader/LasTextWriter.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Every header line has this shape; a curve line has an empty value.
void WriteLine(CMemOutStream& out, const char* mnem, const char* unit, const char* value,
               const char* desc) {
  out << mnem << '.' << unit << ' ' << value << ':' << desc << "\r\n";
}

void WriteLine(CMemOutStream& out, const char* mnem, const char* unit, float value,
               const char* desc) {
  std::string text;
  AppendHeaderNumber(text, value);
  WriteLine(out, mnem, unit, text.c_str(), desc);
}

// The STOP and STEP written when the well's own would not read back as the samples written. A
// well of no samples gets a range that reads back as 0 samples without a word (STOP one step
// beyond STRT against a negative STEP), where its own would read back as one sample or be
// refused; saved and loaded again, it is written the same. A well whose range gives another count
// than the samples written (a load that stopped, a count taken from the data) gets its STOP from
// STRT, STEP and that count, so that its samples read back whole and, in the binary form, each
// curve's run where the header puts it. A well of STEP 0 (an irregular index) gets its mean step,
// so that every profile reads its samples back, not only those that count them.
struct EmptyRange {
  bool active = false;
  bool stepToo = false;
  float stop = 0;
  float step = 0;

  EmptyRange() = default;
  EmptyRange(const HuxDekWell& well, int numSamples) {
    const HuxDekParam* strtItem = well.GetParam("STRT");
    const HuxDekParam* stopItem = well.GetParam("STOP");
    const HuxDekParam* stepItem = well.GetParam("STEP");
    const float start = strtItem ? strtItem->GetValue() : well.GetStart();
    const float end = stopItem ? stopItem->GetValue() : well.GetStop();
    const float given = stepItem ? stepItem->GetValue() : well.GetStep();
    if (numSamples > 0) {
      if (!std::isfinite(start) || !std::isfinite(given)) return;
      // An irregular index (STEP 0) gives no count: only a profile that counts the samples itself
      // would read it back. Its mean step does give the count, and the depth column still holds
      // the depths themselves.
      if (given == 0) {
        stepToo = IrregularStep(start, end, numSamples, stop, step);
        active = stepToo;
        return;
      }
      if (CountSamples(start, end, given) == numSamples) return;
      const double last =
          static_cast<double>(start) + (numSamples - 1) * static_cast<double>(given);
      const float lastStop = NarrowToFloat(last);
      if (!std::isfinite(lastStop) || CountSamples(start, lastStop, given) != numSamples) return;
      active = true;
      stop = lastStop;
      step = given;
      return;
    }
    float size = std::fabs(given);
    if (!std::isfinite(size) || size == 0 || !std::isfinite(start + size)) size = 1;
    active = std::isfinite(start);
    stepToo = true;
    this->stop = start + size;
    this->step = -size;
  }
  // The STOP and STEP that give numSamples from start for a range of no step: end and the mean
  // step when that step gives the count (STOP is STRT for one sample); false when none does.
  static bool IrregularStep(float start, float end, int numSamples, float& stop, float& step) {
    stop = numSamples == 1 ? start : end;
    step = numSamples == 1 ? 1.0f
                           : NarrowToFloat((static_cast<double>(end) - static_cast<double>(start)) /
                                           (numSamples - 1));
    return std::isfinite(stop) && std::isfinite(step) && step != 0 &&
           CountSamples(start, stop, step) == numSamples;
  }
  float Value(const char* mnem, float value) const {
    if (!active) return value;
    if (std::strcmp(mnem, "STOP") == 0) return stop;
    if (stepToo && std::strcmp(mnem, "STEP") == 0) return step;
    return value;
  }
};

// A numeric item is written from its float, never from a text form.
void WriteItemLine(CMemOutStream& out, const HuxDekParam& item, const EmptyRange& empty) {
  WriteLine(out, item.GetMnem(), item.GetUnit(), empty.Value(item.GetMnem(), item.GetValue()),
            item.GetDesc());
}

// The ~W numeric lines of a well that holds fewer than four numeric items; marks the items used.
void WriteDepthLinesByName(CMemOutStream& out, const HuxDekWell& well, std::vector<bool>& used,
                           const EmptyRange& empty) {
  struct Fallback {
    const char* mnem;
    float value;
  };
  const Fallback lines[] = {{"STRT", well.GetStart()},
                            {"STOP", well.GetStop()},
                            {"STEP", well.GetStep()},
                            {"NULL", well.GetNull()}};
  for (const Fallback& line : lines) {
    int found = -1;
    for (int i = 0; i < well.GetNumParams() && found < 0; ++i) {
      if (!used[static_cast<std::size_t>(i)] &&
          std::strcmp(well.GetParamAt(i)->GetMnem(), line.mnem) == 0) {
        found = i;
      }
    }
    if (found >= 0) {
      used[static_cast<std::size_t>(found)] = true;
      WriteItemLine(out, *well.GetParamAt(found), empty);
    } else {
      WriteLine(out, line.mnem, "", empty.Value(line.mnem, line.value), "");
    }
  }
}

bool IsDepthName(const char* mnem) {
  for (const char* name : {"STRT", "STOP", "STEP"}) {
    if (std::strcmp(mnem, name) == 0) return true;
  }
  return false;
}

// Whether numeric items 0 to 3 are the NULL, STRT, STOP and STEP items that the loader makes for
// a file whose ~W section, with its NULL line, comes before ~P.
bool DepthItemsInLoaderOrder(const HuxDekWell& well) {
  static const char* const kOrder[] = {"NULL", "STRT", "STOP", "STEP"};
  if (well.GetNumParams() < 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(well.GetParamAt(i)->GetMnem(), kOrder[i]) != 0) return false;
  }
  return true;
}

}  // namespace

void HuxReaderDek::Save(HuxDekWell& well) {
  CMemOutStream out;
  if (m_nNumSamples == 0) m_nNumSamples = well.GetNumSamples();

  out << "~V\r\nVERS. 2.00: Ver 2.00\r\n"
      << (WritesWrappedData(well) ? "WRAP.   YES:\r\n" : "WRAP.   NO:\r\n");
  // A text section's values are separated by blanks, whatever commas its texts hold.
  if (m_strEndOfHeader == "~A" && TextsHoldComma(well)) out << "DLM.   SPACE:\r\n";
  out << "~W\r\n";
  const int numParams = well.GetNumParams();
  std::vector<bool> used(static_cast<std::size_t>(numParams), false);
  const EmptyRange empty(well, m_nNumSamples);
  // By position only when they are those items: any other item there would be written as a
  // depth.
  if (DepthItemsInLoaderOrder(well)) {
    for (const int i : {1, 2, 3, 0}) {
      used[static_cast<std::size_t>(i)] = true;
      WriteItemLine(out, *well.GetParamAt(i), empty);
    }
  } else {
    WriteDepthLinesByName(out, well, used, empty);
  }
  CString text;
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    if (IsDepthName(item.GetMnem())) continue;
    item.GetValue(text);
    WriteLine(out, item.GetMnem(), item.GetUnit(), text, item.GetDesc());
  }
  out << "~C\r\n";
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& curve = *well.GetCurveAt(i);
    WriteLine(out, curve.GetMnem(), curve.GetUnit(), "", curve.GetDesc());
  }
  out << "~P\r\n";
  for (int i = 0; i < numParams; ++i) {
    if (!used[static_cast<std::size_t>(i)]) WriteItemLine(out, *well.GetParamAt(i), EmptyRange());
  }
  // A text item named as a depth item would be taken in ~W as the range: under ~P it reads back
  // as the text it is.
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    if (!IsDepthName(item.GetMnem())) continue;
    item.GetValue(text);
    WriteLine(out, item.GetMnem(), item.GetUnit(), text, item.GetDesc());
  }
  out << m_strEndOfHeader << "\r\n";

  m_file.Seek(0, CFile::begin);
  m_file.Write(out.data(), out.size());
  WriteDataBlock(well);
}
