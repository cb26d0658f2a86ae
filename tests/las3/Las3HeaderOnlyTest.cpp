// A header-only read of a LAS 3.0 file walks its rows without holding them: the document is the
// one a header-only read of the whole text gives (every data set, its columns, every message at
// its line), while the memory taken is the header's. The files are larger than the block the
// reader walks a file in (1 MiB), with titles, a long line and a data set named by position
// placed across the blocks' ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "las3/Las3Reader.h"
#include "reader/MemoryBudget.h"
#include "tests/support/TempFile.h"

namespace {

constexpr std::size_t kFileBlock = std::size_t{1} << 20;

const std::string kHead =
    "~Version\n VERS. 3.0 : version\n WRAP. NO : one line per step\n DLM . SPACE : delimiter\n"
    "~Well\n NULL. -999.25 : null value\n";

// Rows of two values up to (about) size bytes of text.
std::string Rows(std::size_t size) {
  std::string rows;
  for (int i = 0; rows.size() < size; ++i) rows += std::to_string(1000 + i) + " " + "7.5\n";
  return rows;
}

// text with a comment line after it that makes it end at offset (the comment at least "#\n").
std::string PadTo(std::string text, std::size_t offset) {
  text += "#" + std::string(offset - text.size() - 2, 'x') + "\n";
  return text;
}

std::string Items(const std::vector<las3::Item>& items) {
  std::string out;
  for (const las3::Item& item : items)
    out +=
        " " + item.mnemonic + "." + item.unit + "=" + item.value + "@" + std::to_string(item.line);
  return out;
}

// What a header-only read gives, as one text to compare.
std::string Outline(const las3::Document& doc) {
  std::string out = "vers " + doc.vers + " delimiter " + doc.delimiter + "\nversion" +
                    Items(doc.version) + "\nwell" + Items(doc.well) + "\n";
  for (const las3::DataSet& set : doc.datasets) {
    out += "set " + set.name + " '" + set.title + "' @" + std::to_string(set.line) + " def " +
           set.definitionName + "@" + std::to_string(set.definitionLine) + " par@" +
           std::to_string(set.parameterLine) + Items(set.parameters) + " rows " +
           std::to_string(set.rows) + "\n";
    for (const las3::Column& column : set.columns)
      out += "  " + column.mnemonic + "." + column.unit + " {" + column.format + "} x" +
             std::to_string(column.dims) + "\n";
  }
  for (const las3::Document::Section& other : doc.otherSections)
    out += "other '" + other.title + "' @" + std::to_string(other.line) + ": " + other.body + "|\n";
  for (const las3::Message& message : doc.messages)
    out += "message @" + std::to_string(message.line) + ": " + message.text + "\n";
  return out;
}

// Outline of what read gives, or the file error it refuses the file with.
template <class Read>
std::string OutlineOf(Read&& read) {
  try {
    return Outline(read());
  } catch (const las3::CClaimBeyondFile& e) {
    return "refused at line " + std::to_string(e.m_nLine) + ": " + e.m_strText;
  }
}

TEST(Las3HeaderOnly, AFileReadForItsHeaderIsTheWholeTextReadSo) {
  const std::string logDefinition = "~Log_Definition\n DEPT.M : depth {F}\n GR.API : gamma {F}\n";
  const std::string tail =
      "~Tops_Parameter\n TOPS. x : tops\n~Tops_Definition\n N. : name {S}\n D.M : depth {F}\n"
      "~Tops_Data | Tops_Definition\nA 10\nB 20\n~Other notes\n kept text\n";
  // A data set without a definition, its widest row (five values) after a comment line longer
  // than any block and far from the section's start.
  const std::string positional = kHead + "~Log_Data\n" + Rows(700000) + "#" +
                                 std::string(3 * kFileBlock / 2, 'c') + "\n" + Rows(100000) +
                                 "1 2 3 4 5\n" + Rows(10000);
  const struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"data sets before and after the blocks' end",
       kHead + logDefinition + "~Log_Data | Log_Definition\n" + Rows(2 * kFileBlock) + tail},
      {"a title across the blocks' end: its blanks before it, its '~' after",
       PadTo(kHead + logDefinition + "~Log_Data | Log_Definition\n" + Rows(1000), kFileBlock - 2) +
           " \t~Tops_Definition\n N. : name {S}\n~Tops_Data | Tops_Definition\nA\n"},
      {"a title whose line end is the block's last byte",
       PadTo(kHead + "~Log_Data\n" + Rows(1000), kFileBlock - 11) + "~Core_Data\n1 2 3\n"},
      {"a data section before its definition, CR LF lines, lines before the first title",
       "lead line\r\n" + kHead + "~Log_Data | Log_Definition\r\n" + Rows(kFileBlock + 5) +
           logDefinition + "~Core_Parameter\r\n C. x : c\r\n"},
      {"2.0-style sections, a last line of blanks without its line end",
       kHead + "~Curve\n DEPT.M : d\n X. : x\n~A\n" + Rows(kFileBlock) + "~P\n P1. 1 : p\n~A\n" +
           Rows(3000) + "  \t"},
      {"a title as the last line, without its line end",
       kHead + logDefinition + "~Log_Data | Log_Definition\n" + Rows(kFileBlock) + "~Empty_Data"},
      {"columns named by position, the widest row far into the rows", positional},
  };
  las3::ReadOptions options;
  options.headerOnly = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text);
    const std::string expected = Outline(las3::ReadText(c.text, options));
    // Less than any of these files: the rows are never held.
    const ScopedAvailableMemory budget(std::uint64_t{256} << 10);
    EXPECT_EQ(Outline(las3::ReadFile(file.Path(), options)), expected);
  }
}

// The fuzz target's regressions (their text after the flags byte) and, where ../shared is there,
// the standard's examples: a file's header-only read is its text's.
TEST(Las3HeaderOnly, TheFuzzRegressionsAndTheExamplesReadAlikeFromAFile) {
  std::string root = __FILE__;  // <root>/tests/las3/Las3HeaderOnlyTest.cpp
  for (int i = 0; i < 3; ++i) root = root.substr(0, root.find_last_of("/\\"));
  const struct Folder {
    std::filesystem::path path;
    std::size_t skip;  // the bytes before the text
  } folders[] = {{root + "/fuzz/regressions/las3", 1},
                 {root + "/../shared/standards/examples-3.0", 0}};
  las3::ReadOptions options;
  options.headerOnly = true;
  int read = 0;
  for (const Folder& folder : folders) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      if (bytes.size() < folder.skip) continue;
      const std::string text = bytes.substr(folder.skip);
      TempFile file(text);
      EXPECT_EQ(OutlineOf([&] { return las3::ReadFile(file.Path(), options); }),
                OutlineOf([&] { return las3::ReadText(text, options); }));
      ++read;
    }
  }
  EXPECT_GE(read, 1);
}

// A header larger than the memory there is ends the read as a file error, as the whole file does.
TEST(Las3HeaderOnly, AHeaderBeyondTheMemoryAvailableIsAFileError) {
  TempFile file(kHead + "~Notes\n" + Rows(4 * kFileBlock) + "~Log_Data\n1 2\n");
  las3::ReadOptions options;
  options.headerOnly = true;
  const ScopedAvailableMemory budget(std::uint64_t{64} << 10);
  EXPECT_THROW((void)las3::ReadFile(file.Path(), options), CMemoryShortfall);
}

}  // namespace
