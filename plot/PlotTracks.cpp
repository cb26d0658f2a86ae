// What is plotted: the tracks and their curves, by default or as named, and the words of the
// command that choose them, their scales and the depth window.
#include "plot/PlotTracks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/CString.h"
#include "plot/CurveFamilies.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// Caps only the default layout in SelectTracks; tracks named by the user are not cut to it.
constexpr int kDefaultTracks = 8;

// The curve a name on the command line means: the one of that mnemonic, else the only one whose
// mnemonic differs from it in case alone. Null, with error set, when there is none or no one.
const HuxDekCurve* FindCurve(const HuxDekWell& well, const std::string& name, std::string& error) {
  // An exact match ends the search, so in a well with both "GR" and "gr" each can still be named;
  // only a spelling such as "Gr" reaches the count below and is refused as ambiguous.
  if (const HuxDekCurve* exact = well.GetCurve(name.c_str())) return exact;
  std::vector<const HuxDekCurve*> alike;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (CString(well.GetCurveAt(i)->GetMnem()).CompareNoCase(name.c_str()) == 0)
      alike.push_back(well.GetCurveAt(i));
  }
  if (alike.size() == 1) return alike.front();
  if (alike.empty()) {
    error = "no curve named '" + name + "'; the curves are:";
    for (int i = 0; i < well.GetNumCurves(); ++i)
      error += std::string(" ") + well.GetCurveAt(i)->GetMnem();
  } else {
    error = "'" + name + "' could be any of the curves";
    for (const HuxDekCurve* curve : alike) error += std::string(" ") + curve->GetMnem();
    error += "; give the mnemonic with its case";
  }
  return nullptr;
}

}  // namespace

// scale is written only on success, but curve is written either way and is empty after a failure.
bool ParseScaleOverride(const std::string& text, std::string& curve, ScaleOverride& scale,
                        std::string& error) {
  // The split is at the first '=', so "GR=0:150" gives "GR" and "0:150". Without an '=' both parts
  // are empty, which fails below.
  const std::size_t equals = text.find('=');
  const std::string scaleText = equals == std::string::npos ? "" : text.substr(equals + 1);
  curve = equals == std::string::npos ? "" : text.substr(0, equals);
  ScaleOverride parsed;
  DepthWindow range;
  if (scaleText == "log") {
    parsed.kind = ScaleOverride::Log;
  } else if (scaleText == "linear") {
    parsed.kind = ScaleOverride::Linear;
  } else if (ParseDepthWindow(scaleText, range) && range.from && range.to &&
             *range.from != *range.to) {
    // A scale needs both ends, though a depth window may leave either open, and equal ends are
    // refused because they span nothing. The order is free: "NPHI=0.45:-0.15" is kept as a
    // reversed scale.
    parsed.from = *range.from;
    parsed.to = *range.to;
  } else {
    curve.clear();
  }
  // An empty curve stands for every failure: a scale that did not parse cleared it above, and a
  // text such as "=log" never had a name.
  if (curve.empty()) {
    error = "--scale wants CURVE=FROM:TO, CURVE=log or CURVE=linear, not '" + text + "'";
    return false;
  }
  scale = parsed;
  return true;
}

