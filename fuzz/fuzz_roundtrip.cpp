// Fuzz target: Load, then Save through either writer, then Load of what was written: the second
// load must give the same curves, with the same values, as the first.
//
// Input: the reader input of FuzzSupport.h. Flags: bit 0 reads the input through HuxReaderPim
// (else HuxReaderLAS, answering its prompts from the mask); bit 1 saves through HuxReaderPim
// (else HuxReaderLAS, which writes a text data section) and reads the saved file back through
// a new reader of the same kind, answering No to any prompt, once under each reading profile;
// bits 2 and 3 choose the profile of the first load, unless LASLOAD_FUZZ_PROFILE names one
// (FuzzSupport.h: ProfileOf; scripts/fuzz runs the target under each profile in turn).
//
// The property holds for a well that the writer can give back, and is checked only for one:
//   - the first load returned, with a sample count above 0 that every curve holds (curves made
//     before the ~W section ends have none, and the writer writes the well's count for all);
//   - the first numeric items named STRT, STOP and STEP (those the loader makes at the end of
//     ~W) are finite (the writer gives every finite float a text that reads back to it, however
//     deep or long the range) and give the first load's sample count;
//   - no text of the well holds the writer's marker (the header would end there), and no text
//     item named STRT, STOP or STEP has a value that reads back as a number (the writer puts
//     text items in ~W, where the loader would take it as the depth range; a value holding a
//     colon reads back as its part before the colon);
//   - no line of the saved header is longer than the 255 characters the loader takes at a time
//     (the text data is not, but for a text too long for a line of its own: a wide well is
//     written wrapped; one holding such a text is written unwrapped and read back only under a
//     profile that takes lines of any length);
//   - the text writer refuses a well only for a text holding a double quote, which no data line
//     gives back.
// A well of more than 100,000 values is read back under the first load's profile only. A text
// section whose depth column runs down (more steps down than up) is not read back under a
// profile that counts the samples from the data: their depths give the direction, so it comes
// back turned over. A text section of a well with text curves is read back under lenient only,
// the one profile that keeps the words of any curve.
// Values compare bit for bit through the float block; through the text section a not-a-number
// or an infinity comes back as -999.25 and -0 as 0, as the text writer documents.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWell.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/CString.h"
#include "reader/CDekLine.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "util/NumericText.h"
#include "util/UnwritableText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float kNull = -999.25f;
constexpr std::size_t kLineLimit = 255;
// The size of a well read back under every profile; a larger one only under its own.
constexpr std::uint64_t kEveryProfileValues = 100000;

std::unique_ptr<HuxReaderDek> MakeReader(bool pim) {
  if (pim) return std::make_unique<HuxReaderPim>();
  return std::make_unique<HuxReaderLAS>();
}

// Loads the file; false when the load stopped (an int status) or threw a file exception.
bool Load(HuxReaderDek& reader, HuxDekWell& well) {
  try {
    reader.Load(well);
    return true;
  } catch (int) {
  } catch (const CFileException&) {
  }
  return false;
}

bool HasText(const char* text, const char* marker) { return std::strstr(text, marker) != nullptr; }

// Whether the marker is in an item's or a curve's mnemonic, unit or description.
template <class Item>
bool NamesHold(const Item& item, const char* marker) {
  return HasText(item.GetMnem(), marker) || HasText(item.GetUnit(), marker) ||
         HasText(item.GetDesc(), marker);
}

// Whether a text item's value, written before the colon of its line, is read back as a number:
// the loader's value ends at the first colon, so a value holding one (a version 1.x file puts the
// description in the value) reads back as its part before it.
bool ReadsBackAsNumber(const CString& value) {
  CString before = value.str().substr(0, value.str().find(':')).c_str();
  Trim(before);
  double number = 0.0;
  // Under the lenient profile a value with an exponent is a number too.
  return ParseDoubleWithExponent(number, before) != 0;
}

bool IsNamed(const HuxDekParam* item, const char* mnem) {
  return std::strcmp(item->GetMnem(), mnem) == 0;
}

const HuxDekParam* FirstNumeric(const HuxDekWell& well, const char* mnem) {
  for (int i = 0; i < well.GetNumParams(); ++i) {
    if (IsNamed(well.GetParamAt(i), mnem)) return well.GetParamAt(i);
  }
  return nullptr;
}

