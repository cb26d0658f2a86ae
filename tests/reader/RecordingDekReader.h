// A HuxReaderDek for tests: its data operations only record what the header loader hands over
// (through the reader's public queries), and the locator's and the line parser's operations are
// opened up.
#pragma once

#include <string>
#include <vector>

#include "reader/HuxReaderDek.h"
#include "wellmodel/HuxDekCurve.h"

class RecordingDekReader : public HuxReaderDek {
 public:
  explicit RecordingDekReader(const char* marker = "~A") : m_marker(marker) {}

  void Open(const char* path, unsigned int mode) override {
    SetEndOfHeader(m_marker.c_str());
    HuxReaderDek::Open(path, mode);
  }
  int ReadCurveValues(HuxDekCurve&, int, int) override { return 0; }
  int ReadIntoCRawCurve(HuxDekCurve& curve) override {
    filledCurves.push_back(curve.GetMnem());
    filledSampleCounts.push_back(curve.GetNumSamples());
    return 1;
  }
  void CheckSizeOfFile(int numCurves) override {
    checkedCurveCounts.push_back(numCurves);
    samplesAtCheck = GetNumSamples();
    streamSetAtCheck = IsWalkingHeader();
    if (throwAtCheck) throw -11;  // as the LAS reader stops a bad data section
  }
  void WriteDataBlock(HuxDekWell&) override {}

  using HuxReaderDek::ParseLine;
  using HuxReaderDek::ReadLine;
  using HuxReaderDek::SeekToData;
  using HuxReaderDek::SetupHeader;

  std::string Header() const { return GetHeaderText() ? GetHeaderText() : "<none>"; }

  std::vector<int> checkedCurveCounts;
  std::vector<std::string> filledCurves;
  std::vector<int> filledSampleCounts;
  int samplesAtCheck = 0;
  bool streamSetAtCheck = false;
  bool throwAtCheck = false;

 private:
  std::string m_marker;
};