bool ParseDepthWindow(const std::string& text, DepthWindow& window) {
  const std::size_t colon = text.find(':');
  // Exactly one colon is required, so "1500" and "1:2:3" fail, while ":" alone passes with both
  // ends open.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
  auto parse = [](const std::string& part, std::optional<double>& out) {
    if (part.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end check refuses "1500m". The
    // finite check refuses "inf", "nan" and numbers too large for a double.
    if (end != part.c_str() + part.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  };
  DepthWindow parsed;
  if (!parse(text.substr(0, colon), parsed.from) || !parse(text.substr(colon + 1), parsed.to)) {
    return false;
  }
  // Assigned only once both sides have parsed, so a failed call leaves the caller's window as it
  // was. The ends are not put in order: "200:100" comes back as given.
  window = parsed;
  return true;
}

std::vector<std::vector<std::string>> ParseTrackGroups(const std::string& text) {
  // The last group is the one being filled, so there must be one from the start.
  std::vector<std::vector<std::string>> groups(1);
  std::string name;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The loop runs one step past the text and reads a ';' there, which closes the last name and
    // group without a separate step after the loop.
    const char c = i < text.size() ? text[i] : ';';
    if (c == ',' || c == ';') {
      if (!name.empty()) groups.back().push_back(name);
      name.clear();
      // A new group opens only when the current one has names. In "GR,SP;;RT" the second ';' finds
      // an empty group and reuses it, so the result is {GR, SP} and {RT}.
      if (c == ';' && !groups.back().empty()) groups.emplace_back();
    } else if (c != ' ') {
      name += c;
    }
  }
  // The closing ';' leaves an empty group behind the last full one. A text with no names ends with
  // no groups at all, which SelectTracks takes as a request for the default layout.
  if (groups.back().empty()) groups.pop_back();
  return groups;
}

std::vector<PlotTrack> SelectTracks(const HuxDekWell& well,
                                    const std::vector<std::vector<std::string>>& groups,
                                    std::string& error) {
  std::vector<PlotTrack> tracks;
  if (groups.empty()) {
    // Correlation, resistivity and porosity tracks, each curve in its family's order; then the
    // others in the file's order.
    // Each curve classified once, its family kept for the sort.
    std::vector<std::pair<Family, const HuxDekCurve*>> grouped[3];
    std::vector<PlotTrack> own;
    const HuxDekCurve* depth = well.GetDepthCurve();
    for (int i = 0; i < well.GetNumCurves(); ++i) {
      const HuxDekCurve* curve = well.GetCurveAt(i);
      if (curve == depth) continue;
      const Family family = ClassifyCurve(curve->GetMnem(), curve->GetUnit()).family;
      const TrackGroup group = StyleOf(family).group;
      if (group == TrackGroup::Own) {
        own.push_back({{curve, std::nullopt}});
      } else {
        // The group's value is the array index, so every group other than Own must number 0 to 2;
        // adding one means enlarging grouped.
        grouped[static_cast<int>(group)].emplace_back(family, curve);
      }
    }
    for (auto& members : grouped) {
      // Family's declaration order sets the order within a track. The sort must be stable to keep
      // curves of the same family in the file's order.
      std::stable_sort(members.begin(), members.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      PlotTrack track;
      for (const auto& member : members) track.push_back({member.second, std::nullopt});
      if (!track.empty()) tracks.push_back(std::move(track));
    }
    for (PlotTrack& track : own) tracks.push_back(std::move(track));
    // The cut falls on the end, where the single-curve tracks are: with three shared tracks and
    // nine others, the first five of the nine remain.
    if (tracks.size() > kDefaultTracks) tracks.resize(kDefaultTracks);
    return tracks;
  }
  for (const std::vector<std::string>& names : groups) {
    PlotTrack track;
    for (const std::string& name : names) {
      const HuxDekCurve* curve = FindCurve(well, name, error);
      // One bad name discards the tracks already built; FindCurve has set error.
      if (!curve) return {};
      track.push_back({curve, std::nullopt});
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

// Overrides are applied in the order given, so the last one for a curve wins. On failure those
// before the bad one stay in tracks.
bool ApplyScaleOverrides(const HuxDekWell& well, const std::vector<std::string>& texts,
                         std::vector<PlotTrack>& tracks, std::string& error) {
  for (const std::string& text : texts) {
    std::string name;
    ScaleOverride scale;
    if (!ParseScaleOverride(text, name, scale, error)) return false;
    const HuxDekCurve* curve = FindCurve(well, name, error);
    if (!curve) return false;
    for (PlotTrack& track : tracks) {
      for (PlotCurve& c : track) {
        // Curves are compared by address, so tracks must have been selected from this same well. A
        // curve drawn in several tracks gets the override in each.
        if (c.curve == curve) c.scale = scale;
      }
    }
  }
  return true;
}

}  // namespace lasload
