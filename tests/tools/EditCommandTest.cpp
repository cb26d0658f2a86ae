// lasload edit run end to end: each operation changes exactly the lines it must and the file
// loads back with the new value and the same data; refusals, --in-place, --dry-run, the map and
// the order of operations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFile.h"
#include "tests/tools/RunLasload.h"

using lasload_test::Lasload;
using lasload_test::Outcome;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Lines (0-based): 8 COMP, 9 WELL, 10 UWI, 13 GR, 16 BHT, 18-20 data.
const std::string kLas =
    "~V\nVERS.   2.0 : CWLS\nWRAP.   NO  : ONE LINE PER STEP\n~W\n"
    "STRT.M     1000 : START\nSTOP.M     1001 : STOP\nSTEP.M      0.5 : STEP\n"
    "NULL.   -999.25 : NULL VALUE\nCOMP.   ACME    : OPERATOR\nWELL.   TEST 1  : WELL\n"
    "UWI .   100000000000W500 : UNIQUE WELL ID\n~C\n"
    "DEPT.M          : DEPTH\nGR  .API        : GAMMA RAY\nILD .OHMM       : RESISTIVITY\n"
    "~P\nBHT .DEGC  35.5 : BOTTOM HOLE TEMPERATURE\n~A\n"
    "1000    10.5    1.25\n1000.5  20.5    -999.25\n1001    -999.25 3.5\n";

const std::string kWrapped =
    "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\nSTRT.M 1000 :\nSTOP.M 1000.5 :\nSTEP.M 0.5 :\n"
    "NULL. -999.25 :\n~C\nDEPT.M :\nGR.API :\nILD.OHMM :\n~A\n1000\n10.5 -999.25\n1000.5\n"
    "-999.25 3.5\n";

std::string Las() { return kLas; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const json& Item(const json& list, const std::string& mnem) {
  for (const json& item : list) {
    if (item["mnem"] == mnem) return item;
  }
  static const json none;
  return none;
}

json LoadJson(const std::string& text) {
  TempFile file(text);
  const Outcome r = Lasload({"json", file.Path()});
  EXPECT_EQ(r.exit, 0) << r.err;
  return r.exit == 0 ? r.Json() : json();
}

std::vector<std::vector<float>> Data(const json& doc) {
  std::vector<std::vector<float>> data;
  for (const json& curve : doc["well"]["curves"]) data.push_back(curve["values"]);
  return data;
}

// A folder of the test's own, removed at its end.
class EditFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lasload-edit.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    const fs::path path = m_dir / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t Entries() const {
    std::size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir)) n += entry.is_regular_file();
    return n;
  }
  fs::path m_dir;
};

}  // namespace

