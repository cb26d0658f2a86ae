/*
 * Exercises the linked list through CStringList: walking by POSITION in both directions, removal
 * at the ends and in the middle, searching, and reuse of freed nodes. Forward and Backward copy
 * the list into vectors, and comparing both catches a link that is broken in one direction only. A
 * null POSITION marks the end of a walk, an empty list or a failed search.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/CStringList.h"
#include "platform/PlatformList.h"

namespace {

std::vector<std::string> Forward(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the text at pos and moves pos on, to null after the last node, which ends the
  // loop.
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
  return out;
}

std::vector<std::string> Backward(CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetTailPosition(); pos;) out.push_back(list.GetPrev(pos).str());
  return out;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(PlatformList, PositionsWalkBothWaysAndSurviveOtherRemovals) {
  CStringList list;
  EXPECT_EQ(list.IsEmpty(), 1);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);

  list.AddTail("b");
  const POSITION c = list.AddTail("c");
  list.AddHead("a");
  const POSITION d = list.AddTail("d");
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(Forward(list), (Texts{"a", "b", "c", "d"}));
  EXPECT_EQ(Backward(list), (Texts{"d", "c", "b", "a"}));

  // Removing c must relink its neighbours b and d, and leave the saved position d valid.
  list.RemoveAt(c);  // middle
  EXPECT_STREQ(list.GetAt(d), "d");
  list.RemoveAt(list.GetHeadPosition());  // head
  list.RemoveAt(d);                       // tail
  EXPECT_EQ(Forward(list), (Texts{"b"}));
  EXPECT_EQ(Backward(list), (Texts{"b"}));
  EXPECT_STREQ(list.GetHead(), "b");
  EXPECT_STREQ(list.GetTail(), "b");
  // Both ends must become null here; a stale tail would spoil the additions that follow.
  list.RemoveAt(list.GetHeadPosition());  // the only node
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.GetTailPosition(), nullptr);

  list.AddTail("x");
  list.AddTail("y");
  EXPECT_STREQ(list.RemoveHead(), "x");
  EXPECT_STREQ(list.RemoveTail(), "y");
  EXPECT_EQ(list.IsEmpty(), 1);
}

TEST(PlatformList, FindAndFindIndex) {
  CStringList list;
  for (const char* s : {"GR", "DT", "GR"}) list.AddTail(s);
  const POSITION first = list.Find("GR");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.GetHeadPosition());
  // The search begins after the given position; starting at it would find the first "GR" again.
  const POSITION second = list.Find("GR", first);
  EXPECT_EQ(second, list.GetTailPosition());
  EXPECT_EQ(list.Find("GR", second), nullptr);
  EXPECT_EQ(list.Find("gr"), nullptr);
  EXPECT_EQ(list.FindIndex(1), list.Find("DT"));
  // Valid indexes for three nodes are 0 to 2, so 3 is the first that fails.
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(PlatformList, RemovedNodesAreReusedBeforeNewBlocksAreTaken) {
  CStringList list(4);
  // A set compares which positions were handed out and ignores their order, so nodes may be reused
  // in a different order.
  std::set<POSITION> before;
  for (int i = 0; i < 8; ++i) before.insert(list.AddTail("sample"));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHeadPosition(), nullptr);

  std::set<POSITION> after;
  for (int i = 0; i < 8; ++i) after.insert(list.AddTail(CString('v', i + 1)));
  EXPECT_EQ(after, before);  // the same nodes, no new ones
  EXPECT_EQ(Forward(list),
            (Texts{"v", "vv", "vvv", "vvvv", "vvvvv", "vvvvvv", "vvvvvvv", "vvvvvvvv"}));

  // A reused node starts unlinked: the list built from it is exactly what was added.
  list.RemoveAll();
  list.AddHead("only");
  EXPECT_EQ(Forward(list), (Texts{"only"}));
  EXPECT_EQ(Backward(list), (Texts{"only"}));
}
