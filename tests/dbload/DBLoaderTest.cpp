/*
 * Checks that a DBLoader loads its fields in the order added and notes the name found for each hit
 * in one list shared by the whole program. LoadTable appends to that list and does not clear it,
 * so the fixture empties it before and after each of its tests. The list is also used before main,
 * when it must already work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbload/DBLoadField.h"
#include "dbload/DBLoader.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

using Names = std::vector<std::string>;

Names LoadedNames() {
  Names out;
  const CStringList& list = DBLoader::GetLoadedFields();
  // GetNext returns the name at pos and moves pos on; pos becomes null after the last name, which
  // ends the loop.
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
  return out;
}

// Used during this program's static initialisation, before main and before any test: the list
// must already be a working object then.
const Names g_seenAtStaticInit = [] {
  CStringList& list = DBLoader::GetLoadedFields();
  list.AddTail("static-init");
  Names seen = LoadedNames();
  // The names were copied out first, so the list can be emptied here and the tests start without
  // this entry.
  list.RemoveAll();
  return seen;
}();

class DBLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DBLoader::GetLoadedFields().RemoveAll();
    well.AddParameter(new HuxDekParam("START", "FT", 3282.5f, "START"));
    well.AddParameter(new HuxDekParam("STEP", "FT", 0.5f, "STEP"));
    well.AddParameter(new HuxDekParam("WELL", "", "W-1", "WELL NAME"));
  }
  void TearDown() override { DBLoader::GetLoadedFields().RemoveAll(); }

  HuxDekWell well;
};

}  // namespace

TEST(DBLoaderStartUp, ListIsReadyDuringStaticInitialisation) {
  EXPECT_EQ(g_seenAtStaticInit, (Names{"static-init"}));
}

TEST_F(DBLoaderTest, LoadTableFillsInOrderAndRecordsOnlyTheHits) {
  double start = 0, step = 0, missing = -1;
  CString name;
  DBLoadField startField(start, DBLoadField::ParamSection, "STRT");
  startField.AddSynonym("START");
  DBLoadField missingField(missing, DBLoadField::ParamSection, "ELEV");
  missingField.AddDefault(12.0);
  DBLoadField nameField(name, DBLoadField::InfoSection, "WELL");
  DBLoadField stepField(step, DBLoadField::ParamSection, "STEP");

  DBLoader loader(well);
  loader.AddField(startField);
  loader.AddField(missingField);  // a miss between two hits: the previous name is not repeated
  loader.AddField(nameField);
  loader.AddField(stepField);
  loader.LoadTable();

  EXPECT_EQ(start, 3282.5);
  EXPECT_EQ(missing, 12.0);  // the default, and no name recorded for it
  EXPECT_STREQ(name, "W-1");
  EXPECT_EQ(step, 0.5);
  // START is the synonym that matched, not the field's first name STRT, and the names stand in the
  // order of the AddField calls.
  EXPECT_EQ(LoadedNames(), (Names{"START", "WELL", "STEP"}));
  EXPECT_EQ(&DBLoader::GetLoadedFields(), &DBLoader::GetLoadedFields());
}

TEST_F(DBLoaderTest, TheListGrowsWithEveryLoadAndOnlyTheHostEmptiesIt) {
  double start = 0;
  DBLoadField field(start, DBLoadField::ParamSection, "START");
  DBLoader loader(well);
  loader.AddField(field);
  loader.AddField(field);  // added twice, loaded twice
  loader.LoadTable();
  EXPECT_EQ(LoadedNames(), (Names{"START", "START"}));

  loader.LoadTable();
  {
    DBLoader another(well);  // every DBLoader shares the one list
    another.AddField(field);
    another.LoadTable();
  }
  // Two loads of two fields give 4 names and the second loader adds 1, which makes 5.
  EXPECT_EQ(LoadedNames(), (Names(5, "START")));

  DBLoader::GetLoadedFields().RemoveAll();
  DBLoader empty(well);
  empty.LoadTable();
  EXPECT_EQ(LoadedNames(), Names{});
}