// Each operation: the edited text (on standard output) differs from the file in exactly the
// lines expected, and loads with the new value and, but for the null, the same data.
TEST(Edit, EachOperationChangesItsLinesAndLoadsBack) {
  struct Case {
    std::vector<std::string> ops;
    std::vector<int> changed;  // lines replaced; or, with `added`/`removed`, the line's index
    int added, removed;
    std::function<void(const json&)> check;
  };
  const std::vector<Case> cases = {
      {{"--set", "W.UWI=100123405607W500"},
       {10},
       0,
       0,
       [](const json& w) { EXPECT_EQ(Item(w["info"], "UWI")["value"], "100123405607W500"); }},
      {{"--set", "C.GR.unit=GAPI"},
       {13},
       0,
       0,
       [](const json& w) { EXPECT_EQ(w["curves"][1]["unit"], "GAPI"); }},
      {{"--set", "W.COMP.desc=COMPANY"},
       {8},
       0,
       0,
       [](const json& w) {
         EXPECT_EQ(Item(w["info"], "COMP")["desc"], "COMPANY");
         EXPECT_EQ(Item(w["info"], "COMP")["value"], "ACME");
       }},
      {{"--set", "P.BHT=41.25"},
       {16},
       0,
       0,
       [](const json& w) { EXPECT_EQ(Item(w["params"], "BHT")["value"], 41.25); }},
      {{"--add", "P.MDEN.G/CC=2.71:MATRIX DENSITY"},
       {17},
       1,
       0,
       [](const json& w) {
         EXPECT_EQ(Item(w["params"], "MDEN")["value"], 2.71);
         EXPECT_EQ(Item(w["params"], "MDEN")["desc"], "MATRIX DENSITY");
       }},
      {{"--delete", "P.BHT"},
       {16},
       0,
       1,
       [](const json& w) { EXPECT_TRUE(Item(w["params"], "BHT").is_null()); }},
      {{"--rename", "C.GR=GRC"},
       {13},
       0,
       0,
       [](const json& w) { EXPECT_EQ(w["curves"][1]["mnem"], "GRC"); }},
      {{"--null", "-9999"}, {7}, 0, 0, [](const json& w) { EXPECT_EQ(w["null"], -9999); }},
  };
  const json before = LoadJson(Las());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ops[0] + " " + c.ops[1]);
    TempFile file(Las());
    std::vector<std::string> args = {"edit", file.Path()};
    args.insert(args.end(), c.ops.begin(), c.ops.end());
    const Outcome r = Lasload(args);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(file.Read(), Las());
    std::vector<std::string> in = Lines(Las()), out = Lines(r.out);
    if (c.added) out.erase(out.begin() + c.changed[0]);
    if (c.removed) in.erase(in.begin() + c.changed[0]);
    ASSERT_EQ(in.size(), out.size()) << r.out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const bool expected = !c.added && !c.removed &&
                            std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
      EXPECT_EQ(in[i] != out[i], expected) << "line " << i << ": " << out[i];
    }
    const json after = LoadJson(r.out);
    c.check(after["well"]);
    if (c.ops[0] != "--null") {
      EXPECT_EQ(Data(after), Data(before));
    }
    EXPECT_NE(r.err.find(file.Path() + ": 1 item changed, 1 line changed"), std::string::npos)
        << r.err;
  }
}

