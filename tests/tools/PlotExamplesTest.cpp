// The plot of the examples made for it, end to end: resistivities under many spellings on one
// logarithmic track, a slim hole's caliper read against its bit size, a neutron-density pair's
// crossover shaded; the depth scale; the page in a headless browser; and the plot's messages.
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempFile.h"
#include "tests/tools/RunLasload.h"

using lasload_test::Lasload;
using lasload_test::Outcome;
using lasload_test::RunProgram;

namespace {

std::string Example(const char* name) { return std::string(LASLOAD_EXAMPLES) + "/" + name; }

// Every element of an SVG in document order: its name, attributes and text, and the class of
// the group it sits in ("track-header" for a curve's header texts).
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::string group;
  std::string Attr(const char* key) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? "" : it->second;
  }
};

struct Svg {
  std::vector<Element> elements;
  std::vector<std::size_t> open;  // the elements being read
  std::vector<std::string> groups;

  std::vector<const Element*> All(const std::string& name, const std::string& cls) const {
    std::vector<const Element*> found;
    for (const Element& e : elements) {
      if (e.name == name && e.Attr("class") == cls) found.push_back(&e);
    }
    return found;
  }
  // The texts of the track headers, one list a track.
  std::vector<std::vector<std::string>> Headers() const {
    std::vector<std::vector<std::string>> headers;
    for (const Element& e : elements) {
      if (e.name == "g" && e.Attr("class") == "track-header") headers.emplace_back();
      if (e.name == "text" && e.group == "track-header") headers.back().push_back(e.text);
    }
    return headers;
  }
  std::vector<std::string> Tracks() const {
    std::vector<std::string> mnems;
    for (const Element* e : All("g", "track")) mnems.push_back(e->Attr("data-mnem"));
    return mnems;
  }
};

Svg ReadSvgElements(const std::string& text) {
  Svg svg;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &svg);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        Svg& s = *static_cast<Svg*>(data);
        Element e;
        e.name = name;
        for (int i = 0; attributes[i]; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
        e.group = s.groups.empty() ? "" : s.groups.back();
        if (e.name == "g") s.groups.push_back(e.Attr("class"));
        s.open.push_back(s.elements.size());
        s.elements.push_back(std::move(e));
      },
      [](void* data, const XML_Char* name) {
        Svg& s = *static_cast<Svg*>(data);
        if (std::string(name) == "g") s.groups.pop_back();
        s.open.pop_back();
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chars, int len) {
    Svg& s = *static_cast<Svg*>(data);
    if (!s.open.empty())
      s.elements[s.open.back()].text.append(chars, static_cast<std::size_t>(len));
  });
  const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  EXPECT_TRUE(ok) << text.substr(0, 400);
  return svg;
}

Svg PlotOf(std::vector<std::string> args) {
  args.insert(args.begin(), "plot");
  args.insert(args.end(), {"-o", "-"});
  const Outcome r = Lasload(args);
  EXPECT_EQ(r.exit, 0) << r.err;
  return ReadSvgElements(r.out);
}

// A path's points, as (x, y), in order; a subpath's start counted as a point too.
std::vector<std::pair<double, double>> Points(const std::string& d) {
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; (i = d.find_first_of("ML", i)) != std::string::npos; ++i) {
    char* end = nullptr;
    const double x = std::strtod(d.c_str() + i + 1, &end);
    points.emplace_back(x, std::strtod(end + 1, nullptr));
  }
  return points;
}

// Track t's body, from its clip: left, top, width, height.
std::vector<double> TrackBox(const Svg& svg, std::size_t t) {
  const std::string id = "clip-" + std::to_string(t + 1);
  for (std::size_t i = 0; i + 1 < svg.elements.size(); ++i) {
    if (svg.elements[i].name == "clipPath" && svg.elements[i].Attr("id") == id) {
      const Element& r = svg.elements[i + 1];
      return {std::stod(r.Attr("x")), std::stod(r.Attr("y")), std::stod(r.Attr("width")),
              std::stod(r.Attr("height"))};
    }
  }
  ADD_FAILURE() << "no " << id;
  return {0, 0, 1, 1};
}

std::string Las(const std::string& params, const std::string& curves, const std::string& data) {
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M 101 :\nSTEP.M 0.5 :\n"
         "NULL. -999.25 :\n~P\n" +
         params + "~C\nDEPT.M :\n" + curves + "~A\n" + data;
}

}  // namespace

TEST(PlotExamples, ResistivitiesOfEverySpellingShareOneLogarithmicTrack) {
  const Svg svg = PlotOf({Example("resistivity_spellings.las")});
  EXPECT_EQ(svg.Tracks(),
            (std::vector<std::string>{"GR", "RESD AT90 LLD RESM RESS RX0 AT10 MSFL"}));
  const auto headers = svg.Headers();
  ASSERT_EQ(headers.size(), 2u);
  std::vector<std::string> expected;
  for (const char* m : {"RESD", "AT90", "LLD", "RESM", "RESS", "RX0", "AT10", "MSFL"})
    expected.insert(expected.end(), {m, "log", "0.2", "OHMM", "2000"});
  EXPECT_EQ(headers[1], expected);
}

