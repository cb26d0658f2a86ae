#include "wellmodel/HuxDekWell.h"

#include <cstring>

namespace {

template <class T>
T* FindByMnem(const std::vector<std::unique_ptr<T>>& items, const char* name) {
  if (!name) return nullptr;
  for (const auto& item : items) {
    if (std::strcmp(item->GetMnem(), name) == 0) return item.get();
  }
  return nullptr;
}

template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& items, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < items.size()
             ? items[static_cast<std::size_t>(i)].get()
             : nullptr;
}

}  // namespace

HuxDekParam* HuxDekWell::GetParam(const char* name) const { return FindByMnem(m_params, name); }
HuxDekParam* HuxDekWell::GetInfo(const char* name) const { return FindByMnem(m_info, name); }
HuxDekCurve* HuxDekWell::GetCurve(const char* name) const { return FindByMnem(m_curves, name); }

HuxDekCurve* HuxDekWell::GetDepthCurve() const {
  for (const auto& curve : m_curves) {
    if (curve->GetIndex() == 1) return curve.get();
  }
  return nullptr;
}

HuxDekParam* HuxDekWell::GetParamAt(int i) const { return ItemAt(m_params, i); }
HuxDekParam* HuxDekWell::GetInfoAt(int i) const { return ItemAt(m_info, i); }
HuxDekCurve* HuxDekWell::GetCurveAt(int i) const { return ItemAt(m_curves, i); }

void HuxDekWell::AddParameter(std::unique_ptr<HuxDekParam> param) {
  if (!param) return;
  if (param->IsNumeric())
    m_params.push_back(std::move(param));
  else
    m_info.push_back(std::move(param));
}

void HuxDekWell::AddCurve(std::unique_ptr<HuxDekCurve> curve) {
  if (curve) m_curves.push_back(std::move(curve));
}