// --null with --null-data: the old nulls become the new one in the data, wrapped or not, and the
// file loads back with the same values (old nulls as the new null).
TEST(Edit, NullDataOnWrappedAndUnwrappedFiles) {
  for (const std::string& text : {Las(), kWrapped}) {
    TempFile file(text);
    const Outcome r = Lasload({"edit", file.Path(), "--null", "-9999.0", "--null-data"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out.find("-999.25"), std::string::npos) << r.out;
    const std::vector<std::string> in = Lines(text), out = Lines(r.out);
    ASSERT_EQ(in.size(), out.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (in[i].find("-999.25") == std::string::npos) {
        EXPECT_EQ(in[i], out[i]);
      }
    }
    const json before = LoadJson(text), after = LoadJson(r.out);
    EXPECT_EQ(after["well"]["null"], -9999);
    std::vector<std::vector<float>> expected = Data(before);
    for (auto& curve : expected) std::replace(curve.begin(), curve.end(), -999.25f, -9999.0f);
    EXPECT_EQ(Data(after), expected);
  }
}

// The operations apply in the order given: a set after a rename finds the new name; before it,
// the item is not there yet and the edit is refused.
TEST(Edit, OperationsApplyInTheOrderGiven) {
  TempFile file(Las());
  Outcome r = Lasload({"edit", file.Path(), "--set", "W.WELL=A", "--rename", "C.GR=GRC",
                       "--set=C.GRC.unit=GAPI", "--set", "W.WELL=B"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const json well = LoadJson(r.out)["well"];
  EXPECT_EQ(Item(well["info"], "WELL")["value"], "B");
  EXPECT_EQ(well["curves"][1]["mnem"], "GRC");
  EXPECT_EQ(well["curves"][1]["unit"], "GAPI");
  EXPECT_NE(r.err.find(": 2 items changed, 2 lines changed"), std::string::npos) << r.err;

  r = Lasload({"edit", file.Path(), "--set", "C.GRC.unit=GAPI", "--rename", "C.GR=GRC"});
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--set C.GRC.unit=GAPI: "), std::string::npos) << r.err;
}

// A refused edit (LasText's reason, an item not there, a text that no longer loads as the file
// did) is said with its reason, and nothing is written: the file as it was, no temporary left.
TEST_F(EditFolder, RefusalWritesNothing) {
  const std::vector<std::vector<std::string>> refused = {
      {"--set", "W.NOPE=1"},
      {"--delete", "P.NOPE"},
      {"--rename", "C.NOPE=X"},
      {"--rename", "C.GR=G R"},
      {"--set", "W.UWI=12:34"},
      {"--set", "W.WELL=ok", "--delete", "C.ILD"},  // a curve fewer: the load differs
      // A ~W item the reader takes the range from is checked by loading: a sample fewer.
      {"--profile", "design", "--set", "W.STOP=1000.5"},
  };
  const std::string path = Write("a.las", Las());
  for (const auto& ops : refused) {
    SCOPED_TRACE(ops[0] + " " + ops[1]);
    std::vector<std::string> args = {"edit", path, "--in-place"};
    args.insert(args.end(), ops.begin(), ops.end());
    const Outcome r = Lasload(args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("lasload: edit: " + path + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; nothing written"), std::string::npos) << r.err;
    EXPECT_EQ(Read(path), Las());
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_F(EditFolder, InPlaceKeepsTheModeAndOutWritesAnotherFile) {
  const std::string path = Write("a.las", Las());
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  Outcome r = Lasload({"edit", path, "--in-place", "--set", "W.UWI=100123405607W500"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, path + ": 1 item changed, 1 line changed\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Item(LoadJson(Read(path))["well"]["info"], "UWI")["value"], "100123405607W500");

  const std::string out = (m_dir / "b.las").string();
  r = Lasload({"edit", path, "-o", out, "--set", "W.UWI=1"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(Item(LoadJson(Read(out))["well"]["info"], "UWI")["value"], "1");
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(EditFolder, DryRunPrintsTheDiffAndWritesNothing) {
  const std::string path = Write("a.las", Las());
  const Outcome r = Lasload({"edit", path, "--dry-run", "--set", "W.COMP=OTHER CO"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out.rfind("--- " + path + "\n+++ " + path + "\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n-COMP.   ACME    : OPERATOR\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n+COMP.   OTHER CO"), std::string::npos) << r.out;
  EXPECT_EQ(Read(path), Las());
  EXPECT_EQ(Entries(), 1u);
}

// A map over a few files, one of whose lines is refused: the others are edited, that file is
// left as it was, and the status says so. Paths are the current folder's; quotes as in CSV.
TEST_F(EditFolder, FromCsvEditsEachFileItsOwnWay) {
  const std::string a = Write("wells/a.las", Las()), b = Write("wells/b,c.las", Las()),
                    c = Write("wells/c.las", Las());
  const std::string map =
      Write("map.csv", "path,operation\r\n" + a + ",--set W.UWI=123\r\n" + a +
                           ",--set W.COMP=ACME, INC\r\n\"" + b + "\",\"--rename C.GR=GRX\"\r\n" +
                           c + ",--set W.NOPE=1\r\n");
  const Outcome r = Lasload({"edit", "--from-csv", map, "--in-place", "--jobs", "2"});
  EXPECT_EQ(r.exit, 2) << r.err;
  EXPECT_EQ(r.out,
            a + ": 2 items changed, 2 lines changed\n" + b + ": 1 item changed, 1 line changed\n");
  EXPECT_NE(r.err.find(c + ": --set W.NOPE=1: "), std::string::npos) << r.err;
  const json wa = LoadJson(Read(a))["well"];
  EXPECT_EQ(Item(wa["info"], "UWI")["value"], "123");
  EXPECT_EQ(Item(wa["info"], "COMP")["value"], "ACME, INC");
  EXPECT_EQ(LoadJson(Read(b))["well"]["curves"][1]["mnem"], "GRX");
  EXPECT_EQ(Read(c), Las());
}

// An archive on several threads, in several batches each (a refused file among them, a ~C edit
// that takes the load check): every file comes out edited, the summaries in the map's order,
// and no temporary file stays.
TEST_F(EditFolder, FromCsvOnSeveralThreadsInBatches) {
  const int files = 700;
  std::string map = "path,operation\n", expected;
  std::vector<std::string> paths;
  for (int i = 0; i < files; ++i) {
    paths.push_back(Write("w/" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".las", Las()));
    map += paths.back() + (i == 300 ? ",--set W.NOPE=1\n"
                           : i % 5  ? ",--set W.UWI=" + std::to_string(i) + "\n"
                                    : ",--set C.GR.unit=GAPI\n");
    if (i != 300) expected += paths.back() + ": 1 item changed, 1 line changed\n";
  }
  const Outcome r =
      Lasload({"edit", "--from-csv", Write("map.csv", map), "--in-place", "--jobs", "3"});
  EXPECT_EQ(r.exit, 2) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err,
            "lasload: edit: " + paths[300] + ": --set W.NOPE=1: no such item; nothing written\n");
  EXPECT_EQ(Entries(), static_cast<std::size_t>(files) + 1);
  for (int i = 0; i < files; ++i) {
    const std::vector<std::string> lines = Lines(Read(paths[i]));
    ASSERT_EQ(lines.size(), Lines(Las()).size());
    const bool uwi = i != 300 && i % 5 != 0;
    EXPECT_EQ(lines[10].find(" " + std::to_string(i) + " : UNIQUE WELL ID") != std::string::npos,
              uwi)
        << lines[10];
    EXPECT_EQ(lines[10] == Lines(Las())[10], !uwi) << lines[10];
    EXPECT_EQ(lines[13].find("GR  .GAPI") == 0, i % 5 == 0 && i != 300) << lines[13];
  }
}

TEST_F(EditFolder, UsageErrorsWriteNothing) {
  const std::string a = Write("a.las", Las()), b = Write("b.las", Las());
  const std::string noHeader = Write("m1.csv", a + ",--set W.UWI=1\n");
  const std::string badOp = Write("m2.csv", "path,operation\n" + a + ",--sett W.UWI=1\n");
  const std::vector<std::vector<std::string>> cases = {
      {"edit", a},
      {"edit", a, b, "--set", "W.UWI=1"},
      {"edit", a, "--in-place", "-o", b, "--set", "W.UWI=1"},
      {"edit", a, "--set", "UWI=1"},
      {"edit", a, "--set", "W.UWI.colour=1"},
      {"edit", a, "--rename", "W.UWI=X"},
      {"edit", a, "--null-data", "--set", "W.UWI=1"},
      {"edit", "--from-csv", noHeader, "--in-place"},
      {"edit", "--from-csv", badOp, "--in-place"},
      {"edit", "--from-csv", badOp},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const Outcome r = Lasload(args);
    EXPECT_EQ(r.exit, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Read(a), Las());
    EXPECT_EQ(Read(b), Las());
  }
}

// A LAS 3.0 parameter with a format and an association: one line changes, the file still loads as
// LAS 3.0 with the new value, its format and association kept.
TEST(Edit, Las3ParameterKeepsItsFormatAndAssociation) {
  const std::string las3 =
      "~Version\nVERS. 3.0 : CWLS\nWRAP. NO :\nDLM . COMMA :\n~Well\nSTRT.M 1000 :\n"
      "STOP.M 1001 :\nSTEP.M 0.5 :\nNULL. -999.25 :\n~Log_Parameter\n"
      "BS  .MM  200.0 : BIT SIZE {F} | 1\n~Log_Definition\nDEPT.M : DEPTH {F}\nGR.API : GAMMA {F}\n"
      "~Log_Data | Log_Definition\n1000,10\n1000.5,-999.25\n1001,30\n";
  TempFile file(las3);
  const Outcome r = Lasload({"edit", file.Path(), "--set", "Log_Parameter.BS=215.9"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const std::vector<std::string> in = Lines(las3), out = Lines(r.out);
  ASSERT_EQ(in.size(), out.size());
  for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(in[i] != out[i], i == 10) << out[i];
  const json doc = LoadJson(r.out);
  EXPECT_EQ(doc["format"], "las3");
  EXPECT_EQ(doc["datasets"][0]["parameters"][0],
            json::parse(R"({"mnem":"BS","unit":"MM","value":"215.9","desc":"BIT SIZE",
                            "format":"F","association":"1"})"));
  EXPECT_EQ(Data(doc), Data(LoadJson(las3)));
}

// The load check compares what the values are, not only how many: an edit that leaves the
// counts alone but changes a curve's kind or a sample's value or null is refused, saying which
// curve and sample; one that keeps them (a NULL set to what the data holds for one, the nulls
// replaced with the null, a null of text) is made.
TEST(Edit, ALoadCheckComparesTheValues) {
  const auto withNull = [](const std::string& null, const std::string& data) {
    std::string text = kLas;
    text.replace(text.find("-999.25 : NULL"), 7, null);
    return text.substr(0, text.find("~A\n") + 3) + data;
  };
  const std::string las3 =
      "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM . COMMA :\n~Well\nSTRT.M 1000 :\nSTOP.M 1001 :\n"
      "STEP.M 0.5 :\nNULL. -999.25 :\n~Log_Definition\nDEPT.M : DEPTH {F}\n"
      "ZONE. : ZONE {S}\n~Log_Data | Log_Definition\n1000,\"SAND\"\n1000.5,\"-999.25\"\n"
      "1001,SHALE\n~Core_Definition\nCDEP.M : DEPTH {F}\nPOR.PU : POROSITY {F}\n"
      "~Core_Data | Core_Definition\n1000.2,12\n1000.7,-999.25\n";
  const std::string nullData = withNull("-9999", "1000 10.5 1.25\n1000.5 -9999 2\n1001 5 -9999\n");
  const struct {
    std::string file;
    std::vector<std::string> ops;
    std::string why;  // empty: the edit is made
  } cases[] = {
      // Blank-separated data read at commas: the counts match, every value would change.
      {kLas,
       {"--add", "V.DLM=COMMA"},
       "the edited text loads curve DEPT as text, the file as number"},
      {kLas,
       {"--set", "C.ILD.desc=RESISTIVITY {S}"},
       "the edited text loads curve ILD as text, the file as number"},
      // A new NULL without the data's: its nulls would be numbers.
      {nullData,
       {"--null", "-999.25"},
       "the edited text loads sample 2 of curve GR as -9999, the file as null (1 of its 3 samples "
       "differs)"},
      {nullData, {"--null", "-999.25", "--null-data"}, ""},
      // The data's nulls written -9999 under a NULL of -999.25: naming them the null is the fix.
      {withNull("-999.25", "1000 10.5 -9999\n1000.5 20 2\n1001 5 -9999\n"),
       {"--null", "-9999"},
       ""},
      // LAS 3.0: every data set's values; a quoted null of text stays a null.
      {las3,
       {"--set", "Core_Definition.POR.format=S"},
       "the edited text loads curve POR in ~Core_Data as text, the file as number"},
      {las3, {"--null", "-9999", "--null-data"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ops[0] + " " + c.ops[1]);
    TempFile file(c.file);
    std::vector<std::string> args = {"edit", file.Path()};
    args.insert(args.end(), c.ops.begin(), c.ops.end());
    const Outcome r = Lasload(args);
    if (c.why.empty()) {
      EXPECT_EQ(r.exit, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "lasload: edit: " + file.Path() + ": " + c.why + "; nothing written\n");
    EXPECT_EQ(r.out, "");
  }
}

// One file under two names in one run (a relative spelling, a symbolic link) is edited once,
// with every name's operations: none is lost to a later rename of the same file.
TEST_F(EditFolder, AFileNamedTwiceIsEditedOnce) {
  const std::string a = Write("a.las", Las());
  const std::string dotted = (m_dir / "." / "a.las").string(), link = (m_dir / "l.las").string();
  ASSERT_EQ(::symlink("a.las", link.c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string map;  // the map's lines after its header, or none
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      {{"edit", a, dotted, "--in-place", "--set", "W.UWI=7", "--set", "W.COMP=X"}, "", {dotted}},
      {{"edit", "--in-place", "--jobs", "2"},
       a + ",--set W.UWI=7\n" + dotted + ",--set W.COMP=Y\n" + link + ",--set W.COMP=X\n",
       {dotted, link}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Write("a.las", Las());
    std::vector<std::string> args = c.args;
    if (!c.map.empty()) {
      args.push_back("--from-csv");
      args.push_back(Write("map.csv", "path,operation\n" + c.map));
    }
    const Outcome r = Lasload(args);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, a + ": 2 items changed, 2 lines changed\n");
    for (const std::string& name : c.merged)
      EXPECT_NE(r.err.find(name + " is the same file as " + a), std::string::npos) << r.err;
    const json well = LoadJson(Read(a))["well"];
    EXPECT_EQ(Item(well["info"], "UWI")["value"], "7");
    EXPECT_EQ(Item(well["info"], "COMP")["value"], "X");  // the map's last word on COMP
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// What is not a regular file is refused at once, as the other subcommands refuse it: a pipe is
// not waited on, a device not read until memory runs out.
TEST_F(EditFolder, WhatIsNoRegularFileIsRefusedAtOnce) {
  const std::string fifo = (m_dir / "pipe.las").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string dir = (m_dir / "d.las").string();
  fs::create_directory(dir);
  const struct {
    std::string path, why;
  } cases[] = {{fifo, "not a regular file (a pipe, socket or device)"},
               {"/dev/zero", "not a regular file (a pipe, socket or device)"},
               {dir, "is a directory"}};
  for (const auto& c : cases) {
    for (const char* where : {"--in-place", "--dry-run"}) {
      SCOPED_TRACE(c.path + " " + where);
      const Outcome r = Lasload({"edit", c.path, where, "--set", "W.UWI=1"});
      EXPECT_EQ(r.exit, 3);
      EXPECT_EQ(r.err, "lasload: edit: " + c.path + ": " + c.why + "; nothing written\n");
    }
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// In place, a symbolic link's target is edited and the link kept; a file with several hard links
// is refused, since a rename would leave its other names with the old text.
TEST_F(EditFolder, LinksInPlace) {
  const std::string a = Write("a.las", Las()), link = (m_dir / "l.las").string(),
                    hard = (m_dir / "h.las").string();
  ASSERT_EQ(::symlink("a.las", link.c_str()), 0);
  Outcome r = Lasload({"edit", link, "--in-place", "--set", "W.UWI=7"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.out, link + ": 1 item changed, 1 line changed\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Item(LoadJson(Read(a))["well"]["info"], "UWI")["value"], "7");

  Write("a.las", Las());
  ASSERT_EQ(::link(a.c_str(), hard.c_str()), 0);
  for (const std::string& name : {a, hard, link}) {
    SCOPED_TRACE(name);
    r = Lasload({"edit", name, "--in-place", "--set", "W.UWI=8"});
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(r.err, "lasload: edit: " + name +
                         ": it has 2 hard links, which replacing it would split (the other names "
                         "would keep the old text); nothing written\n");
    EXPECT_EQ(Read(a), Las());
    EXPECT_EQ(fs::hard_link_count(a), 2u);
  }
  EXPECT_EQ(Entries(), 3u);  // the two names and the link; no temporary left
}

// A file edited in place keeps its owner and group: by the superuser for any owner; by another
// user as far as the system lets it, saying what could not be kept.
TEST_F(EditFolder, InPlaceKeepsTheOwnerOrSaysItCouldNot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to give files away";
  const std::string a = Write("a.las", Las());
  ASSERT_EQ(::chown(a.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
  Outcome r = Lasload({"edit", a, "--in-place", "--set", "W.UWI=7"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // nobody, in a folder of its own, edits a file it may read but does not own.
  ASSERT_EQ(::chmod(a.c_str(), 0644), 0);
  ASSERT_EQ(::chown(m_dir.c_str(), 65534, 65534), 0);
  r = lasload_test::RunProgram(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", LASLOAD_EXE, "edit",
       a, "--in-place", "--set", "W.UWI=8"},
      "", 30);
  if (r.exit == 127 || r.err.find("setpriv") != std::string::npos)
    GTEST_SKIP() << "cannot run as nobody: " << r.err;
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "lasload: edit: " + a +
                       ": its owner and group could not be kept (only the superuser can give a "
                       "file to another user, or to a group it is not in): the edited file has "
                       "the editing user's\n");
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(Item(LoadJson(Read(a))["well"]["info"], "UWI")["value"], "8");
}

// A name as long as the system allows is written: the temporary name beside it does not grow
// with it.
TEST_F(EditFolder, TheLongestNameIsWritten) {
  const std::string path = Write(std::string(248, 'n') + ".las", Las()),  // 252 characters
      out = (m_dir / (std::string(248, 'o') + ".las")).string();
  Outcome r = Lasload({"edit", path, "--in-place", "--set", "W.UWI=7"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(Item(LoadJson(Read(path))["well"]["info"], "UWI")["value"], "7");
  r = Lasload({"convert", path, out});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(Entries(), 2u);
}