bool CanGiveBack(const HuxDekWell& well, const char* marker) {
  const int n = well.GetNumSamples();
  if (n <= 0) return false;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve* curve = well.GetCurveAt(i);
    if (curve->GetNumSamples() != n || NamesHold(*curve, marker)) return false;
  }
  // The depth items the loader made at the end of ~W, the first of their names, which the
  // writer puts in ~W.
  const HuxDekParam* depth[3] = {FirstNumeric(well, "STRT"), FirstNumeric(well, "STOP"),
                                 FirstNumeric(well, "STEP")};
  for (const HuxDekParam* item : depth) {
    if (!item || !std::isfinite(item->GetValue())) return false;
  }
  if (CountSamples(depth[0]->GetValue(), depth[1]->GetValue(), depth[2]->GetValue()) != n) {
    return false;
  }
  for (int i = 0; i < well.GetNumParams(); ++i) {
    if (NamesHold(*well.GetParamAt(i), marker)) return false;
  }
  // A line holds no control character but blanks: a text that does cannot be given back.
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const CurveText* text = well.GetCurveAt(i)->GetText();
    for (int j = 0; text && j < n; ++j) {
      const std::string* word = text->At(j);
      if (!word) continue;
      for (const char c : *word) {
        if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == '\x7f') return false;
      }
    }
  }
  CString value;
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam* item = well.GetInfoAt(i);
    item->GetValue(value);
    if (NamesHold(*item, marker) || HasText(value, marker)) return false;
    if ((IsNamed(item, "STRT") || IsNamed(item, "STOP") || IsNamed(item, "STEP")) &&
        ReadsBackAsNumber(value)) {
      return false;
    }
  }
  return true;
}

// Whether every line of the first `length` bytes fits the loader's 255 characters.
bool LinesFit(const std::string& bytes, std::size_t length) {
  std::size_t begin = 0;
  while (begin < length) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos || end > length) end = length;
    if (end - begin > kLineLimit) return false;
    begin = end + 1;
  }
  return true;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(in.good(), "cannot read the saved file");
  return bytes;
}

// A value as the text section gives it back.
float ThroughText(float value) {
  if (!std::isfinite(value)) return kNull;
  return value == 0.0f ? 0.0f : value;
}

bool SameValue(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CompareWells(const HuxDekWell& first, const HuxDekWell& second, bool text,
                  const char* profile) {
  // Each failure names the profile that read the saved file back.
  const auto check = [profile](bool holds, const char* what) {
    if (!holds) fuzz::Fail(what, profile);
  };
  check(second.GetNumCurves() == first.GetNumCurves(), "the saved well has other curves");
  for (int i = 0; i < first.GetNumCurves(); ++i) {
    const HuxDekCurve& a = *first.GetCurveAt(i);
    const HuxDekCurve& b = *second.GetCurveAt(i);
    check(std::strcmp(a.GetMnem(), b.GetMnem()) == 0, "a saved curve has another name");
    check(a.GetNumSamples() == b.GetNumSamples(), "a saved curve has another sample count");
    for (int j = 0; j < a.GetNumSamples(); ++j) {
      const float want = text ? ThroughText(a.GetDataPointer()[j]) : a.GetDataPointer()[j];
      if (!SameValue(b.GetDataPointer()[j], want)) {
        std::fprintf(stderr, "curve %d (%s) sample %d: saved %.9g, read back %.9g\n", i,
                     a.GetMnem(), j, static_cast<double>(want),
                     static_cast<double>(b.GetDataPointer()[j]));
        fuzz::Fail("a saved value reads back different", profile);
      }
    }
  }
}

// Whether a curve of the well holds text: the text writer writes it, which only a profile that
// keeps text found in any curve reads back (the design's reader asks about every word).
bool HoldsText(const HuxDekWell& well) {
  for (int i = 0; i < well.GetNumCurves(); ++i)
    if (well.GetCurveAt(i)->GetText()) return true;
  return false;
}

// Whether a text of a curve holds the character.
bool TextHolds(const HuxDekWell& well, char c) {
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const CurveText* text = well.GetCurveAt(i)->GetText();
    for (int j = 0; text && j < text->GetNumSamples(); ++j)
      if (text->At(j) && text->At(j)->find(c) != std::string::npos) return true;
  }
  return false;
}

