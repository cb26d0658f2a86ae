// Uses the installed library as a host would: answers message boxes with its own handler and
// opens a LAS file through a reader. Exits non-zero, saying why, when anything differs.
#include <cstdio>
#include <cstring>

#include "lasload/Version.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderDek.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// A reader with no data section of its own: enough to reach the shared open and header code.
class HeaderOnlyReader : public HuxReaderDek {
 public:
  int ReadCurveValues(HuxDekCurve&, int, int) override { return 0; }
  int ReadIntoCRawCurve(HuxDekCurve&) override { return 0; }

 protected:
  void CheckSizeOfFile(int) override {}
  void WriteDataBlock(HuxDekWell&) override {}
};

int Fail(const char* what) {
  std::fprintf(stderr, "consumer: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: consumer FILE.las");
  if (std::strcmp(LASLOAD_VERSION, EXPECTED_VERSION) != 0) return Fail("lasload/Version.h differs");

  int boxes = 0;
  SetMessageBoxHandler([&boxes](const CMessageBoxRequest& box) {
    ++boxes;
    std::fprintf(stderr, "box: %s\n", box.text);
    return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  });
  if (AfxMessageBox("consumer check", MB_YESNO) != IDYES || boxes != 1)
    return Fail("the handler did not answer");

  HuxDekWell well;
  HeaderOnlyReader reader;
  reader.Open(argv[1], CFile::modeRead);
  reader.Load(well);
  CFile file(argv[1], CFile::modeRead);
  if (reader.GetSize() == 0 || reader.GetSize() != file.GetLength())
    return Fail("the reader saw a different file size");
  std::printf("consumer: lasload %s read %llu bytes\n", LASLOAD_VERSION,
              static_cast<unsigned long long>(reader.GetSize()));
  return 0;
}
