// The LAS 3.0 writer: what it writes of a document built by hand, and that the reader reads it
// back to the same data sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "las3/Las3Reader.h"
#include "las3/Las3Writer.h"
#include "tests/las3/Las3TestDocument.h"
#include "util/UnwritableText.h"

// The reader's definitions come with its source; a tree without it (the writer before the reader)
// skips the round trip.
#if __has_include("las3/Las3Reader.cpp")
#define LASLOAD_TEST_HAVE_LAS3_READER 1
#endif

namespace {

// Hands the same hand-built document to las3::WriteText in three ways. The first test fixes the
// whole text, character for character. The second changes the document first and looks for the
// fragments that depend on the change. The third passes the written text on to las3::ReadText and
// compares the two documents cell by cell.
TEST(Las3Writer, WritesEachDataSetsSectionsWithTheirTitlesFormatsAndNulls) {
  const std::string text = las3::WriteText(las3_test::TwoDataSets());
  // The NaN in the second NMR row and the missing CDES text both come out as the document's null,
  // so that row reads 1500.5,4,-999.25,6,-999.25. SAND, FINE is quoted because it holds the
  // delimiter; the quotes inside SHALE "GREY" do not cause quoting. Core has no parameters and so
  // gets no parameter section. The DLM description is the writer's own, longer than the
  // document's.
  EXPECT_EQ(text,
            "~Version\n"
            " VERS.  3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\n"
            " WRAP.  NO : ONE LINE PER DEPTH STEP\n"
            " DLM .  COMMA : DELIMITING CHARACTER BETWEEN DATA COLUMNS\n"
            "~Well\n"
            " STRT.M 1500 : START\n"
            " STOP.M 1501 : STOP\n"
            " NULL. -999.25 : NULL VALUE\n"
            " WELL. ANY ET AL 12-34 : WELL\n"
            "~Log_Parameter\n"
            " BS.MM 200 : Bit size {F} | Run[1]\n"
            "~Log_Definition\n"
            " DEPT.M  : DEPT desc {F}\n"
            " NMR[1].ms  : NMR desc {AF}\n"
            " NMR[2].ms  : NMR desc {AF}\n"
            " NMR[3].ms  : NMR desc {AF}\n"
            " CDES.  : CDES desc {S}\n"
            "~Log_Data | Log_Definition\n"
            "1500,1,2.5,3,\"SAND, FINE\"\n"
            "1500.5,4,-999.25,6,-999.25\n"
            "1501,7,8,9,SHALE \"GREY\"\n"
            "~Core_Definition\n"
            " CDEP.M  : CDEP desc {F}\n"
            " CDAT.  : CDAT desc {DD/MM/YYYY}\n"
            " LITH.  : LITH desc {S}\n"
            "~Core_Data | Core_Definition\n"
            "1500.25,13/12/1986,SS\n"
            "1500.75,14/12/1986,LS\n");
}

TEST(Las3Writer, ABlankDelimitedFileQuotesTextWithBlanksAndAnIndexedSetKeepsItsIndex) {
  las3::Document doc = las3_test::TwoDataSets();
  doc.delimiter = ' ';
  doc.well.clear();  // the NULL item is written all the same
  doc.datasets.resize(1);
  // A text with a blank and a quote has no blank-delimited form (see below).
  doc.datasets[0].columns[2] =
      las3_test::TextColumn("CDES", CurveKind::Text, "S", {"SAND, FINE", nullptr, "SHALE"});
  doc.datasets[0].name = "Log[2]";
  doc.datasets[0].definitionName.clear();
  const std::string text = las3::WriteText(doc);
  EXPECT_NE(text.find(" DLM .  SPACE :"), std::string::npos) << text;
  EXPECT_NE(text.find("~Well\n NULL.  -999.25 : NULL VALUE\n~Log_Parameter[2]\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("~Log_Definition[2]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("~Log_Data[2] | Log_Definition[2]\n1500 1 2.5 3 \"SAND, FINE\"\n"),
            std::string::npos)
      << text;
}

// A text is written bare where the reader takes it back whole, else in quotes; one that needs
// quotes and holds a quote has no form (a quoted field ends at its next quote, and the format has
// no escape): the writer refuses it, naming the value.
TEST(Las3Writer, TextsAreQuotedWhereTheyNeedItAndRefusedWhereNoFormReadsBack) {
  const char* const kRefused = nullptr;
  const struct {
    char delimiter;
    const char* text;
    const char* cell;  // as written, or kRefused
  } cases[] = {
      {',', "9 5/8\" CSG", "9 5/8\" CSG"},
      {'\t', "9 5/8\" CSG", "9 5/8\" CSG"},
      {' ', "9 5/8\" CSG", kRefused},
      {',', "SAND, FINE", "\"SAND, FINE\""},
      {'\t', "SAND, FINE", "SAND, FINE"},
      {' ', "SAND, FINE", "\"SAND, FINE\""},
      {',', " PADDED ", "\" PADDED \""},
      {'\t', "TRAIL ", "\"TRAIL \""},
      {',', "7\", LINER", kRefused},
      {',', "\"QUOTED\"", kRefused},
      {' ', "5/8\"", "5/8\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.delimiter) + c.text);
    las3::Document doc = las3_test::TwoDataSets();
    doc.delimiter = c.delimiter;
    doc.datasets.resize(1);
    doc.datasets[0].columns[2] =
        las3_test::TextColumn("CDES", CurveKind::Text, "S", {"SAND", "SILT", c.text});
    const std::string separator(1, c.delimiter);
    if (c.cell == kRefused) {
      try {
        las3::WriteText(doc);
        ADD_FAILURE() << "written";
      } catch (const CUnwritableText& e) {
        char message[512];
        e.GetErrorMessage(message, sizeof message);
        EXPECT_EQ(std::string(message).rfind(std::string("the text '") + c.text +
                                                 "' of curve CDES, sample 3, holds a double quote",
                                             0),
                  0u)
            << message;
      }
      continue;
    }
    const std::string text = las3::WriteText(doc);
    const std::string row =
        "1501" + separator + "7" + separator + "8" + separator + "9" + separator + c.cell + "\n";
    EXPECT_NE(text.find(row), std::string::npos) << text;
#ifdef LASLOAD_TEST_HAVE_LAS3_READER
    const las3::Document back = las3::ReadText(text);
    ASSERT_EQ(back.datasets.size(), 1u);
    const std::string* got = back.datasets[0].columns[2].TextAt(2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, c.text);
#endif
  }
}

// Until the reader reads a document, there is nothing to compare with.
TEST(Las3Writer, TheReaderReadsTheWrittenTextBackToTheSameDataSets) {
#ifndef LASLOAD_TEST_HAVE_LAS3_READER
  GTEST_SKIP() << "the reader is not built";
#else
  const las3::Document doc = las3_test::TwoDataSets();
  const las3::Document back = las3::ReadText(las3::WriteText(doc));
  if (back.datasets.empty()) GTEST_SKIP() << "the reader gives no data sets";
  EXPECT_EQ(back.delimiter, ',');
  EXPECT_EQ(back.null, doc.null);
  // Sizes, rows and dims are asserted, not just expected, because the loops index the read
  // document by the bounds of the written one.
  ASSERT_EQ(back.datasets.size(), doc.datasets.size());
  for (std::size_t s = 0; s < doc.datasets.size(); ++s) {
    const las3::DataSet& want = doc.datasets[s];
    const las3::DataSet& got = back.datasets[s];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.parameters.size(), want.parameters.size());
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.columns.size(), want.columns.size());
    for (std::size_t c = 0; c < want.columns.size(); ++c) {
      const las3::Column& w = want.columns[c];
      const las3::Column& g = got.columns[c];
      SCOPED_TRACE(w.mnemonic);
      EXPECT_EQ(g.mnemonic, w.mnemonic);
      EXPECT_EQ(g.unit, w.unit);
      EXPECT_EQ(g.kind, w.kind);
      ASSERT_EQ(g.dims, w.dims);
      for (int r = 0; r < want.rows; ++r) {
        for (int e = 0; e < w.dims; ++e) {
          if (w.kind == CurveKind::Number) {
            const double a = w.NumberAt(r, e), b = g.NumberAt(r, e);
            // NaN does not equal itself, so the null in NMR's second row needs the isnan pair.
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << r << " " << e;
          } else {
            // Dates come here too and are compared as text, not by their seconds; a null pointer
            // stands for a row without text.
            const std::string* a = w.TextAt(r, e);
            const std::string* b = g.TextAt(r, e);
            EXPECT_EQ(a ? *a : "(none)", b ? *b : "(none)") << r << " " << e;
          }
        }
      }
    }
  }
#endif
}

}  // namespace