// The caliper's scale about the bit size, a BS parameter's or a BS curve's, in the caliper's
// unit: the usual 6 to 16 in about an 8.5 in bit, lower for a slim hole; without a bit size the
// usual scale.
TEST(PlotExamples, TheCaliperIsScaledAboutTheBitSize) {
  struct Case {
    const char* what;
    std::string params, curves, data;
    const char* tracks;
    std::vector<std::string> header;  // the track's: mnemonic, left end, unit, right end
    const char* line;                 // the bit-size line's value, "" for none
  };
  const std::string inches = "100 5\n100.5 6\n101 7\n";
  const Case cases[] = {
      {"a 6 in parameter",
       "BS.IN 6 :\n",
       "CALI.IN :\n",
       inches,
       "CALI",
       {"CALI", "4", "IN", "14"},
       "6"},
      {"an 8.5 in parameter",
       "BS.IN 8.5 :\n",
       "CALI.IN :\n",
       inches,
       "CALI",
       {"CALI", "6", "IN", "16"},
       "8.5"},
      {"a 152 mm parameter, a caliper in inches",
       "BS.MM 152 :\n",
       "CALI.IN :\n",
       inches,
       "CALI",
       {"CALI", "4", "IN", "14"},
       "5.98425"},
      {"a 200 mm parameter, a caliper in mm",
       "BS.MM 200 :\n",
       "CALI.MM :\n",
       inches,
       "CALI",
       {"CALI", "150", "MM", "400"},
       "200"},
      {"a 12.25 in bit-size curve",
       "",
       "CALI.IN :\nBS.IN :\n",
       "100 11 12.25\n100.5 12 12.25\n101 13 12.25\n",
       "CALI,BS",
       {"CALI", "10", "IN", "20", "BS", "10", "IN", "20"},
       ""},
      {"no bit size", "", "CALI.IN :\n", inches, "CALI", {"CALI", "6", "IN", "16"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile las(Las(c.params, c.curves, c.data));
    const Svg svg = PlotOf({las.Path(), "--tracks", c.tracks});
    EXPECT_EQ(svg.Headers().at(0), c.header);
    const auto lines = svg.All("line", "bit-size");
    ASSERT_EQ(lines.size(), *c.line ? 1u : 0u);
    if (*c.line) {
      EXPECT_EQ(lines[0]->Attr("data-value"), c.line);
    }
  }
}

TEST(PlotExamples, ASlimHolesCaliperIsReadInsideItsTrack) {
  const Svg svg = PlotOf({Example("slim_hole.las")});
  EXPECT_EQ(svg.Tracks(), (std::vector<std::string>{"GR CALI", "RHOB"}));
  const std::vector<double> box = TrackBox(svg, 0);
  const auto paths = svg.All("path", "curve");
  const auto caliper = std::find_if(
      paths.begin(), paths.end(), [](const Element* e) { return e->Attr("data-mnem") == "CALI"; });
  ASSERT_NE(caliper, paths.end());
  // 4.4 to 7 in on 4 to 14: nowhere on the track's edge (4 px inside it), as on 6 to 16 it was.
  for (const auto& [x, y] : Points((*caliper)->Attr("d"))) {
    EXPECT_GT(x, box[0] + 4.5);
    EXPECT_LT(x, box[0] + box[2] / 2);
  }
  ASSERT_EQ(svg.All("line", "bit-size").size(), 1u);
  EXPECT_EQ(svg.All("text", "bit-size-label").at(0)->text, "BS 6 IN");
}

// The crossover is shaded where the density's porosity exceeds the neutron's, and only there:
// the example's gas sand from 1862 to 1868 M. The gamma ray is shaded from its sand line.
TEST(PlotExamples, TheNeutronDensityCrossoverIsShadedOverTheGasSand) {
  const std::string file = Example("neutron_density.las");
  const Svg svg = PlotOf({file});
  EXPECT_EQ(svg.Tracks(), (std::vector<std::string>{"GR", "NPHI DPHI RHOB"}));
  const auto crossover = svg.All("path", "fill crossover");
  ASSERT_EQ(crossover.size(), 1u);
  EXPECT_EQ(crossover[0]->Attr("data-mnem"), "DPHI NPHI");
  const std::string d = crossover[0]->Attr("d");
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 1) << d;
  EXPECT_EQ(std::count(d.begin(), d.end(), 'Z'), 1) << d;
  const std::vector<double> box = TrackBox(svg, 1);
  const auto depth = [&](double y) { return 1850 + (y - box[1]) / box[3] * 40; };
  for (const auto& [x, y] : Points(d)) {
    EXPECT_GE(depth(y), 1861.7) << y;
    EXPECT_LE(depth(y), 1868.3) << y;
    EXPECT_GE(x, box[0]);
    EXPECT_LE(x, box[0] + box[2]);
  }

  const auto sand = svg.All("path", "fill sand");
  ASSERT_EQ(sand.size(), 1u);
  EXPECT_EQ(sand[0]->Attr("data-mnem"), "GR");
  const double sandLine = std::stod(svg.All("line", "sand-line").at(0)->Attr("data-value"));
  EXPECT_GT(sandLine, 20);  // the clean sands' gamma ray, not the scale's end
  EXPECT_LT(sandLine, 40);

  const Svg plain = PlotOf({file, "--no-fill"});
  EXPECT_TRUE(plain.All("path", "fill crossover").empty());
  EXPECT_TRUE(plain.All("path", "fill sand").empty());
  EXPECT_TRUE(plain.All("line", "sand-line").empty());
  EXPECT_EQ(plain.All("path", "curve").size(), 4u);
}

// 1:200 puts 40 m of depth in 20 cm of paper, 96 pixels to the inch; the depth track sits
// between the first track and the second.
TEST(PlotExamples, TheDepthScaleSetsTheHeight) {
  const std::string file = Example("neutron_density.las");
  for (const auto& [ratio, height] : {std::pair{"1:200", 755.9}, std::pair{"1:500", 302.4}}) {
    SCOPED_TRACE(ratio);
    const Svg svg = PlotOf({file, "--scale", ratio});
    EXPECT_NEAR(TrackBox(svg, 0)[3], height, 0.06);
    bool told = false;
    for (const Element& e : svg.elements)
      told = told || e.text.find(std::string(", ") + ratio) != std::string::npos;
    EXPECT_TRUE(told);
  }
  const Svg svg = PlotOf({file});
  const std::vector<double> first = TrackBox(svg, 0), second = TrackBox(svg, 1);
  EXPECT_DOUBLE_EQ(second[0] - (first[0] + first[2]), 74);  // the depth track's width

  for (const char* wrong : {"1:0", "1:", "2:200", "1:x"}) {
    const Outcome r = Lasload({"plot", file, "-o", "-", "--scale", wrong});
    EXPECT_EQ(r.exit, 2) << wrong;
  }
}

// The page in headless Chromium: a link to a depth low in a tall plot shows it (the plot's box
// scrolls to it, the page does not, so that a screenshot of the page's top is not blank).
TEST(PlotExamples, ThePageShowsADepthLowInATallPlot) {
  const std::string chromium = "/usr/bin/chromium";
  if (::access(chromium.c_str(), X_OK) != 0) GTEST_SKIP() << "chromium is not installed";
  TempFile page("", ".html");
  const Outcome written = Lasload(
      {"plot", Example("resistivity_spellings.las"), "-o", page.Path(), "--scale", "1:100"});
  ASSERT_EQ(written.exit, 0) << written.err;
  const std::string html = page.Read();
  EXPECT_LT(html.find("id=\"plot\""), html.find("<details id=\"header\">"));  // plot first

  char pattern[] = "/tmp/lasload_chromium_XXXXXX";
  const std::string profile = mkdtemp(pattern);
  TempFile shot("", ".png");
  auto browse = [&](const std::string& what) {
    std::vector<std::string> argv = {chromium,
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile,
                                     "--window-size=900,700",
                                     what,
                                     "file://" + page.Path() + "#cursor=1275"};
    if (::geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
    return RunProgram(argv, "", 120);
  };
  const Outcome dom = browse("--dump-dom");
  ASSERT_EQ(dom.exit, 0) << dom.err;
  EXPECT_NE(dom.out.find("data-ready=\"yes\""), std::string::npos);
  EXPECT_NE(dom.out.find("id=\"cursor-depth\">1275<"), std::string::npos);
  EXPECT_NE(dom.out.find("id=\"zoom-level\">1:100<"), std::string::npos);

  const Outcome screenshot = browse("--screenshot=" + shot.Path());
  ASSERT_EQ(screenshot.exit, 0) << screenshot.err;
  // A blank page of this size is about 5 kB; the drawn one several times that.
  EXPECT_GT(shot.Read().size(), 20000u);
  std::filesystem::remove_all(profile);
}

TEST(PlotExamples, MessagesGiveTheDepthsAsTheFileDoes) {
  TempFile las(
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 102.1568 :\n"
      "STOP.M 102.3092 :\nSTEP.M 0.1524 :\nNULL. -999.25 :\n~C\nDEPT.M :\n"
      "GR.GAPI :\n~A\n102.1568 1\n102.3092 2\n");
  const Outcome r = Lasload({"plot", las.Path(), "-o", "-", "--depth", "5000:"});
  EXPECT_EQ(r.exit, 2);
  EXPECT_NE(r.err.find("which runs from 102.1568 to 102.3092 M\n"), std::string::npos) << r.err;

  const Outcome help = Lasload({"catalog", "--help"});
  if (help.exit != 0) GTEST_SKIP() << "no catalog in this build";
  const std::size_t answer = help.out.find("--answer");
  ASSERT_NE(answer, std::string::npos);
  const std::string line = help.out.substr(answer, help.out.find('\n', answer) - answer);
  EXPECT_EQ(line.find("ask"), std::string::npos) << line;
}
