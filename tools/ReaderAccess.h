// Inspect<Reader>: a concrete reader (HuxReaderLAS, HuxReaderPim) that also reports what it read,
// for the command's outputs. The library keeps this state protected; the command reaches it by
// derivation instead of widening the library's interface.
#pragma once

#include <cstdint>
#include <string>

#include "reader/HuxReaderDek.h"

namespace lasload_tool {

// The reader's own members as read from the file, before the well's ascending range was made.
struct ReaderState {
  double start;
  double stop;
  double step;
  int numSamples;
  bool flipped;
  bool wrapped;
  bool version1;
  bool headerLocated;  // the data-section marker and the newline after it were found
  std::string depthUnit;
  std::uint64_t size;       // the file's length
  std::uint64_t dataStart;  // where the data section begins (0 until the header is located)
};

template <class Reader>
class Inspect : public Reader {
 public:
  ReaderState State() const {
    return ReaderState{
        this->GetDStart(),      this->GetDStop(),           this->GetDStep(),
        this->GetNumSamples(),  this->IsFlipped() != 0,     this->IsWrapped() != 0,
        this->m_bVersion1 != 0, this->m_pHeader != nullptr, this->m_strDepthUnit.c_str(),
        this->m_ulSize,         this->m_ulDataStart};
  }
  // Puts the written bytes on disk and closes the file, throwing CFileException on failure, so
  // that a writer learns of a failed write before it renames the file into place.
  void FinishFile() {
    this->GetFile()->Flush();
    this->GetFile()->Close();
  }
};

}  // namespace lasload_tool
