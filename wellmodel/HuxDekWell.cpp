/*
 * Stores a well's items and curves in add order and finds them by name or position. Each list has
 * a map from name to position, and AddIndexed updates the two together. Lookups return pointers
 * the well still owns, or null when nothing matches.
 */
#include "wellmodel/HuxDekWell.h"

namespace {

template <class T>
T* FindByMnem(const std::vector<std::unique_ptr<T>>& items,
              const std::unordered_map<std::string, std::size_t>& index, const char* name) {
  // The map lookup builds a std::string from name, which must not be null.
  if (!name) return nullptr;
  const auto found = index.find(name);
  return found == index.end() ? nullptr : items[found->second].get();
}

// Adds the item and, when it is the first of its name, its place in the index.
template <class T>
void AddIndexed(std::vector<std::unique_ptr<T>>& items,
                std::unordered_map<std::string, std::size_t>& index, std::unique_ptr<T> item) {
  // Runs before push_back, while size() is still the new item's position and item is not yet moved
  // from. emplace keeps an existing entry: a second "GR" at position 1 leaves the name at 0,
  // reachable only through ItemAt.
  index.emplace(item->GetMnem(), items.size());
  items.push_back(std::move(item));
}

template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& items, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < items.size()
             ? items[static_cast<std::size_t>(i)].get()
             : nullptr;
}

}  // namespace

HuxDekParam* HuxDekWell::GetParam(const char* name) const {
  return FindByMnem(m_params, m_paramByName, name);
}
HuxDekParam* HuxDekWell::GetInfo(const char* name) const {
  return FindByMnem(m_info, m_infoByName, name);
}
HuxDekCurve* HuxDekWell::GetCurve(const char* name) const {
  return FindByMnem(m_curves, m_curveByName, name);
}

HuxDekCurve* HuxDekWell::GetDepthCurve() const { return m_pDepthCurve; }

HuxDekParam* HuxDekWell::GetParamAt(int i) const { return ItemAt(m_params, i); }
HuxDekParam* HuxDekWell::GetInfoAt(int i) const { return ItemAt(m_info, i); }
HuxDekCurve* HuxDekWell::GetCurveAt(int i) const { return ItemAt(m_curves, i); }

void HuxDekWell::AddParameter(std::unique_ptr<HuxDekParam> param) {
  if (!param) return;
  if (param->IsNumeric())
    AddIndexed(m_params, m_paramByName, std::move(param));
  else
    AddIndexed(m_info, m_infoByName, std::move(param));
}

void HuxDekWell::AddCurve(std::unique_ptr<HuxDekCurve> curve) {
  if (!curve) return;
  // Taken before the move empties curve; the pointer stays valid when the vector grows, since only
  // the unique_ptrs move.
  if (!m_pDepthCurve && curve->GetIndex() == 1) m_pDepthCurve = curve.get();
  AddIndexed(m_curves, m_curveByName, std::move(curve));
}
