// The lasload executable run end to end on fixtures written by the tests: every subcommand, the
// prompt policies, each exit status and the convert round trips. JSON is parsed, SVG read by an
// XML parser.
#include <expat.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFile.h"
#include "tests/tools/RunLasload.h"

using lasload_test::Lasload;
using lasload_test::LasloadDesign;
using lasload_test::Outcome;
using lasload_test::RunProgram;
using nlohmann::json;

namespace {

// Three curves, STRT 1000, STEP 0.5, three samples; the data lines are the test's.
std::string Las(const std::string& data,
                const std::string& range = "STRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0.5 :\n") {
  // The range text goes in as it stands, directly before the NULL line, so it must end in a
  // newline. With empty data the text stops right after "~A\n", so its length is the offset of the
  // first data byte, which the JSON test relies on.
  return "~V\nVERS. 2.0 : CWLS\nWRAP. NO :\n~W\n" + range +
         "NULL. -999.25 : NULL VALUE\nWELL. TEST 1 : WELL\n~C\nDEPT.M : DEPTH\nGR.GAPI : GAMMA "
         "RAY\n"
         "ILD.OHMM : RESISTIVITY\n~P\nBHT.DEGC 35.5 : BOTTOM HOLE TEMPERATURE\n~A\n" +
         data;
}

// The second ILD value is the header's NULL value, so loads of this fixture cover a null among
// real numbers. Every number here has an exact float form (10.5, 1.25, -999.25), so tests can
// compare with == and need no tolerance.
const std::string kGoodData = "1000 10.5 1.25\n1000.5 20.5 -999.25\n1001 30.5 3.5\n";

// The curve argument is the position in the JSON array, from zero, while the "index" field in the
// document counts from one: position 2 is the curve with index 3. A null sample must arrive as the
// number -999.25, since nlohmann throws when a JSON null is read as a float.
std::vector<float> Values(const json& doc, int curve) {
  std::vector<float> values;
  for (const json& v : doc["well"]["curves"][curve]["values"]) values.push_back(v.get<float>());
  return values;
}

}  // namespace

// The three argument lists put the options after, before and on both sides of the subcommand, and
// use both the "--answer yes" and the "--answer=no" spelling. The fixture raises no question, so
// yes and no must give the same document.
TEST(LasloadJson, ReportsTheReaderAndTheWellWhereverTheOptionsStand) {
  TempFile las(Las(kGoodData));
  for (const auto& args :
       {std::vector<std::string>{"json", las.Path(), "--answer", "yes"},
        std::vector<std::string>{"--answer", "yes", "json", las.Path()},
        std::vector<std::string>{"--format", "las", "json", "--answer=no", las.Path()}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Outcome r = Lasload(args);
    // This has to be an ASSERT: after a failed run the output may not be JSON, and the parse below
    // would hide the error text printed here.
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const json doc = r.Json();
    EXPECT_EQ(doc["format"], "las");
    EXPECT_EQ(doc["profile"], "lenient");  // the command's default
    EXPECT_EQ(doc["status"], "loaded");
    EXPECT_TRUE(doc["thrown"].is_null());
    EXPECT_TRUE(doc["error"].is_null());
    EXPECT_EQ(doc["messages"], json::array());
    // The object is compared whole below, so a field added to or dropped from the reader's report
    // fails the test until it is listed here. nlohmann compares integers and floats by value, so
    // 1000 matches 1000.0.
    json reader = json::parse(R"({"start":1000,"stop":1001,"step":0.5,"num_samples":3,
        "samples_read":3,"flipped":false,"wrapped":false,"version1":false,"depth_unit":"M","header_located":true})");
    reader["size"] = Las(kGoodData).size();
    reader["data_start"] = Las("").size();  // the byte after the "~A" line
    EXPECT_EQ(doc["reader"], reader);
    EXPECT_TRUE(doc["shortfall"].is_null());
    const json& well = doc["well"];
    EXPECT_EQ(well["num_samples"], 3);
    EXPECT_EQ(well["null"], -999.25);
    EXPECT_EQ(well["params"][4], json::parse(R"({"mnem":"BHT","unit":"DEGC","value":35.5,
                                                 "desc":"BOTTOM HOLE TEMPERATURE"})"));
    EXPECT_EQ(well["info"][0]["value"], "TEST 1");
    ASSERT_EQ(well["curves"].size(), 3u);
    EXPECT_EQ(well["curves"][2]["mnem"], "ILD");
    EXPECT_EQ(well["curves"][2]["index"], 3);
    EXPECT_EQ(Values(doc, 0), (std::vector<float>{1000, 1000.5f, 1001}));
    EXPECT_EQ(Values(doc, 2), (std::vector<float>{1.25f, -999.25f, 3.5f}));
  }
  // With --no-values the curve entries stay and lose just their "values" arrays, so the key is
  // tested for absence instead of an empty array.
  EXPECT_FALSE(
      Lasload({"json", las.Path(), "--no-values"}).Json()["well"]["curves"][0].contains("values"));
}

