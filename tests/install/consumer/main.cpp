#include <cstdio>

#include "host/LoadFile.h"

// Prints the depth and one curve (GR unless another is named) of a well-log file. Exits 0 when
// it loaded, 2 when only part of its data was read, 1 when nothing could be.
int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "well.las";
  lasload::LoadOptions options;
  options.answers = lasload::AnswerPolicy::Yes;  // read past short or odd lines
  const lasload::LoadOutcome outcome = lasload::LoadFile(path, options);
  for (const lasload::BoxRecord& box : outcome.boxes)  // what the reader had to say
    std::fprintf(stderr, "%s: %s\n", path, box.text.c_str());
  switch (outcome.status) {
    case lasload::LoadStatus::FileError:
      std::fprintf(stderr, "%s: %s\n", path, outcome.error->message.c_str());
      return 1;
    case lasload::LoadStatus::NoDataSection:
      std::fprintf(stderr, "%s: no data section\n", path);
      return 1;
    case lasload::LoadStatus::Loaded:
      break;
    default:  // stopped or incomplete
      std::fprintf(stderr, "%s: %s; what was read:\n", path, lasload::StatusName(outcome.status));
  }
  const HuxDekWell& well = *outcome.well;  // holds what was read, whatever the status
  const HuxDekCurve* depth = well.GetDepthCurve();
  const HuxDekCurve* curve = well.GetCurve(argc > 2 ? argv[2] : "GR");
  if (depth && curve) std::printf("%s %s\n", depth->GetName(), curve->GetName());
  for (int i = 0; depth && curve && i < depth->GetNumSamples(); ++i) {
    const float d = depth->GetDataPointer()[i], v = curve->GetDataPointer()[i];
    if (d == kDekNullValue) continue;  // a sample the data never reached
    std::printf("%g %g\n", d, v);
  }
  return outcome.status == lasload::LoadStatus::Loaded ? 0 : 2;
}
