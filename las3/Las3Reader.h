// Las3Reader: reads a LAS 3.0 file into a Las3Document, every data set of it.
//
//   las3::Document doc = las3::ReadFile("well.las");
//   for (const las3::DataSet& set : doc.datasets) ... set.columns[0].NumberAt(row) ...
//
// What the file gets wrong is read as far as it can be and told in doc.messages with its line (a
// row with more or fewer values than its definition: the missing ones null, the extra ones
// dropped; a data section whose definition does not exist or comes after it; a duplicate data set
// name). A file that cannot be opened or read throws CFileException, as the design's readers do;
// so does a file that claims more than it could hold (CClaimBeyondFile), and one that needs more
// memory than there is (CMemoryShortfall, reader/MemoryBudget.h), each before the allocation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "las3/Las3Document.h"
#include "platform/CException.h"

namespace las3 {

// The file error of a file that claims more than its bytes could hold: a data set whose rows
// times columns are more values than the file could give (a value takes a byte at least; the
// data sets before it count too, beside a spare for rows short of values), or a definition copied
// into more data sets than the file's size allows. Its message, after the file's name when there
// is one: "line 8: the 20001 rows of data set Log would give more values than this file could
// hold for 20000 columns. Nothing was read."
class CClaimBeyondFile : public CFileException {
 public:
  CClaimBeyondFile(int line, std::string text, const std::string& fileName);
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;

  int m_nLine;            // the data section's title line
  std::string m_strText;  // the message without the file's name and the line
};

// Whether the text's ~Version section gives VERS 3.x (3.0, 3.00, 3.1); text is the file's head
// (its first 64 KB are enough).
bool IsLas3Text(std::string_view text);
// IsLas3Text of the file's head; false when it cannot be read.
bool IsLas3File(const std::string& path);

struct ReadOptions {
  // Only the sections' items and definitions: no data rows are read (rows stays 0). ReadFile
  // then walks past the rows a block at a time, holding the rest of the file only.
  bool headerOnly = false;
  // Threads that may parse a large data section (1 starts none); the result is the same.
  int threads = 1;
};

Document ReadText(std::string_view text, const ReadOptions& options = {});
Document ReadFile(const std::string& path, const ReadOptions& options = {});
// A file's bytes held in memory, read as ReadFile reads the file: its errors name fileName.
Document ReadBytes(std::string_view bytes, const std::string& fileName,
                   const ReadOptions& options = {});

}  // namespace las3