// Whether a text of a curve is too long for a data line of its own: quoted, with the carriage
// return, over the loader's 255 characters.
bool HoldsLongText(const HuxDekWell& well) {
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const CurveText* text = well.GetCurveAt(i)->GetText();
    for (int j = 0; text && j < text->GetNumSamples(); ++j)
      if (text->At(j) && text->At(j)->size() + 3 > kLineLimit) return true;
  }
  return false;
}

// Whether the well's depth column, as the text section gives it back, has more steps down than
// up: a reader that counts the samples from such a section turns them over.
bool DepthsRunDown(const HuxDekWell& well) {
  if (well.GetNumCurves() == 0) return false;
  const HuxDekCurve& depth = *well.GetCurveAt(0);
  long long balance = 0;
  bool have = false;
  float last = 0;
  for (int j = 0; j < depth.GetNumSamples(); ++j) {
    const float d = ThroughText(depth.GetDataPointer()[j]);
    if (d == kNull) continue;
    if (have) balance += (d < last) - (d > last);
    last = d;
    have = true;
  }
  return balance > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ReaderInput input = fuzz::SplitReaderInput(data, size);
  const bool readPim = input.flags & 1u;
  const bool writePim = input.flags & 2u;
  const char* const marker = writePim ? "~B" : "~A";

  HuxDekWell first;
  {
    const std::string& path = fuzz::WriteScratch(0, input.file, input.fileSize);
    fuzz::ScriptedAnswers answers(input.answers);
    std::unique_ptr<HuxReaderDek> reader = MakeReader(readPim);
    reader->SetReadSettings(fuzz::ProfileOf(input.flags));
    reader->Open(path.c_str(), CFile::modeRead);
    if (!Load(*reader, first)) return 0;
  }
  fuzz::CheckWell(first);
  if (!CanGiveBack(first, marker)) return 0;

  const std::string& saved = fuzz::ScratchPath(1);
  try {
    std::unique_ptr<HuxReaderDek> writer = MakeReader(writePim);
    writer->Open(saved.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    writer->Save(first);
  } catch (const CUnwritableText&) {
    // The text writer refuses a text with a double quote, which no data line gives back.
    FUZZ_CHECK(!writePim && TextHolds(first, '"'), "a save refused a text it can write");
    return 0;
  }
  const std::string bytes = ReadAll(saved);
  // The marker is in no text of the well, so its first occurrence is the writer's marker line.
  const std::size_t header = bytes.find(marker);
  FUZZ_CHECK(header != std::string::npos, "the saved file has no marker line");
  if (!LinesFit(bytes, header)) return 0;
  // Only a text too long for a line of its own makes the text writer write a long data line, which
  // only a profile that takes lines of any length reads back.
  const bool longLines = !writePim && !LinesFit(bytes, bytes.size());
  if (longLines) FUZZ_CHECK(HoldsLongText(first), "a saved data line is too long to read");

  // A small header may claim millions of null samples, which the writer writes out: such a well
  // is read back under the first load's profile only, so that one input stays within the
  // fuzzer's time limit.
  const std::uint64_t values = static_cast<std::uint64_t>(first.GetNumSamples()) *
                               static_cast<std::uint64_t>(first.GetNumCurves());
  std::vector<ReadSettings> profiles = {fuzz::ProfileOf(input.flags)};
  if (values <= kEveryProfileValues) {
    profiles = {ReadSettings::Design(), ReadSettings::Standard(), ReadSettings::Lenient()};
  }
  for (const ReadSettings& settings : profiles) {
    if (longLines && !settings.longLines) continue;
    if (!writePim && settings.countFromData && DepthsRunDown(first)) continue;
    if (!writePim && !(settings.textValues && settings.forgivingValues) && HoldsText(first))
      continue;
    HuxDekWell second;
    {
      fuzz::ScriptedAnswers answers(0);
      std::unique_ptr<HuxReaderDek> reader = MakeReader(writePim);
      reader->SetReadSettings(settings);
      reader->Open(saved.c_str(), CFile::modeRead);
      if (!Load(*reader, second))
        fuzz::Fail("the saved file does not load", settings.ProfileName());
    }
    fuzz::CheckWell(second);
    CompareWells(first, second, !writePim, settings.ProfileName());
  }
  return 0;
}
