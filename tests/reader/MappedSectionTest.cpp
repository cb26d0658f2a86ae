// A data section large enough to be read from a mapping of the file: its samples on one thread
// and on several, and a file shortened under it, before the load and while the parse runs, which
// ends as a file error with every value null, never as a crash (where the system lets it be
// shortened at all).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float X = -999.25f;
constexpr int kSamples = 60000;  // about 1.5 MB of data lines
constexpr int kBadSample = 20;

float Value(int i) { return static_cast<float>(i % 97) + 0.25f; }

// A file of DEPT and two curves; sample kBadSample's first value is a word when bad is set.
std::string BigFile(bool bad) {
  std::string text =
      "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\nSTRT.M 1000 :\nSTOP.M " +
      std::to_string(1000 + (kSamples - 1) / 2.0) +
      " :\nSTEP.M 0.5 :\nNULL. -999.25 :\n~Curve\nDEPT. :\nC1. :\nC2. :\n~A DEPT C1 C2\n";
  char line[96];
  for (int i = 0; i < kSamples; ++i) {
    std::snprintf(line, sizeof line, "%.1f %.2f %.2f\n", 1000 + i / 2.0,
                  static_cast<double>(Value(i)), -static_cast<double>(Value(i)));
    text += line;
    if (bad && i == kBadSample)
      text.replace(text.size() - std::string(line).size(), 6, "1010.0 abc");
  }
  return text;
}

void Open(HuxReaderLAS& reader, const TempFile& file, int threads) {
  ReadSettings settings;
  settings.threads = threads;
  settings.parallelBytes = 0;  // in parts whatever the size
  reader.SetReadSettings(settings);
  reader.Open(file.c_str(), CFile::modeRead);
}

bool AllNull(const HuxReaderLAS& reader) {
  for (int k = 0; k < reader.GetNumBuffers(); ++k) {
    const float* b = reader.GetBuffer(k);
    for (std::size_t i = 0; i < reader.GetBufferEntries(); ++i)
      if (b[i] != X) return false;
  }
  return true;
}

TEST(MappedSection, SamplesOnOneThreadAndOnSeveral) {
  TempFile file(BigFile(false));
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    HuxReaderLAS reader;
    Open(reader, file, threads);
    HuxDekWell well;
    reader.Load(well);
    ASSERT_EQ(reader.GetNumSamples(), kSamples);
    const float* c2 = reader.GetBuffer(2);
    int wrong = 0;
    for (int i = 0; i < kSamples; ++i) wrong += c2[i] != -Value(i);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(reader.GetBuffer(0)[kSamples - 1], 1000 + (kSamples - 1) / 2.0f);
  }
}

// A NUL ends a mapped data section as the file's end would, whether the reader looks for it
// before the parse (counting the samples, or in parts) or only where the clean lines stop.
TEST(MappedSection, ANulEndsTheSectionAsTheFilesEndWould) {
  const std::string full = BigFile(false);
  const std::size_t data = full.find("~A");
  // At a line's start, inside a value, and past the last sample, with lines after it.
  const std::size_t lineStart = full.find("\n", data + 400000) + 1;
  const std::size_t cuts[] = {lineStart, lineStart + 3, full.size()};
  struct Read {
    int thrown = 0;
    std::vector<std::string> boxes;
    std::vector<float> c1;
  };
  const auto read = [](const std::string& text, const char* profile, int threads) {
    TempFile file(text);
    HuxReaderLAS reader;
    ReadSettings settings;
    ReadSettings::FromName(profile, settings);
    settings.threads = threads;
    reader.SetReadSettings(settings);
    reader.Open(file.c_str(), CFile::modeRead);
    Read got;
    ThreadMessageBoxHandler handler([&](const CMessageBoxRequest& box) {
      got.boxes.push_back(box.text);
      return IDYES;
    });
    HuxDekWell well;
    try {
      reader.Load(well);
    } catch (int status) {
      got.thrown = status;
    }
    // The samples read; counted, the buffers may hold null entries for lines past the NUL.
    const int samples = std::max(reader.GetNumSamples(), 0);
    if (reader.GetNumBuffers() > 1)
      got.c1.assign(reader.GetBuffer(1), reader.GetBuffer(1) + samples);
    return got;
  };
  for (const std::size_t cut : cuts) {
    const std::string padded = full.substr(0, cut) + std::string(5000, '\0') + "1 2 3\n4 5 6\n";
    for (const char* profile : {"design", "lenient"}) {
      for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(cut) + " " + profile + " " + std::to_string(threads));
        const Read ended = read(full.substr(0, cut), profile, threads);
        const Read nul = read(padded, profile, threads);
        EXPECT_EQ(nul.thrown, ended.thrown);
        EXPECT_EQ(nul.boxes, ended.boxes);
        EXPECT_EQ(nul.c1, ended.c1);
      }
    }
  }
}

TEST(MappedSection, AFileShortenedUnderTheLoadIsAFileError) {
  const std::string full = BigFile(true);
  const std::size_t cut = full.find("~A") + 4096;
  for (const bool duringParse : {false, true}) {
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(std::string(duringParse ? "during the parse" : "before the load") + ", " +
                   std::to_string(threads) + " threads");
      TempFile file(full);
      HuxReaderLAS reader;
      Open(reader, file, threads);
      if (!duringParse) file.Write(full.substr(0, cut));
      // The word in sample kBadSample asks whether to go on: the file is shortened then, with
      // the parse half done.
      int boxes = 0;
      ThreadMessageBoxHandler handler([&](const CMessageBoxRequest&) {
        if (boxes++ == 0 && duringParse) file.Write(full.substr(0, cut));
        return IDYES;
      });
      HuxDekWell well;
      // Windows refuses to shorten a file with a mapped view: the load then reads it whole.
      bool failed = false;
      try {
        reader.Load(well);
      } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        failed = true;
      }
      const bool shortened = file.Read().size() < full.size();
#ifndef _WIN32
      EXPECT_TRUE(shortened);
#endif
      EXPECT_EQ(failed, shortened);
      EXPECT_EQ(AllNull(reader), shortened);
      EXPECT_EQ(boxes > 0, duringParse);
    }
  }
}

}  // namespace
