// A small example host: opens a file through a reader and reports what the reader saw.
#include <cstdio>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderDek.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    CFile file(argv[1], CFile::modeRead);
    std::printf("%s: %llu bytes\n", argv[1], static_cast<unsigned long long>(file.GetLength()));
  } catch (const CFileException& e) {
    char message[256];
    e.GetErrorMessage(message, sizeof message);
    std::fprintf(stderr, "%s\n", message);
    return 3;
  }
  return 0;
}