TEST(LasloadStatus, EachEndingHasItsStatusAndKeepsWhatWasRead) {
  // The table pairs each status with its exit number: 0 loaded, 3 file-error, 4 no-data-section, 5
  // stopped, 6 incomplete, 8 loaded-with-errors. Scripts that call the command can depend on these
  // numbers, so a change here is a change for them too.
  struct Case {
    const char* name;
    std::string contents;  // empty: a path that does not exist
    std::vector<std::string> options;
    int exit;
    const char* status;
    // A JSON value, so that one field can hold either the number thrown or null: the nullptr in
    // the table becomes JSON null and compares equal to the document's null.
    json thrown;
    const char* firstMessage;  // null: no message
    std::vector<float> kept;   // GR's values after a stop
  };
  // In the declined case the header asks for (1001 - 1000) / 0.5 + 1 = 3 samples; line one gives
  // GR 10.5, line two is short, and "no" stops the load with -10, so 10.5 alone is kept. The two
  // cases without ~W share their contents: the plain one ends with 8 and no message, while
  // --profile lenient counts the samples from the data and ends with 0 and a message.
  const Case cases[] = {
      {"missing file", "", {}, 3, "file-error", nullptr, nullptr, {}},
      {"no data section",
       "~V\nVERS. 2.0 :\n~W\nSTRT.M 1 :\n",
       {},
       4,
       "no-data-section",
       nullptr,
       "Couldn't find a '~A' section.",
       {}},
      {"binary reader on a LAS file",
       Las(kGoodData),
       {"--format", "binary"},
       4,
       "no-data-section",
       nullptr,
       "Couldn't find a '~B' section.",
       {}},
      {"short line declined",
       Las("1000 10.5 1.25\n1000.5 20.5\n1001 30.5 3.5\n"),
       {"--answer", "no"},
       5,
       "stopped",
       -10,
       "Error: there were not enough curve values in the ~A section to match the ~C definitions. "
       "Expected 3 values, found 2 at depth 1000.500000. Continue?",
       {10.5f}},
      {"short line accepted",
       Las("1000 10.5 1.25\n1000.5 20.5\n1001 30.5 3.5\n"),
       {"--answer", "yes"},
       8,
       "loaded-with-errors",
       nullptr,
       "Error: there were not enough",
       {}},
      {"the section goes on past the header's count",
       Las(std::string(kGoodData) + "1001.5 40.5 4.5\n"),
       {},
       8,
       "loaded-with-errors",
       nullptr,
       "There is an extra sample in this LAS file!",
       {}},
      // Lines too short for the reader's box are data left unread all the same.
      {"no ~W",
       "~C\nDEPT.M :\n~A\n1000.5\n1001.5\n",
       {},
       8,
       "loaded-with-errors",
       nullptr,
       nullptr,
       {}},
      {"no ~W, counted from the data",
       "~C\nDEPT.M :\n~A\n1000.5\n1001.5\n",
       {"--profile", "lenient"},
       0,
       "loaded",
       nullptr,
       "STRT, STOP and STEP give no usable sample count",
       {}},
      {"data ran out",
       Las("1000 10.5 1.25\n1000.5 20.5 2\n"),
       {},
       6,
       "incomplete",
       -11,
       "There are not enough samples in this file to match the start, stop, and step values.  "
       "Expected:3 samples, only found 2 samples.",
       {10.5f, 20.5f}},
      // A step of 0 gives no sample count: the reader reads nothing, which is no load.
      {"step of zero",
       Las(kGoodData, "STRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0 :\n"),
       {},
       6,
       "incomplete",
       nullptr,
       "The start, stop, and step values (1000.000000, 1001.000000, 0.000000)",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.contents);
    // Empty contents mark the case of the missing file. The temporary file is still created then,
    // but its path is not the one passed.
    const std::string path = c.contents.empty() ? MissingPath() : file.Path();
    std::vector<std::string> args = {"json", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome r = LasloadDesign(args);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    const json doc = r.Json();
    EXPECT_EQ(doc["status"], c.status);
    EXPECT_EQ(doc["thrown"], c.thrown);
    if (c.firstMessage) {
      ASSERT_FALSE(doc["messages"].empty());
      // rfind with position 0 can match at the start alone, so this is a starts-with test. It lets
      // the table give the first words of a message whose full text holds more detail.
      EXPECT_EQ(doc["messages"][0]["text"].get<std::string>().rfind(c.firstMessage, 0), 0u)
          << doc["messages"][0]["text"];
    } else {
      EXPECT_EQ(doc["messages"], json::array());
    }
    // A file error is reported twice, as an object in the document and as text on standard error,
    // and both must carry the same message. The os_error of 2 is ENOENT.
    if (c.exit == 3) {
      EXPECT_EQ(doc["error"]["cause"], 2);  // the file was not found
      EXPECT_EQ(doc["error"]["os_error"], 2);
      EXPECT_NE(r.err.find(doc["error"]["message"].get<std::string>()), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(doc["error"].is_null());
    }
    // Two cases throw a number, -10 and -11, and both use the full fixture header, which is why
    // three curves and the well's name can be expected here without looking at the case.
    if (c.thrown.is_number()) {
      // The header reached the well before the stop, and so did the samples read.
      EXPECT_EQ(doc["well"]["curves"].size(), 3u);
      EXPECT_EQ(doc["well"]["info"][0]["value"], "TEST 1");
      EXPECT_EQ(Values(doc, 1), c.kept);
      EXPECT_EQ(doc["reader"]["samples_read"], c.kept.size());
      // The well shrinks to the samples read, though the header promised three: one sample after
      // the declined line, two when the data ran out.
      EXPECT_EQ(doc["well"]["num_samples"], c.kept.size());
    }
  }
}

TEST(LasloadPrompts, AskOnTheTerminalOrAnswerByPolicy) {
  TempFile las(Las("1000 10.5 1.25\n1000.5 20.5\n1001 30.5 3.5\n"));
  struct Case {
    std::vector<std::string> options;
    std::string input;
    int exit;
    // 6 is yes and 7 is no, as the message box that the prompt stands for would return them. In
    // the table 6 goes with status 8, a load carried on, and 7 with status 5, a load stopped.
    int answer;
  };
  // The first and third cases reach the same answer by different ways: without options "y" is
  // waiting on standard input and still the answer is no, so a script is not held up and its input
  // is not taken for consent.
  const Case cases[] = {
      {{}, "y\n", 5, 7},  // not a terminal: the default is no, and standard input is not read
      {{"--answer", "ask"}, "y\n", 8, 6},
      {{"--answer", "ask"}, "n\n", 5, 7},
      {{"--answer", "ask"}, "", 5, 7},  // the end of input is no consent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> args = {"json", las.Path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome r = LasloadDesign(args, c.input);
    EXPECT_EQ(r.exit, c.exit);
    const json doc = r.Json();
    // Exactly one question may be asked. After "no" nothing follows, and after "yes" the third
    // line is complete and raises nothing.
    ASSERT_EQ(doc["messages"].size(), 1u);
    EXPECT_EQ(doc["messages"][0]["answer"], c.answer);
    EXPECT_EQ(doc["messages"][0]["style"], 0x14);  // Yes/No with the error icon
    EXPECT_TRUE(doc["messages"][0]["caption"].is_null());
    // json keeps standard error quiet; only a question that must be asked appears there.
    EXPECT_EQ(r.err.find("prompt: Error: there were not enough") != std::string::npos,
              c.options.size() > 0);
  }
}

TEST(LasloadInfo, SummarisesAlignedAndEchoesBoxesByKind) {
  TempFile las(Las("1000 10.5 1.25\n1000.5 20.5\n1001 30.5 3.5\n"));
  const Outcome r = LasloadDesign({"info", las.Path(), "--answer", "yes"});
  ASSERT_EQ(r.exit, 8) << r.err;
  // The whole of standard error is compared, so any extra line fails. The count of nulls comes
  // from three curves by three samples, 9 values, of which the missing ILD on the second line is
  // the one stored as null.
  EXPECT_EQ(r.err,
            "prompt: Error: there were not enough curve values in the ~A section to match the ~C "
            "definitions. Expected 3 values, found 2 at depth 1000.500000. Continue? [yes]\n"
            "lasload: " +
                las.Path() + ": loaded-with-errors: 3 samples, 1 of 9 values null\n");
  // The lines are compared with their padding, so a change of column width shows. ILD's row gives
  // a minimum of 1.25 and not -999.25: nulls are counted in their own column and kept out of the
  // range.
  for (const char* line :
       {"Version    2.0\n", "Wrap       NO\n", "Depth      1000 to 1001 M, step 0.5\n",
        "Null       -999.25\n", "Samples    3\n", "  WELL        TEST 1  WELL\n",
        "  BHT   DEGC  35.5     BOTTOM HOLE TEMPERATURE\n",
        "  #  MNEM  UNIT  DESCRIPTION  MIN   MAX   NULLS\n",
        "  1  DEPT  M     DEPTH        1000  1001  0\n",
        "  3  ILD   OHMM  RESISTIVITY  1.25  3.5   1\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
  }
  EXPECT_EQ(r.out.find('\033'), std::string::npos);  // no colour off a terminal

  // A file that cannot be opened must leave standard output empty, so that a caller who captures
  // it does not take half a summary for a result.
  const Outcome error = LasloadDesign({"info", MissingPath()});
  EXPECT_EQ(error.exit, 3);
  EXPECT_EQ(error.out, "");
  EXPECT_NE(error.err.find("the file was not found"), std::string::npos);
}

TEST(LasloadCsv, WritesDepthFirstInShortestFormToOutputOrFile) {
  // The 0.1 has no exact float form, so it comes out as "0.1" only if the shortest text that gives
  // the same float is written. The "1e" is not a number; once accepted it is stored as the NULL
  // value, and the expected text shows it as -999.25.
  TempFile las(Las("1000 10.5 0.1\n1000.5 20.25 -999.25\n1001 30 1e\n"));
  const std::string expected =
      "DEPT,GR,ILD\n1000,10.5,0.1\n1000.5,20.25,-999.25\n1001,30,-999.25\n";
  const Outcome r = LasloadDesign({"csv", las.Path(), "--answer", "yes"});
  EXPECT_EQ(r.exit, 8);
  EXPECT_EQ(r.out, expected);
  EXPECT_NE(r.err.find("prompt: A non-number '1e' was found"), std::string::npos) << r.err;

  TempFile out("old", ".csv");
  // The target starts with the contents "old", and the full comparison below shows that they are
  // replaced, not appended to. Here -o stands before the input path, so the order of the two must
  // not matter.
  EXPECT_EQ(LasloadDesign({"csv", "-o", out.Path(), las.Path(), "--answer", "yes"}).exit, 8);
  EXPECT_EQ(out.Read(), expected);
  // A stopped load still shows what the well holds.
  const Outcome stopped = LasloadDesign({"csv", las.Path()});
  // Without --answer the question is answered no and the load stops. The first 12 characters are
  // exactly the heading line, "DEPT,GR,ILD" and its newline, so the test says nothing about how
  // many rows follow.
  EXPECT_EQ(stopped.exit, 5);
  EXPECT_EQ(stopped.out.substr(0, 12), "DEPT,GR,ILD\n");
}

TEST(LasloadConvert, RoundTripsThroughBothFormats) {
  // The index falls from 1001 to 1000 with a step of -0.5, so a format that lost the sign of the
  // step or the order of the samples would show. 0.0001 has no exact float form and checks that
  // the text written reads back as the very same float.
  TempFile las(Las("1001 30.5 3.5\n1000.5 20.5 -999.25\n1000 10.125 0.0001\n",
                   "STRT.M 1001 :\nSTOP.M 1000 :\nSTEP.M -0.5 :\n"));
  const json original = Lasload({"json", las.Path()}).Json();
  ASSERT_EQ(original["status"], "loaded");
  for (const char* to : {"binary", "las"}) {
    SCOPED_TRACE(to);
    // The target format is picked by this extension, not by an option. The binary file is named
    // .bin, and the expected format names are the loop's own values.
    TempFile out("", std::string(".") + (to == std::string("las") ? "las" : "bin"));
    const Outcome convert = Lasload({"convert", las.Path(), out.Path()});
    ASSERT_EQ(convert.exit, 0) << convert.err;
    const Outcome back = Lasload({"json", out.Path()});
    ASSERT_EQ(back.exit, 0) << back.err << back.out;
    const json doc = back.Json();
    EXPECT_EQ(doc["format"], to);  // found by its marker
    // The comparison is with the load of the original and not with literals, so whatever order the
    // reader gives a falling index is accepted, as long as both files give the same one.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Values(doc, c), Values(original, c)) << c;
    EXPECT_EQ(doc["well"]["info"], original["well"]["info"]);
    EXPECT_EQ(doc["well"]["params"][4], original["well"]["params"][4]);
  }
  // --to overrides the name's extension.
  TempFile named("", ".las");
  // The name says LAS and the option says binary. That the file then loads as binary also shows
  // that reading goes by the contents and not by the name.
  ASSERT_EQ(Lasload({"convert", las.Path(), named.Path(), "--to", "binary"}).exit, 0);
  EXPECT_EQ(Lasload({"json", named.Path()}).Json()["format"], "binary");
}

TEST(LasloadBinary, AFloatBlockShorterThanItsHeaderIsAnIncompleteLoad) {
  TempFile las(Las(kGoodData));
  TempFile bin("", ".bin");
  ASSERT_EQ(Lasload({"convert", las.Path(), bin.Path()}).exit, 0);
  const std::string whole = bin.Read();
  // Three curves of three 4-byte floats are 36 bytes at the end of the file. Cutting 6 leaves 30:
  // seven whole values and two bytes of the eighth, so the cut tests a block that does not end on
  // a value's boundary.
  bin.Write(whole.substr(0, whole.size() - 6));  // the last value and half of the one before
  const Outcome r = Lasload({"json", bin.Path()});
  EXPECT_EQ(r.exit, 6);
  const json doc = r.Json();
  EXPECT_EQ(doc["status"], "incomplete");
  // Nothing is thrown here, unlike a LAS data section that runs out, which gives -11 with the same
  // "incomplete" status. Code that looks for incomplete loads must therefore go by the status, and
  // the reason is in "shortfall".
  EXPECT_TRUE(doc["thrown"].is_null());
  EXPECT_EQ(doc["shortfall"],
            "the float block holds 30 of the 36 bytes its header describes; the values after them "
            "are null");
  EXPECT_NE(r.err.find(doc["shortfall"].get<std::string>()), std::string::npos);
  EXPECT_EQ(Values(doc, 2), (std::vector<float>{1.25f, -999.25f, -999.25f}));
}

// Every writing subcommand leaves an existing target as it was when the load read no samples.
TEST(LasloadOutputs, ALoadWithoutSamplesWritesNothing) {
  // Two ways to end without a sample: this file has no ~A section at all (status 4), and the next
  // one has a short first data line, declined before any sample is complete (status 5).
  TempFile noData("~V\nVERS. 2.0 :\n~W\nSTRT.M 1 :\n");
  TempFile stops(Las("1000 10.5\n1000.5 20.5 2\n"));
  const struct {
    const char* subcommand;
    const char* suffix;
  } writers[] = {{"csv", ".csv"}, {"convert", ".bin"}, {"plot", ".svg"}};
  for (const auto& w : writers) {
    for (const TempFile* in : {&noData, &stops}) {
      SCOPED_TRACE(std::string(w.subcommand) + " " + in->Path());
      TempFile out("precious", w.suffix);
      std::vector<std::string> args = {w.subcommand, in->Path()};
      // convert takes its target as a second positional argument, while csv and plot take it after
      // -o.
      if (std::string(w.subcommand) == "convert")
        args.push_back(out.Path());
      else
        args.insert(args.end(), {"-o", out.Path()});
      args.insert(args.end(), {"--answer", "no"});
      const Outcome r = LasloadDesign(args);
      EXPECT_EQ(r.exit, in == &noData ? 4 : 5) << r.err;
      // The old contents are the proof that the target was neither truncated nor replaced, which a
      // check of the exit status alone would miss.
      EXPECT_EQ(out.Read(), "precious");
      EXPECT_NE(r.err.find(" not written: the load of "), std::string::npos) << r.err;
    }
  }
}

// An irregular index is written with its mean step, which gives its sample count: every profile
// reads it back, and convert has nothing to warn of.
TEST(LasloadConvert, AnIrregularIndexReadsBackUnderEveryProfile) {
  // The steps are 0.5 and 1.5, and STEP 0 says the index is irregular. The mean step is (1002 -
  // 1000) / 2 = 1, which gives (1002 - 1000) / 1 + 1 = 3 samples, so even a profile that takes its
  // count from the header finds all three.
  TempFile irregular(Las("1000 10.5 1.25\n1000.5 20.5 2\n1002 30.5 3.5\n",
                         "STRT.M 1000 :\nSTOP.M 1002 :\nSTEP.M 0 :\n"));
  for (const char* suffix : {".las", ".bin"}) {
    SCOPED_TRACE(suffix);
    TempFile out("", suffix);
    const Outcome r = Lasload({"convert", irregular.Path(), out.Path(), "--profile", "standard"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The text looked for is that of a warning, and its absence is the point: a file with a usable
    // step needs none.
    EXPECT_EQ(r.err.find("irregular index (STEP 0): it reads back"), std::string::npos) << r.err;
    for (const char* profile : {"design", "standard", "lenient"}) {
      const json doc =
          Lasload({"json", out.Path(), "--profile", profile, "--answer", "yes"}).Json();
      EXPECT_EQ(doc["status"], "loaded") << profile;
      EXPECT_EQ(doc["well"]["num_samples"], 3) << profile;
    }
  }
}

// A load that raised errors is written as read, and the command says what the errors cost.
TEST(LasloadConvert, ALoadWithErrorsIsWrittenAsReadAndSaysSo) {
  // The header counts three samples and the data has four lines. The fourth is reported and not
  // stored, hence "3 of 4 samples read" below, and the file written holds the first three.
  TempFile las(Las(std::string(kGoodData) + "1001.5 40.5 4.5\n"));
  TempFile out("", ".las");
  const Outcome r = LasloadDesign({"convert", las.Path(), out.Path()});
  EXPECT_EQ(r.exit, 8);
  EXPECT_NE(r.err.find("lasload: " + las.Path() + ": loaded-with-errors: 3 of 4 samples read\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(out.Path() + " holds what the load read, errors and all (3 of 4 samples "
                                    "read)"),
            std::string::npos)
      << r.err;
  // The errors belong to the input, so the file written from it must load with status 0 and not
  // hand them on to its next reader.
  const Outcome back = LasloadDesign({"json", out.Path()});
  ASSERT_EQ(back.exit, 0) << back.err;
  EXPECT_EQ(Values(back.Json(), 1), (std::vector<float>{10.5f, 20.5f, 30.5f}));
}

TEST(LasloadConvert, LeavesTheTargetAloneWhenTheLoadOrTheWriteFails) {
  // A stop before the first sample leaves nothing to write.
  TempFile stops(Las("1000 10.5\n1000.5 20.5 2\n"));
  TempFile out("precious", ".bin");
  const Outcome declined = LasloadDesign({"convert", stops.Path(), out.Path(), "--answer", "no"});
  EXPECT_EQ(declined.exit, 5);
  EXPECT_EQ(out.Read(), "precious");
  EXPECT_NE(declined.err.find("not written: the load of " + stops.Path() +
                              " ended with status "
                              "stopped"),
            std::string::npos)
      << declined.err;

  TempFile good(Las(kGoodData));
  // The folder in this path does not exist, so the target cannot be created whatever rights the
  // test runs with, root included.
  const Outcome unwritable = LasloadDesign({"convert", good.Path(), MissingPath() + "/out.bin"});
  EXPECT_EQ(unwritable.exit, 3);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;

  // A text that no LAS data line gives back is a file error that names it.
  TempFile quoted(
      "~V\nVERS. 2.0 :\nWRAP. NO :\nDLM. COMMA :\n~W\nSTRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 1 "
      ":\nNULL. -999.25 :\n~C\nDEPT.M :\nCSG. : {S}\nRT.OHMM :\n~A\n1000,SHOE,12\n1001,9 5/8\" "
      "CSG,12.5\n");
  TempFile las("precious", ".las");
  // The load itself succeeds, since a text curve may hold 9 5/8" CSG between commas; it is the
  // writing that refuses. The message counts samples from one, so the second data line is sample
  // 2, and the old target must survive a refusal that comes from the data.
  const Outcome refused = Lasload({"convert", quoted.Path(), las.Path()});
  EXPECT_EQ(refused.exit, 3);
  EXPECT_EQ(las.Read(), "precious");
  EXPECT_NE(refused.err.find("cannot write " + las.Path() +
                             ": the text '9 5/8\" CSG' of curve CSG, sample 2, holds a double "
                             "quote, which a LAS data line cannot give back\n"),
            std::string::npos)
      << refused.err;
}

namespace {

// What the tests need from a drawing: whether it parses, its outermost element, and the data-mnem
// text of each track in document order. The tracks found before a parse error stay in the list, so
// check wellFormed along with them.
struct Svg {
  bool wellFormed = false;
  std::string root;
  std::vector<std::string> tracks;
};

// Expat calls back into a C function pointer, so the lambda may capture nothing and reaches the
// result through the user data pointer. The result owns copies of the strings, because expat's
// name and attribute pointers are valid only during the callback.
Svg ReadSvg(const std::string& text) {
  Svg svg;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &svg);
  XML_SetStartElementHandler(parser,
                             [](void* data, const XML_Char* name, const XML_Char** attributes) {
                               auto& s = *static_cast<Svg*>(data);
                               if (s.root.empty()) s.root = name;
                               std::string cls, mnem;
                               // Expat passes attributes as name, value, name, value, closed by a
                               // null pointer, hence the step of two and the test on the name
                               // alone. The two attributes may come in either order, so the track
                               // is recorded after the loop.
                               for (int i = 0; attributes[i]; i += 2) {
                                 if (std::string(attributes[i]) == "class") cls = attributes[i + 1];
                                 if (std::string(attributes[i]) == "data-mnem")
                                   mnem = attributes[i + 1];
                               }
                               if (cls == "track") s.tracks.push_back(mnem);
                             });
  // The last argument says that this is the whole text. Without it expat would wait for more, and
  // a drawing cut off before its closing tag would pass as well formed.
  svg.wellFormed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return svg;
}

}  // namespace

TEST(LasloadStatus, EveryOutputHoldsTheSamplesAStoppedLoadRead) {
  struct Load {
    const char* name;
    std::string contents;
    int exit;
  };
  // Two samples of three read either way: a short third line declined, or no third line.
  const Load loads[] = {{"stopped", Las("1000 10.5 1.25\n1000.5 20.5 2\n1001 30.5\n"), 5},
                        {"incomplete", Las("1000 10.5 1.25\n1000.5 20.5 2\n"), 6}};
  const std::vector<float> depths = {1000, 1000.5f}, gr = {10.5f, 20.5f};
  const std::string warning = "holds only the 2 samples read of the 3 the header gives";
  // One row of the table below: the subcommand, the kind of file it writes, and a check that gets
  // both the outcome and the file. Checks for standard output ignore the file, which is then an
  // empty temporary.
  struct Output {
    const char* sub;
    const char* suffix;  // of the file written; empty: standard output
    std::function<void(const Outcome&, const TempFile&)> check;
  };
  // Shared by both convert rows. A status of 0 on reading back means that the header written
  // describes two samples; had the input's range been copied, the new file would itself load as
  // incomplete.
  const auto readsBack = [&](const Outcome& r, const TempFile& written) {
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    const Outcome back = LasloadDesign({"json", written.Path()});
    ASSERT_EQ(back.exit, 0) << back.out;  // a whole well of the samples read
    EXPECT_EQ(Values(back.Json(), 0), depths);
    EXPECT_EQ(Values(back.Json(), 1), gr);
  };
  const Output outputs[] = {
      {"info", "",
       [](const Outcome& r, const TempFile&) {
         EXPECT_NE(r.out.find("\nSamples    2 of 3 read\n"), std::string::npos) << r.out;
         EXPECT_NE(r.out.find("  2  GR    GAPI  GAMMA RAY    10.5  20.5    0\n"), std::string::npos)
             << r.out;
       }},
      {"json", "",
       [&](const Outcome& r, const TempFile&) {
         const json doc = r.Json();
         // The reader's part reports what the header promised (3) and what was read (2), while the
         // well's part describes the samples it holds, so its stop is 1000.5 and not the header's
         // 1001.
         EXPECT_EQ(doc["reader"]["num_samples"], 3);
         EXPECT_EQ(doc["reader"]["samples_read"], 2);
         EXPECT_EQ(doc["well"]["num_samples"], 2);
         EXPECT_EQ(doc["well"]["stop"], 1000.5);
         EXPECT_EQ(Values(doc, 1), gr);
       }},
      {"csv", "",
       [](const Outcome& r, const TempFile&) {
         EXPECT_EQ(r.out, "DEPT,GR,ILD\n1000,10.5,1.25\n1000.5,20.5,2\n");
       }},
      {"plot", ".svg",
       [](const Outcome&, const TempFile& written) {
         const Svg svg = ReadSvg(written.Read());
         EXPECT_TRUE(svg.wellFormed);
         EXPECT_EQ(svg.tracks, (std::vector<std::string>{"GR", "ILD"}));
       }},
      {"convert", ".las", readsBack},
      {"convert", ".bin", readsBack},
  };
  for (const Load& load : loads) {
    SCOPED_TRACE(load.name);
    TempFile file(load.contents);
    for (const Output& output : outputs) {
      SCOPED_TRACE(std::string(output.sub) + output.suffix);
      TempFile out("", output.suffix);
      std::vector<std::string> args = {output.sub, file.Path(), "--answer", "no"};
      // An empty suffix means that the output goes to standard output, so no target is passed.
      if (*output.suffix) {
        if (std::string(output.sub) != "convert") args.push_back("-o");
        args.push_back(out.Path());
      }
      const Outcome r = LasloadDesign(args);
      // The load's own status, 5 or 6, must come through even though the output was written, so
      // that a script can tell a partial result from a whole one.
      EXPECT_EQ(r.exit, load.exit) << r.err;
      output.check(r, out);
    }
  }
  // A stop before the first sample leaves plot and convert nothing to write.
  TempFile none(Las("1000 10.5\n1000.5 20.5 2\n"));
  for (const char* sub : {"plot", "convert"}) {
    SCOPED_TRACE(sub);
    TempFile out("untouched", ".svg");
    std::vector<std::string> args = {sub, none.Path(), "--answer", "no"};
    if (std::string(sub) == "plot") args.push_back("-o");
    args.push_back(out.Path());
    const Outcome r = LasloadDesign(args);
    EXPECT_EQ(r.exit, 5);
    EXPECT_NE(r.err.find(out.Path() + " not written"), std::string::npos) << r.err;
    EXPECT_EQ(out.Read(), "untouched");
  }
}

TEST(LasloadPlot, WritesWellFormedSvgWithOneTrackPerRequestedCurve) {
  TempFile las(Las(kGoodData));
  TempFile out("", ".svg");
  // The curves are asked for in the reverse of the file's order, and the tracks must follow the
  // request. The window covers two of the three samples.
  ASSERT_EQ(Lasload({"plot", las.Path(), "-o", out.Path(), "--curves", "ILD,GR", "--depth",
                     "1000:1000.5"})
                .exit,
            0);
  Svg svg = ReadSvg(out.Read());
  EXPECT_TRUE(svg.wellFormed);
  EXPECT_EQ(svg.root, "svg");
  EXPECT_EQ(svg.tracks, (std::vector<std::string>{"ILD", "GR"}));

  ASSERT_EQ(Lasload({"plot", las.Path(), "-o", out.Path()}).exit, 0);
  svg = ReadSvg(out.Read());
  EXPECT_TRUE(svg.wellFormed);
  EXPECT_EQ(svg.tracks, (std::vector<std::string>{"GR", "ILD"}));  // all but the depth

  // Mistakes that need the loaded well to be noticed, such as an unknown curve, share status 2
  // with those visible in the arguments alone.
  EXPECT_EQ(Lasload({"plot", las.Path(), "-o", out.Path(), "--curves", "NOPE"}).exit, 2);
  EXPECT_EQ(Lasload({"plot", las.Path(), "-o", out.Path(), "--depth", "deep"}).exit, 2);
  EXPECT_EQ(Lasload({"plot", las.Path()}).exit, 2);  // no -o
}

TEST(LasloadUsage, HelpForEverySubcommandAndStatusTwoForMistakes) {
  for (const char* sub : {"info", "json", "csv", "convert", "plot"}) {
    SCOPED_TRACE(sub);
    const Outcome help = Lasload({sub, "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find(std::string("Usage: lasload ") + sub), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--answer"), std::string::npos);
    EXPECT_NE(help.out.find("--profile"), std::string::npos);
  }
  TempFile las(Las(kGoodData));
  // The first element is spelled out as a vector so that the list's type can be deduced from it;
  // the bare braces after it take that type. It also serves as a case: no arguments at all is a
  // usage mistake.
  for (const auto& args : {std::vector<std::string>{},
                           {"info"},
                           {"frobnicate", las.Path()},
                           {"json", las.Path(), "--answer", "maybe"},
                           {"json", las.Path(), "--format", "xml"},
                           {"convert", las.Path()}}) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(Lasload(args).exit, 2);
  }
}

TEST(LasloadProfile, TakesAProfileByNameBeforeOrAfterTheSubcommand) {
  TempFile las(Las(kGoodData));
  struct Case {
    std::vector<std::string> args;
    const char* profile;
  };
  // The third case uses the one-word --profile=standard form before the subcommand, the second the
  // two-word form after the path, so both spellings and both places are covered.
  const Case cases[] = {
      {{"json", las.Path()}, "lenient"},  // the command's default
      {{"json", las.Path(), "--profile", "design"}, "design"},
      {{"--profile=standard", "json", las.Path()}, "standard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    const Outcome r = Lasload(c.args);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.Json()["profile"], c.profile);
    // Right after the format, for a reader of the text.
    EXPECT_NE(r.out.find("\"format\": \"las\",\n  \"profile\": \"" + std::string(c.profile) + "\""),
              std::string::npos)
        << r.out;
  }
  // info names a profile other than the one the reader was designed with, the default too.
  const std::string info = Lasload({"info", las.Path()}).out;
  EXPECT_NE(info.find("\nFormat     las\nProfile    lenient\n"), std::string::npos) << info;
  // Under design the summary has no Profile line. Since the default is lenient, a plain info run
  // does have one, as checked just above.
  EXPECT_EQ(Lasload({"info", las.Path(), "--profile", "design"}).out.find("Profile"),
            std::string::npos);

  TempFile out("", ".svg");
  // The vector is taken by value because the loop adds --profile to it; the elements of a braced
  // list are const.
  for (std::vector<std::string> args : {std::vector<std::string>{"csv", las.Path()},
                                        {"convert", las.Path(), "-"},
                                        {"plot", las.Path(), "-o", out.Path()}}) {
    SCOPED_TRACE(args[0]);
    args.insert(args.end(), {"--profile", "standard"});
    const Outcome r = Lasload(args);
    EXPECT_EQ(r.exit, 0) << r.err;
  }
  const Outcome refused = Lasload({"json", las.Path(), "--profile", "strict"});
  EXPECT_EQ(refused.exit, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--profile"), std::string::npos) << refused.err;
}

TEST(LasloadExamples, EveryBundledExampleLoads) {
  // These files come from the folder named by the build's LASLOAD_EXAMPLES. An example must load
  // without a single message, so one that merely loads after a question was answered fails here.
  for (const char* name : {"unwrapped.las", "wrapped.las", "version12.las"}) {
    SCOPED_TRACE(name);
    const Outcome r = Lasload({"json", std::string(LASLOAD_EXAMPLES) + "/" + name, "--no-values"});
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_EQ(r.Json()["messages"], json::array());
  }
}

TEST(LasloadConvert, AWideWellReadsBackWholeWithoutAWord) {
  // 30 curves of ten-character values, read from a wrapped file: each sample is about 300
  // characters, more than an unwrapped line may hold.
  std::string las = "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\n~C\n";
  // C0 is the index, so the curve at position 29 checked at the end is the last one on the wrapped
  // lines.
  for (int c = 0; c < 30; ++c) las += "C" + std::to_string(c) + ". :\n";
  las += "~A\n";
  for (int s = 1; s <= 2; ++s) {
    las += std::to_string(s) + "\n";
    // The newline follows values 10 and 20, which gives lines of ten, ten and nine values after
    // the index on its own line; the newline added after the loop closes the line of nine.
    for (int c = 1; c < 30; ++c) las += c % 10 ? " 12345.6789" : " 12345.6789\n";
    las += "\n";
  }
  TempFile wide(las);
  TempFile out("", ".las");
  const Outcome r = Lasload({"convert", wide.Path(), out.Path()});
  EXPECT_EQ(r.exit, 0) << r.err;
  // Empty standard error is the claim under test: wrapping a long sample is ordinary work for
  // convert and deserves no warning. The values are compared as floats because 12345.6789 has no
  // exact float form.
  EXPECT_EQ(r.err, "");
  const Outcome back = Lasload({"json", out.Path()});
  ASSERT_EQ(back.exit, 0) << back.out;
  EXPECT_EQ(Values(back.Json(), 29), (std::vector<float>{12345.6789f, 12345.6789f}));
}

namespace {

// The search resumes one character after the last match began, so overlapping matches count: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(LasloadInfo, ShowsWhatTheHeaderGaveNotThePlaceholders) {
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;  // whole lines the output must hold
  };
  // No version, STRT, STOP or STEP, and one data line: the summary must say "not given" for what
  // is absent and still count the one sample.
  const std::string wellOnly = "~W\nNULL. -999.25 :\n~C\nDEPT.M :\n~A\n1000\n";
  const Case cases[] = {
      {"empty file", " ", {"Status     no-data-section", "Header     not read (no data section)"}},
      {"junk", "not a log\n\x01\x02\n", {"Header     not read (no data section)"}},
      {"no range and no version",
       wellOnly,
       {"Version    not given", "Depth      not given", "Samples    1"}},
      {"no STRT line",
       "~V\nVERS. 1.2 :\n~W\nSTOP.FT 1001 :\nSTEP.FT 0.5 :\n~C\nDEPT.M :\n~A\n1000\n",
       {"Version    1.2", "Depth      not given to 1001, step 0.5"}},
      {"no STOP line, nor STEP",
       "~V\nVERS. 2.0 :\n~W\nSTRT.M 1000 :\n~C\nDEPT.M :\n~A\n1000\n",
       {"Version    2.0", "Depth      1000 M to not given, step not given"}},
      {"a range with no sample count",
       Las(kGoodData, "STRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0 :\n"),
       {"Depth      1000 to 1001 M, step 0", "Samples    none (the range gives no sample count)"}},
      // The line is taken, though the reader stores no value of it: every sample was read, some
      // of them null.
      {"a last line of non-numbers accepted",
       Las("1000 10.5 1.25\n1000.5 20.5 2\nabc x y\n"),
       {"Status     loaded-with-errors: 3 samples, 3 of 9 values null", "Samples    3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.contents);
    const Outcome r = LasloadDesign({"info", file.Path(), "--answer", "yes"});
    for (const std::string& line : c.lines) {
      // The newline put in front lets the first line of the output match like the others. With a
      // newline at both ends "Samples    1" cannot match "Samples    10".
      EXPECT_NE(("\n" + r.out).find("\n" + line + "\n"), std::string::npos) << line << "\nin:\n"
                                                                            << r.out;
    }
    EXPECT_EQ(r.out.find("-999.25 to"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Samples    -1"), std::string::npos) << r.out;
  }
}

TEST(LasloadInfo, AlignsColumnsByCharactersWhenValuesHoldMultibyteText) {
  // The literal is split before "cke" because a hex escape takes as many hex digits as follow, and
  // the c would be read as part of \xBC. Köln Brücke and the unit of DT are UTF-8, while Zürich is
  // written with the single Latin-1 byte FC.
  const std::string las =
      "~V\nVERS. 2.0 :\n~W\nSTRT.M 1 :\nSTOP.M 1 :\nSTEP.M 1 :\n"
      "WELL. K\xC3\xB6ln Br\xC3\xBC"
      "cke : WELL\nCOMP. ACME : COMPANY\n"
      "LOC. Z\xFCrich : LOCATION\n~C\nDEPT.M : DEPTH\nDT.\xC2\xB5sec/m : SONIC\n"
      "~A\n1 2\n";
  TempFile file(las);
  const Outcome r = Lasload({"info", file.Path()});
  ASSERT_EQ(r.exit, 0) << r.err;
  // Köln Brücke has 11 characters but 13 bytes. The value column is therefore 11 wide, so ACME is
  // followed by 9 spaces and Zürich by 7; padding by bytes would shift these lines against each
  // other.
  for (const char* line : {
           "  MNEM  UNIT  VALUE        DESCRIPTION\n",
           "  WELL        K\xC3\xB6ln Br\xC3\xBc"
           "cke  WELL\n",
           "  COMP        ACME         COMPANY\n",
           "  LOC         Z\xC3\xBCrich       LOCATION\n",  // Latin-1 in the file, UTF-8 here
           "  #  MNEM  UNIT    DESCRIPTION  MIN  MAX  NULLS\n",
           "  2  DT    \xC2\xB5sec/m  SONIC        2    2    0\n",
       }) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
  }
}

TEST(LasloadUsage, NamesTheUnknownSubcommandOrOption) {
  TempFile las(Las(kGoodData));
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // --to is an option of convert, so for json it is reported together with the subcommand, while
  // --bogus, given before the subcommand, is reported alone. INFO shows that subcommand names are
  // case-sensitive, with a hint instead of a silent match.
  const Case cases[] = {
      {{"frob", las.Path()},
       "lasload: unknown subcommand 'frob'; the subcommands are: info json csv convert plot"},
      {{"INFO", las.Path()}, "unknown subcommand 'INFO' (did you mean 'info'?)"},
      {{"json", "--to", "las", las.Path()}, "lasload: unknown option '--to' for json\n"},
      {{"--bogus", "info", las.Path()}, "lasload: unknown option '--bogus'\n"},
      {{"csv", las.Path(), "more"}, "lasload: unexpected argument 'more' for csv\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Outcome r = Lasload(c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

TEST(LasloadOutput, DashIsStandardOutputForEveryWriter) {
  TempFile las(Las(kGoodData));
  struct stat info;
  // The last check of the test looks for a file named "-" made by the command, which proves
  // something only if there was none at the start.
  ASSERT_NE(::stat("-", &info), 0) << "a file named - is in the way";

  const Outcome plot = Lasload({"plot", las.Path(), "-o", "-"});
  EXPECT_EQ(plot.exit, 0) << plot.err;
  EXPECT_TRUE(ReadSvg(plot.out).wellFormed);
  EXPECT_EQ(ReadSvg(plot.out).tracks, (std::vector<std::string>{"GR", "ILD"}));

  const Outcome csv = Lasload({"csv", las.Path(), "-o", "-"});
  EXPECT_EQ(csv.out.substr(0, 12), "DEPT,GR,ILD\n");

  // convert writes the file itself: it comes out whole, text unless binary is asked for, and
  // the summary goes to standard error.
  for (const char* to : {"", "binary"}) {
    SCOPED_TRACE(to);
    std::vector<std::string> args = {"convert", las.Path(), "-"};
    // The empty string in the loop stands for no --to option at all, the case in which convert has
    // no extension to go by and writes LAS text.
    if (*to) args.insert(args.end(), {"--to", to});
    const Outcome convert = Lasload(args);
    ASSERT_EQ(convert.exit, 0) << convert.err;
    EXPECT_NE(convert.err.find(" -> - ("), std::string::npos) << convert.err;
    // Standard output goes back into a file byte for byte, so a summary line mixed into it would
    // break the load that follows, for the binary form above all.
    TempFile back(convert.out, *to ? ".bin" : ".las");
    const json doc = Lasload({"json", back.Path()}).Json();
    EXPECT_EQ(doc["format"], *to ? "binary" : "las");
    EXPECT_EQ(doc["status"], "loaded");
    EXPECT_EQ(Values(doc, 1), (std::vector<float>{10.5f, 20.5f, 30.5f}));
  }
  EXPECT_NE(::stat("-", &info), 0);
}

TEST(LasloadPlot, RefusesAnotherKindOfFileAndFindsCurvesWhateverTheirCase) {
  TempFile las(Las(kGoodData));
  // The temporary file is created only to obtain a free name and is removed at once, so that its
  // existence after the run would mean that the command wrote it.
  TempFile png("", ".png");
  ::unlink(png.c_str());
  const Outcome refused = Lasload({"plot", las.Path(), "-o", png.Path()});
  EXPECT_EQ(refused.exit, 2);
  EXPECT_NE(refused.err.find("SVG or as an HTML page"), std::string::npos) << refused.err;
  struct stat info;
  EXPECT_NE(::stat(png.c_str(), &info), 0);  // nothing written under a misleading name

  for (const char* suffix : {".svg", ".SVG", ""}) {
    SCOPED_TRACE(suffix);
    TempFile out("", suffix);
    // The names are given in lower case, and the tracks must carry the well's own spelling. The
    // loop also shows that the extension's case does not matter and that a name without one is
    // drawn as SVG.
    const Outcome r = Lasload({"plot", las.Path(), "-o", out.Path(), "--curves", "ild,gr"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ReadSvg(out.Read()).tracks, (std::vector<std::string>{"ILD", "GR"}));
  }
}

TEST(LasloadFiles, SaysOnceWhatIsWrongWithAPathThatIsNoFile) {
  char pattern[] = "/tmp/lasload_cmd_XXXXXX";
  // mkdtemp writes the folder's real name over the XXXXXX, so the pattern has to be a writable
  // array and not a pointer to a literal.
  const std::string dir = mkdtemp(pattern);
  const std::string fifo = dir + "/pipe.las";
  // Opening a FIFO for reading blocks until some process opens it for writing, and none does here.
  // The command has to look at the kind of file before it opens it, or the test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string said;
  };
  const Case cases[] = {
      {dir, "lasload: " + dir + ": the path is a directory, not a file\n"},
      {fifo, "lasload: " + fifo + ": not a regular file"},  // no reader waits on the pipe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (const char* sub : {"info", "csv", "json"}) {
      SCOPED_TRACE(sub);
      const Outcome r = Lasload({sub, c.path});
      EXPECT_EQ(r.exit, 3);
      // The message must come first, and the newline count of one makes it the whole of standard
      // error, so no subcommand may add a second line about the same path.
      EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
      EXPECT_EQ(Occurrences(r.err, "\n"), 1u) << r.err;
    }
  }
  ::unlink(fifo.c_str());
  ::rmdir(dir.c_str());
}

TEST(LasloadFiles, AWriteErrorNamesThePathOnce) {
  TempFile las(Las(kGoodData));
  // The common part of the three targets, without an extension, so one search string counts the
  // path whichever subcommand wrote the message.
  const std::string target = MissingPath() + "/out";
  for (const auto& args : {std::vector<std::string>{"convert", las.Path(), target + ".bin"},
                           {"csv", las.Path(), "-o", target + ".csv"},
                           {"plot", las.Path(), "-o", target + ".svg"}}) {
    SCOPED_TRACE(args[0]);
    const Outcome r = Lasload(args);
    EXPECT_EQ(r.exit, 3);
    EXPECT_EQ(Occurrences(r.err, target), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot write " + target), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": the file was not found"), std::string::npos) << r.err;
  }
}

namespace {

// A file that conforms: the fixture's header with every required item.
std::string Conforming() {
  // Adding or removing a line before the data moves the line numbers that the check test expects.
  // The endings are CR LF and all the required items have a value, so this text gives no finding,
  // not even a warning.
  return "~V\r\nVERS. 2.0 :\r\nWRAP. NO :\r\n~W\r\nSTRT.M 1000 :\r\nSTOP.M 1001 :\r\n"
         "STEP.M 0.5 :\r\nNULL. -999.25 :\r\nCOMP. C :\r\nWELL. W :\r\nFLD. F :\r\nLOC. L :\r\n"
         "PROV. P :\r\nSRVC. S :\r\nDATE. D :\r\nUWI. U :\r\n~C\r\nDEPT.M :\r\nGR.GAPI :\r\n"
         "~A\r\n1000 10\r\n1000.5 20\r\n1001 30\r\n";
}

// Splits JSON documents that follow one another in one text, as check --json prints one per file.
// Skipping white space before the peek keeps the last newline from being taken for the start of
// another document, on which the parser would throw.
std::vector<json> Documents(const std::string& text) {
  std::istringstream in(text);
  std::vector<json> docs;
  while (in >> std::ws && in.peek() != EOF) {
    json doc;
    in >> doc;
    docs.push_back(doc);
  }
  return docs;
}

}  // namespace

TEST(LasloadCheck, FindingsAsAnEditorReadsThemAndAsJson) {
  TempFile good(Conforming());
  std::string broken = Conforming();
  broken.replace(broken.find("1000.5 20"), 9, "1000.5 2E1");
  TempFile bad(broken);

  const Outcome text = Lasload({"check", good.Path(), bad.Path()});
  EXPECT_EQ(text.exit, 7) << text.err;
  EXPECT_NE(text.out.find(bad.Path() + ":22: error: number: '2E1' has an exponent"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find(good.Path() + ": conforms to LAS 2.0: 0 errors, 0 warnings\n"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(Lasload({"check", good.Path()}).exit, 0);

  const Outcome asJson = Lasload({"check", "--json", good.Path(), bad.Path()});
  // One file with an error is enough for status 7, though the other conforms; the documents come
  // in the order of the arguments.
  EXPECT_EQ(asJson.exit, 7);
  const std::vector<json> docs = Documents(asJson.out);
  ASSERT_EQ(docs.size(), 2u) << asJson.out;
  EXPECT_EQ(docs[0]["file"], good.Path());
  EXPECT_TRUE(docs[0]["conforms"].get<bool>());
  EXPECT_EQ(docs[0]["version"], "2.0");
  EXPECT_TRUE(docs[0]["findings"].empty());
  EXPECT_FALSE(docs[1]["conforms"].get<bool>());
  ASSERT_EQ(docs[1]["findings"].size(), 1u);
  EXPECT_EQ(docs[1]["findings"][0]["line"], 22);
  EXPECT_EQ(docs[1]["findings"][0]["severity"], "error");
  EXPECT_EQ(docs[1]["findings"][0]["rule"], "number");

  // A file that cannot be read is said, the others still checked.
  const Outcome missing = Lasload({"check", MissingPath(), good.Path()});
  // Status 3 for the unreadable file stands although the file after it conforms, so a caller
  // learns that not everything was checked.
  EXPECT_EQ(missing.exit, 3);
  EXPECT_NE(missing.out.find("conforms"), std::string::npos);
  EXPECT_EQ(Lasload({"check", good.Path(), "--version-rules", "3.0"}).exit, 2);
}

TEST(LasloadCheck, ConvertConformWritesWhatCheckPasses) {
  // No COMP and the rest, STOP past the data, an exponent and a short line (lenient takes both),
  // the index named MD.
  std::string las =
      Las("1000 1.5E1 1\n1000.5 20\n1001 30 3\n", "STRT.M 1000 :\nSTOP.M 1009 :\nSTEP.M 0.5 :\n");
  // Replaces the four characters of DEPT and leaves the unit, giving "MD.M : DEPTH". The search
  // includes ".M" so that it finds the curve line.
  las.replace(las.find("DEPT.M"), 4, "MD");
  TempFile in(las);
  TempFile out("", ".las");
  EXPECT_EQ(Lasload({"check", in.Path()}).exit, 7);
  const Outcome convert =
      Lasload({"convert", in.Path(), out.Path(), "--conform", "--profile", "lenient"});
  EXPECT_EQ(convert.exit, 0) << convert.err;
  // The items the well lacks are written empty, and said.
  EXPECT_NE(convert.err.find("warning: required-value: COMP has no value"), std::string::npos)
      << convert.err;
  const Outcome check = Lasload({"check", "--json", out.Path()});
  EXPECT_EQ(check.exit, 0) << check.out;
  const std::vector<json> docs = Documents(check.out);
  ASSERT_EQ(docs.size(), 1u) << check.out;
  // What remains after --conform is the empty required items, which are warnings and so leave the
  // status at 0. Values that the well does not have are not made up.
  for (const json& f : docs[0]["findings"]) EXPECT_EQ(f["rule"], "required-value");
  const std::string written = out.Read();
  // STOP was 1009 in the input and becomes 1001, the last index in the data.
  EXPECT_NE(written.find("STOP.M 1001 :"), std::string::npos) << written;
  // The lines with findings are repaired in place; the others keep their bytes.
  EXPECT_NE(written.find("\nDEPT.M : DEPTH\n"), std::string::npos) << written;
  // 1.5E1 becomes 15 and the short line gets -999.25 for its missing ILD, while the third line had
  // no finding and comes out as it went in.
  EXPECT_NE(written.find("\n1000 15 1\n1000.5 20 -999.25\n1001 30 3\n"), std::string::npos)
      << written;

  // An irregular index gets STEP 0; plain convert is untouched by the option.
  TempFile irregular(
      Las("1000 1 1\n1000.5 2 2\n1002 3 3\n", "STRT.M 1000 :\nSTOP.M 1002 :\nSTEP.M 0 :\n"));
  EXPECT_EQ(
      Lasload({"convert", irregular.Path(), out.Path(), "--conform", "--profile", "standard"}).exit,
      0);
  EXPECT_NE(out.Read().find("STEP.M 0 :"), std::string::npos) << out.Read();
  EXPECT_EQ(Lasload({"check", out.Path()}).exit, 0);
  EXPECT_EQ(Lasload({"convert", in.Path(), out.Path(), "--conform", "--to", "binary"}).exit, 2);
}

TEST(LasloadPlot, ADepthWindowBesideTheDataIsRefused) {
  TempFile las(Las(kGoodData));
  TempFile out("untouched", ".svg");
  // One window past the data, one open at the start and ending before it, and one closed and
  // before it. The refusal must come before the target is touched; a window that overlaps the
  // data, as in the last line of the test, is accepted though it runs on past the end.
  for (const char* window : {"2000:3000", ":900", "900:999"}) {
    SCOPED_TRACE(window);
    const Outcome r = Lasload({"plot", las.Path(), "-o", out.Path(), "--depth", window});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("outside the data, which runs from 1000 to 1001 M"), std::string::npos)
        << r.err;
    EXPECT_EQ(out.Read(), "untouched");
  }
  EXPECT_EQ(Lasload({"plot", las.Path(), "-o", out.Path(), "--depth", "1000.5:5000"}).exit, 0);
}

TEST(LasloadPlot, GroupsCurvesIntoTracksAndTakesScales) {
  TempFile las(Las(kGoodData));
  TempFile out("", ".svg");
  // A semicolon separates tracks and a comma the curves within one, so "ILD,GR;GR" gives two
  // tracks and GR appears in both.
  const Outcome r = Lasload({"plot", las.Path(), "-o", out.Path(), "--tracks", "ILD,GR;GR",
                             "--scale", "GR=0:200,ILD=linear"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const std::string svg = out.Read();
  EXPECT_EQ(ReadSvg(svg).tracks, (std::vector<std::string>{"ILD GR", "GR"}));
  // The 200 can be found as a label only if the scale given for GR was used, since its values end
  // at 30.5. The missing "log" label shows that ILD took the linear scale.
  EXPECT_NE(svg.find(">200</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">log</text>"), std::string::npos);
  // In order: a scale that is neither a range nor a known word, a scale for a curve the well
  // lacks, --tracks together with --curves, and a track naming an unknown curve after a valid one.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--scale", "GR=wide"},
                                              {"--scale", "NOPE=0:1"},
                                              {"--tracks", "GR", "--curves", "ILD"},
                                              {"--tracks", "GR;NOPE"}}) {
    std::vector<std::string> args = {"plot", las.Path(), "-o", out.Path()};
    args.insert(args.end(), bad.begin(), bad.end());
    SCOPED_TRACE(bad[1]);
    EXPECT_EQ(Lasload(args).exit, 2);
  }
}

namespace {

// The path of an executable on PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // Walks the colon-separated folders. For "/usr/bin:/bin", of length 13, the first entry is 0 to
  // 8 and the next 9 to 13, after which start is 14 and the loop ends. Empty entries are skipped,
  // and an unset PATH acts as one empty entry, so the result is empty.
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

}  // namespace

// The page in a real browser: it loads without a script error, draws, and a link to a depth
// shows every curve's value there.
TEST(LasloadPlot, ThePageShowsTheValuesAtTheCursorInABrowser) {
  const std::string chromium = OnPath("chromium");
  // A machine without the browser reports the test as skipped, not as passed or failed.
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
  TempFile las(Las("1000 10.5 1.25\n1000.5 87.25 -999.25\n1001 30.5 3.5\n"));
  TempFile page("", ".html");
  const Outcome written = Lasload({"plot", las.Path(), "-o", page.Path()});
  ASSERT_EQ(written.exit, 0) << written.err;
  const std::string html = page.Read();
  EXPECT_EQ(html.find("src="), std::string::npos);  // nothing fetched: the page is whole
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_NE(html.find("TEST 1"), std::string::npos);  // the header summary

  char pattern[] = "/tmp/lasload_chromium_XXXXXX";
  // A browser profile of the test's own, so that a run neither reads nor changes the user's
  // settings and does not meet a browser already running on them.
  const std::string profile = mkdtemp(pattern);
  TempFile shot("", ".png");
  auto browse = [&](const std::vector<std::string>& what) {
    std::vector<std::string> argv = {chromium,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--enable-logging=stderr",
                                     "--v=0",
                                     "--user-data-dir=" + profile,
                                     "--window-size=900,900"};
    if (::geteuid() == 0) argv.push_back("--no-sandbox");  // Chromium's sandbox refuses root
    argv.insert(argv.end(), what.begin(), what.end());
    return RunProgram(argv, "", 120);
  };
  // The fragment sets the cursor to the middle sample, where GR has its highest value and ILD is
  // null, so both a number and a null must be shown.
  const std::string url = "file://" + page.Path() + "#cursor=1000.5";
  // --dump-dom prints the document after its script has run, so the values found below were put in
  // place by the page's script at the cursor given in the link.
  const Outcome dom = browse({"--dump-dom", url});
  ASSERT_EQ(dom.exit, 0) << dom.err;
  EXPECT_EQ(dom.err.find("Uncaught"), std::string::npos) << dom.err;
  EXPECT_NE(dom.out.find("data-ready=\"yes\""), std::string::npos);  // the script ran to its end
  EXPECT_NE(dom.out.find("id=\"cursor-depth\">1000.5<"), std::string::npos);
  EXPECT_NE(dom.out.find("data-mnem=\"GR\">87.25<"), std::string::npos);
  EXPECT_NE(dom.out.find("data-mnem=\"ILD\">null<"), std::string::npos);

  const Outcome screenshot = browse({"--screenshot=" + shot.Path(), url});
  ASSERT_EQ(screenshot.exit, 0) << screenshot.err;
  EXPECT_EQ(screenshot.err.find("Uncaught"), std::string::npos) << screenshot.err;
  const std::string png = shot.Read();
  // The first 8 bytes are the PNG signature, which tells an image from an empty file or an error
  // text.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 10000u);  // a drawn page, not a blank one
  std::filesystem::remove_all(profile);
}

namespace {

// The data lines of a DEPT and GR well, one index a line: an empty index is the NULL value.
std::string Rows(const std::vector<std::string>& indexes) {
  // GR holds the row number, so a sample lost, doubled or moved shows in the second curve even
  // where the index is null. {"1000", ""} gives "1000 0" and "-999.25 1".
  std::string data;
  for (std::size_t i = 0; i < indexes.size(); ++i)
    data += (indexes[i].empty() ? "-999.25" : indexes[i]) + " " + std::to_string(i) + "\n";
  return data;
}

std::string TwoCurves(const std::string& range, const std::string& data) {
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\n" + range +
         "NULL. -999.25 :\n~C\nDEPT.M :\nGR.GAPI :\n~A\n" + data;
}

}  // namespace

// convert --conform loaded back under the profile that loaded the input gives every sample, in
// the order the well has them: a regular step however its float texts round, one sample, null
// indexes, an index running down in the well, and one that ends below where it began.
TEST(LasloadCheck, ConvertConformReadsBackEverySampleInOrder) {
  std::vector<std::string> regular;
  char text[32];
  // The last index is 102.1568 + 0.1524 * 9999 = 1626.0044, the STOP of the first case. Over 10000
  // samples the rounding to four decimals and to floats has room to add up, which a short well
  // would not show.
  for (int k = 0; k < 10000; ++k) {
    std::snprintf(text, sizeof text, "%.4f", 102.1568 + 0.1524 * k);
    regular.push_back(text);
  }
  struct Case {
    const char* what;
    std::string range;
    std::vector<std::string> indexes;
    const char* profile;
    const char* step;  // the STEP item written (the file's line, when repaired in place)
  };
  // In the last case the index goes up and then ends at 990, so the step written is the mean one,
  // (990 - 1000) / 3 = -3.3333333. In the falling case STEP is negative while the rows rise, and
  // the step must stay as the header gave it.
  const std::vector<Case> cases = {
      {"a regular step in four decimals",
       "STRT.M 102.1568 :\nSTOP.M 1626.0044 :\nSTEP.M 0.1524 :\n", regular, "design",
       "STEP.M 0.1524 :"},
      {"a step of 0.1 with depths printed a little off it",
       "STRT.M 248.8 :\nSTOP.M 249.2 :\nSTEP.M 0.1 :\n",
       {"248.8", "248.9001", "249.0005", "249.1", "249.2"},
       "design",
       "STEP.M 0.1 :"},
      {"an irregular index",
       "STRT.M 1000 :\nSTOP.M 1001.25 :\nSTEP.M 0 :\n",
       {"1000", "1000.5", "1000.75", "1001.25"},
       "standard",
       "STEP.M 0 :"},
      {"one sample",
       "STRT.M 1670.5 :\nSTOP.M 1670.5 :\nSTEP.M 0.5 :\n",
       {"1670.5"},
       "design",
       "STEP.M 0.5 :"},
      {"null indexes first and inside",
       "STRT.M 1000 :\nSTOP.M 1002 :\nSTEP.M 0.5 :\n",
       {"", "1000.5", "", "1001.5", "1002"},
       "design",
       "STEP.M 0.5 :"},
      {"running down in the well",
       "STRT.M 1002 :\nSTOP.M 1000 :\nSTEP.M -0.5 :\n",
       {"1000", "1000.5", "1001", "1001.5", "1002"},
       "design",
       "STEP.M -0.5 :"},
      {"ending below its start",
       "STRT.M 1000 :\nSTOP.M 1003 :\nSTEP.M 1 :\n",
       {"1000", "1001", "1003", "990"},
       "lenient",
       "STEP.M -3.3333333 :"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile in(TwoCurves(c.range, Rows(c.indexes)));
    TempFile out("", ".las");
    const Outcome convert = Lasload(
        {"convert", in.Path(), out.Path(), "--conform", "--profile", c.profile, "--answer", "yes"});
    ASSERT_EQ(convert.exit, 0) << convert.err;
    EXPECT_NE(out.Read().find(c.step), std::string::npos) << out.Read().substr(0, 400);
    // The input and the output are loaded with the same profile and answer and compared with each
    // other. The order of the rows in the file is not the measure, since the well may hold them in
    // another.
    const json before =
        Lasload({"json", in.Path(), "--profile", c.profile, "--answer", "yes"}).Json();
    const json after =
        Lasload({"json", out.Path(), "--profile", c.profile, "--answer", "yes"}).Json();
    EXPECT_EQ(after["well"]["num_samples"], before["well"]["num_samples"]);
    EXPECT_EQ(Values(after, 0), Values(before, 0));
    EXPECT_EQ(Values(after, 1), Values(before, 1));
  }
}

TEST(LasloadOptions, ThreadsBelowOneAreRefusedPlainly) {
  TempFile las(Las(kGoodData));
  // "-2" begins like an option, and it must still be taken as the value of --threads for the
  // message to name it.
  for (const char* threads : {"0", "-2"}) {
    const Outcome r = Lasload({"json", las.Path(), "--threads", threads});
    EXPECT_EQ(r.exit, 2) << threads;
    EXPECT_NE(r.err.find("--threads: must be at least 1, not " + std::string(threads)),
              std::string::npos)
        << r.err;
    // The bound on the length keeps the message to the plain sentence, without a page of usage
    // text after it.
    EXPECT_LT(r.err.size(), 200u) << r.err;
  }
  EXPECT_EQ(Lasload({"json", las.Path(), "--threads", "1"}).exit, 0);
}

// A LAS 3.0 file is converted to LAS 3.0, every data set of it, log or none; written as the
// design's well (binary, --conform) it holds the first log alone, and the command says what was
// left out.
TEST(LasloadConvert, ALas3FileKeepsItsDataSetsOrSaysWhichWereLeftOut) {
  // A core data set and no log. The first description holds the delimiter inside quotes, so a
  // writer that dropped the quotes would split it into two values.
  const std::string head =
      "~Version\n VERS. 3.0 :\n WRAP. NO :\n DLM. COMMA :\n~Well\n NULL. -999.25 :\n"
      "~Core_Definition\n CORT.M : top {F}\n CDES. : description {S}\n"
      "~Core_Data | Core_Definition\n 100.0, \"sand, fine\"\n 101.5, shale\n";
  TempFile coreOnly(head);
  TempFile out("", ".las");
  ASSERT_EQ(Lasload({"convert", coreOnly.Path(), out.Path()}).exit, 0);
  const json doc = Lasload({"json", out.Path()}).Json();
  ASSERT_EQ(doc["datasets"].size(), 1u);
  EXPECT_EQ(doc["datasets"][0]["name"], "Core");
  EXPECT_EQ(doc["datasets"][0]["columns"][1]["values"], json::parse(R"(["sand, fine","shale"])"));

  // The same core data with a log added, so that there is a first log to keep and a data set to
  // leave out.
  TempFile withLog(head +
                   "~Log_Definition\n DEPT.M : depth {F}\n"
                   "~Log_Data | Log_Definition\n 100.0\n 100.5\n");
  TempFile bin("", ".bin");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", withLog.Path(), bin.Path()},
        std::vector<std::string>{"convert", "--conform", withLog.Path(), out.Path()}}) {
    SCOPED_TRACE(args[1]);
    const Outcome r = Lasload(args);
    // Leaving data sets out is what these two forms of output imply, so the status stays 0 and the
    // message on standard error is the one sign of it.
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.err.find("holds the first log only, not the data sets Core"), std::string::npos)
        << r.err;
  }
}
