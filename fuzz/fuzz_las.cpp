// Fuzz target: Open and Load of arbitrary bytes through HuxReaderLAS.
//
// Input: the reader input of FuzzSupport.h. Flags: bit 0 loads a second time through the same
// reader; bit 1 makes that second load fill the first load's well again (its curves are then
// filled a second time, those of the first load included), else a new well; bits 2 and 3 the
// reading profile (FuzzSupport.h: ProfileOf).
//
// The same loads are then made again with the data section parsed on three threads (the size
// above which it is parallel forced down to a few bytes): every box, answer, status and value
// must be the sequential loads' own, bit for bit.
//
// Besides the sanitizers' findings, a load must end in one of its documented ways, and say why
// when it stops:
//   - it returns: no prompt was declined (a No always stops the read);
//   - it throws -10: the last box was a declined prompt or a malformed wrapped sample's box;
//   - it throws -11: the last box was the not-enough-samples box (naming fewer samples found than
//     expected) or the data-portion box;
// and no other exception leaves it. The scratch file is a regular file that does not change
// while it is read, so no file exception is expected either.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWell.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

void CheckStopReported(int status, const fuzz::ScriptedAnswers& answers) {
  const std::string& last = answers.LastText();
  if (status == -10) {
    const bool declined = answers.LastWasPrompt() && answers.Declined() > 0;
    FUZZ_CHECK(declined ||
                   StartsWith(last, "There was a problem reading the depth line of a wrapped") ||
                   StartsWith(last, "There were problems reading a wrapped sample"),
               "-10 without a declined prompt or a wrapped-sample box");
    return;
  }
  FUZZ_CHECK(status == -11, "the load threw a status other than -10 and -11");
  FUZZ_CHECK(!answers.LastWasPrompt(), "-11 after a prompt, without its own box");
  if (StartsWith(last, "Error reading the data portion of the file at depth: ")) return;
  int expected = 0;
  int found = 0;
  const int fields = std::sscanf(
      last.c_str(),
      "There are not enough samples in this file to match the start, stop, and step values.  "
      "Expected:%d samples, only found %d samples.",
      &expected, &found);
  FUZZ_CHECK(fields == 2, "-11 without the not-enough-samples or the data-portion box");
  FUZZ_CHECK(0 <= found && found < expected, "the not-enough-samples box names wrong counts");
}

// What a load showed and gave, for the parallel loads to be held to.
struct Outcome {
  std::vector<std::string> boxes;  // each box's text and answer
  std::vector<int> statuses;
  std::vector<std::vector<float>> values;
};

void Record(Outcome& outcome, int status, const HuxReaderLAS& reader, const HuxDekWell& well) {
  outcome.statuses.push_back(status);
  outcome.statuses.push_back(reader.GetNumSamplesStored());
  outcome.statuses.push_back(well.GetNumSamples());
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    const float* data = curve.GetDataPointer();
    outcome.values.emplace_back(data, data + (data ? curve.GetNumSamples() : 0));
  }
}

bool SameBits(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size() ||
        (!a[i].empty() && std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(float))))
      return false;
  }
  return true;
}

int LoadAndCheck(HuxReaderLAS& reader, HuxDekWell& well, fuzz::ScriptedAnswers& answers) {
  answers.Reset();
  int status = 0;
  try {
    reader.Load(well);
  } catch (int thrown) {
    status = thrown;
  } catch (const CFileException& e) {
    std::fprintf(stderr, "CFileException cause %d, OS error %ld\n", e.m_cause, e.m_lOsError);
    fuzz::Fail("a file exception while reading a stable file");
  }
  fuzz::CheckWell(well);
  if (status == 0) {
    FUZZ_CHECK(answers.Declined() == 0, "a declined prompt did not stop the load");
  } else {
    CheckStopReported(status, answers);
  }
  return status;
}

// The loads of the input: one, or two through the same reader as the flags say.
Outcome LoadInput(const fuzz::ReaderInput& input, const std::string& path, int threads) {
  Outcome outcome;
  fuzz::ScriptedAnswers answers(input.answers);
  const MessageBoxHandler scripted = SetMessageBoxHandler(nullptr);
  SetMessageBoxHandler([&](const CMessageBoxRequest& request) {
    const int answer = scripted(request);
    outcome.boxes.push_back(std::string(request.text) + " -> " + std::to_string(answer));
    return answer;
  });
  HuxReaderLAS reader;
  ReadSettings settings = fuzz::ProfileOf(input.flags);
  settings.threads = threads;
  settings.parallelBytes = 4;
  reader.SetReadSettings(settings);
  reader.Open(path.c_str(), CFile::modeRead);
  HuxDekWell well;
  Record(outcome, LoadAndCheck(reader, well, answers), reader, well);
  if (input.flags & 1u) {
    HuxDekWell other;
    HuxDekWell& second = input.flags & 2u ? well : other;
    Record(outcome, LoadAndCheck(reader, second, answers), reader, second);
  }
  SetMessageBoxHandler(scripted);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ReaderInput input = fuzz::SplitReaderInput(data, size);
  const std::string& path = fuzz::WriteScratch(0, input.file, input.fileSize);
  const Outcome sequential = LoadInput(input, path, 1);
  const Outcome parallel = LoadInput(input, path, 3);
  FUZZ_CHECK(parallel.boxes == sequential.boxes, "the parallel load showed other boxes");
  FUZZ_CHECK(parallel.statuses == sequential.statuses, "the parallel load ended otherwise");
  FUZZ_CHECK(SameBits(parallel.values, sequential.values), "the parallel load read other values");
  return 0;
}
