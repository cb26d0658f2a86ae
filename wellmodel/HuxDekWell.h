// HuxDekWell: a loaded well: numeric items, text (information) items and curves, each in the
// order added and owned by the well, with the depth range, null value and sample count.
//
// Names compare exactly (case-sensitive); a lookup returns the first item of that mnemonic. A new
// well has sample count 0 and start, stop, step and null -999.25.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/NullValue.h"

class HuxDekWell {
 public:
  HuxDekWell() = default;
  HuxDekWell(const HuxDekWell&) = delete;
  HuxDekWell& operator=(const HuxDekWell&) = delete;
  virtual ~HuxDekWell() = default;

  HuxDekParam* GetParam(const char* name) const;
  HuxDekParam* GetInfo(const char* name) const;
  HuxDekCurve* GetCurve(const char* name) const;
  // The depth curve: the first curve of data column 1, or null when there is none.
  HuxDekCurve* GetDepthCurve() const;

  int GetNumParams() const { return static_cast<int>(m_params.size()); }
  HuxDekParam* GetParamAt(int i) const;
  int GetNumInfo() const { return static_cast<int>(m_info.size()); }
  HuxDekParam* GetInfoAt(int i) const;
  int GetNumCurves() const { return static_cast<int>(m_curves.size()); }
  HuxDekCurve* GetCurveAt(int i) const;

  // Takes ownership: a numeric item joins the numeric items, a text item the text items.
  void AddParameter(HuxDekParam* param) { AddParameter(std::unique_ptr<HuxDekParam>(param)); }
  void AddParameter(std::unique_ptr<HuxDekParam> param);
  // Takes ownership; appended.
  void AddCurve(HuxDekCurve* curve) { AddCurve(std::unique_ptr<HuxDekCurve>(curve)); }
  void AddCurve(std::unique_ptr<HuxDekCurve> curve);

  void SetStart(float v) { m_fStart = v; }
  void SetStop(float v) { m_fStop = v; }
  void SetStep(float v) { m_fStep = v; }
  void SetNull(float v) { m_fNull = v; }
  void SetNumSamples(int n) { m_nNumSamples = n; }
  float GetStart() const { return m_fStart; }
  float GetStop() const { return m_fStop; }
  float GetStep() const { return m_fStep; }
  float GetNull() const { return m_fNull; }
  int GetNumSamples() const { return m_nNumSamples; }

 private:
  std::vector<std::unique_ptr<HuxDekParam>> m_params;
  std::vector<std::unique_ptr<HuxDekParam>> m_info;
  std::vector<std::unique_ptr<HuxDekCurve>> m_curves;
  // Beside the design's lists: the first item or curve of each name and the first depth curve,
  // so that finding one (the loader does so for every ~C line) does not walk all of them. Names
  // and column indexes never change once added.
  std::unordered_map<std::string, std::size_t> m_paramByName;
  std::unordered_map<std::string, std::size_t> m_infoByName;
  std::unordered_map<std::string, std::size_t> m_curveByName;
  HuxDekCurve* m_pDepthCurve = nullptr;
  float m_fStart = kDekNullValue;
  float m_fStop = kDekNullValue;
  float m_fStep = kDekNullValue;
  float m_fNull = kDekNullValue;
  int m_nNumSamples = 0;
};
