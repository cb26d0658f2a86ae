/*
 * Exercises the collection helpers on MFC-style arrays, lists and maps: searching, joining,
 * deleting owned objects, removing duplicates and sorting. Most tests build a CStringArray from
 * plain strings with Array, run one helper and compare the result; where the helper changes the
 * array in place, Texts turns it back into a vector for the comparison. Deletion is observed
 * through Tracked objects, which write their ids to a log owned by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/CollectionUtils.h"

namespace {

CStringArray Array(const std::vector<std::string>& texts) {
  CStringArray array;
  // Passes a C string, so a text with an embedded NUL would be cut there; test texts must not
  // contain one.
  for (const auto& t : texts) array.Add(t.c_str());
  return array;
}

std::vector<std::string> Texts(const CStringArray& array) {
  std::vector<std::string> texts;
  for (int i = 0; i < array.GetSize(); ++i) texts.push_back(array[i].str());
  return texts;
}

TEST(FindInArray, LowestIndexFromStart) {
  const CStringArray array = Array({"GR", "DT", "gr", "GR"});
  struct Case {
    const char* text;
    int start;
    int expected;
  };
  const Case cases[] = {
      {"GR", 0, 0},
      {"GR", 1, 3},
      // Case-sensitive.
      {"gr", 0, 2},
      {"NPHI", 0, -1},
      // Start at or past the size.
      {"GR", 4, -1},
      {"GR", 9, -1},
      {"", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " from " << c.start);
    EXPECT_EQ(FindInArray(array, c.text, c.start), c.expected);
    // Both search functions must give the same index. For "GR" from 1, the search passes "DT" and
    // the lower-case "gr" and stops at 3.
    EXPECT_EQ(FindStringInArray(array, c.text, c.start), c.expected);
  }
}

TEST(JoinTexts, SeparatorsBetweenElementsAppendedToOut) {
  CString out = "list: ";
  JoinTexts(out, Array({"a", "b", "c"}), ',');
  EXPECT_EQ(out, "list: a,b,c");
  out.Empty();
  JoinTexts(out, Array({"a", "", "c"}), " | ");
  EXPECT_EQ(out, "a |  | c");
  // out still holds the previous result, so this shows that an empty array adds neither text nor a
  // separator.
  JoinTexts(out, Array({}), ',');
  EXPECT_EQ(out, "a |  | c");
  out.Empty();
  JoinTexts(out, Array({"only"}), "--");
  EXPECT_EQ(out, "only");
}

// Records the order in which its objects are destroyed.
class Tracked : public CObject {
 public:
  Tracked(std::vector<int>& log, int id) : m_log(log), m_id(id) {}
  ~Tracked() override { m_log.push_back(m_id); }

 private:
  // A reference, so the log must outlive every object; the test declares it before the containers.
  std::vector<int>& m_log;
  int m_id;
};

TEST(DeleteAll, DeletesInOrderSkipsNullsAndEmpties) {
  std::vector<int> log;
  CObArray array;
  array.Add(new Tracked(log, 1));
  array.Add(nullptr);
  array.Add(new Tracked(log, 2));
  DeleteAll(array);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(array.GetSize(), 0);

  log.clear();
  CObList list;
  list.AddTail(new Tracked(log, 3));
  // Added second but at the head, so the ids come out as 4, 3: list order, not order of creation.
  list.AddHead(new Tracked(log, 4));
  list.AddTail(nullptr);
  DeleteAll(list);
  EXPECT_EQ(log, (std::vector<int>{4, 3}));
  EXPECT_EQ(list.GetCount(), 0);

  log.clear();
  CMapStringToOb map;
  map.SetAt("b", new Tracked(log, 5));
  map.SetAt("a", new Tracked(log, 6));
  map.SetAt("n", nullptr);
  DeleteAll(map);
  // "b" is expected before "a", so the deletion order checked here is not the alphabetical order
  // of the keys.
  EXPECT_EQ(log, (std::vector<int>{5, 6}));
  EXPECT_EQ(map.GetCount(), 0);
}

// Texts t0 ... t(n-1): distinct, to take an array past the pairwise limit.
std::vector<std::string> Distinct(int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i) texts.push_back("t" + std::to_string(i));
  return texts;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RemoveDuplicates, FirstOccurrencesStayInOrderOnBothSidesOfTheSwitch) {
  struct Case {
    const char* name;
    std::vector<std::string> texts, expected;
  };
  // The sizes straddle the switch: 97 + 2 gives 99 elements, 3 + 97 gives 100. The last case has
  // 105 and keeps 101, since only the first "new" is not a repeat.
  const Case cases[] = {
      {"three equal", {"x", "x", "x"}, {"x"}},
      {"scattered", {"b", "a", "b", "c", "a", "b"}, {"b", "a", "c"}},
      {"adjacent repeats", {"a", "a", "b", "b", "b"}, {"a", "b"}},
      {"case differs", {"A", "a", "A"}, {"A", "a"}},
      {"empty", {}, {}},
      {"99 elements, pairwise", Concat(Distinct(97), {"t3", "t3"}), Distinct(97)},
      {"100 elements, three equal", Concat({"x", "x", "x"}, Distinct(97)),
       Concat({"x"}, Distinct(97))},
      {"repeats at the end", Concat(Distinct(100), {"t0", "t99", "t5", "new", "new"}),
       Concat(Distinct(100), {"new"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStringArray array = Array(c.texts);
    RemoveDuplicates(array);
    EXPECT_EQ(Texts(array), c.expected);
  }
}

TEST(SortTexts, AscendingInByteOrder) {
  struct Case {
    std::vector<std::string> texts, expected;
  };
  // Byte order puts "_" (0x5F) between the capitals and the small letters. "\xe9" comes last only
  // if bytes compare as unsigned; as a signed char it would be negative and come first.
  const Case cases[] = {
      {{"b", "B", "a", "A", "_", "1"}, {"1", "A", "B", "_", "a", "b"}},
      {{"\xe9", "z", "ab", "a"}, {"a", "ab", "z", "\xe9"}},  // bytes above 127 sort last
      {{"c", "b", "a", "b"}, {"a", "b", "b", "c"}},
      {{"one"}, {"one"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    CStringArray array = Array(c.texts);
    SortTexts(array);
    EXPECT_EQ(Texts(array), c.expected);
  }
}

}  // namespace
