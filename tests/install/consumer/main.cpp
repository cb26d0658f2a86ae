// Uses the installed library as a host would: writes a small LAS file, loads it through the LAS
// reader while its own handler answers the reader's prompt, and reads a curve back. Exits
// non-zero, saying why, when anything differs.
#include <cstdio>
#include <cstring>

#include "lasload/Version.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// The middle sample holds a non-number: the reader asks whether to go on, and only a Yes (never
// the unattended default) lets the load finish.
const char kFile[] =
    "~V\n"
    "VERS.   2.0 :\n"
    "WRAP.   NO  :\n"
    "~W\n"
    "STRT.M  1000.0 :\n"
    "STOP.M  1001.0 :\n"
    "STEP.M  0.5    :\n"
    "NULL.   -999.25 :\n"
    "~C\n"
    "DEPT.M  :\n"
    "GR  .GAPI :\n"
    "~A\n"
    "1000.0  81.5\n"
    "1000.5  abc\n"
    "1001.0  82.5\n";

int Fail(const char* what) {
  std::fprintf(stderr, "consumer: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: consumer SCRATCH.las");
  if (std::strcmp(LASLOAD_VERSION, EXPECTED_VERSION) != 0) return Fail("lasload/Version.h differs");

  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(kFile, 1, sizeof kFile - 1, out) != sizeof kFile - 1 || std::fclose(out))
    return Fail("cannot write the scratch file");

  int prompts = 0;
  SetMessageBoxHandler([&prompts](const CMessageBoxRequest& box) {
    std::printf("consumer: box: %s\n", box.text);
    if ((box.style & MB_TYPEMASK) != MB_YESNO) return IDOK;
    ++prompts;
    return IDYES;
  });

  HuxDekWell well;
  HuxReaderLAS reader;
  try {
    reader.Open(argv[1], CFile::modeRead);
    reader.Load(well);
  } catch (int status) {
    std::fprintf(stderr, "consumer: the load stopped with %d\n", status);
    return 1;
  } catch (const CFileException& e) {
    char message[256];
    e.GetErrorMessage(message, sizeof message);
    return Fail(message);
  }
  if (prompts != 1) return Fail("the reader did not ask once");

  const HuxDekCurve* gr = well.GetCurve("GR");
  if (!gr || gr->GetNumSamples() != 3) return Fail("no GR curve of 3 samples");
  const float* v = gr->GetDataPointer();
  if (v[0] != 81.5f || v[1] != -999.25f || v[2] != 82.5f) return Fail("GR holds other values");
  std::printf("consumer: lasload %s loaded GR: %g %g %g\n", LASLOAD_VERSION, v[0], v[1], v[2]);
  return 0;
}
