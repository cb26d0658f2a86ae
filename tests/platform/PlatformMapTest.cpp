/*
 * Checks that the string-keyed maps iterate in the order keys were first added, allow removal
 * during a walk, and look keys up exactly. Walk collects the pairs through GetStartPosition and
 * GetNextAssoc, so one comparison covers keys, values and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/CMapStringToOb.h"
#include "platform/CMapStringToPtr.h"
#include "platform/PlatformMap.h"

namespace {

using Pairs = std::vector<std::pair<std::string, void*>>;

Pairs Walk(const CMapStringToPtr& map) {
  Pairs out;
  CString key;
  void* value = nullptr;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    // Fills key and value from the entry at pos, then moves pos on; it is null after the last
    // entry.
    map.GetNextAssoc(pos, key, value);
    out.emplace_back(key.str(), value);
  }
  return out;
}

}  // namespace

TEST(PlatformMap, IteratesInFirstInsertionOrder) {
  int a = 0, b = 0, c = 0, d = 0;
  CMapStringToPtr map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt("zeta", &a);
  map.SetAt("alpha", &b);
  // The index operator adds the missing key at the end, just as SetAt does.
  map["mid"] = &c;
  map.SetAt("zeta", &d);  // a new value keeps the key's place
  EXPECT_EQ(map.GetCount(), 3);
  EXPECT_EQ(Walk(map), (Pairs{{"zeta", &d}, {"alpha", &b}, {"mid", &c}}));

  EXPECT_EQ(map.RemoveKey("alpha"), 1);
  EXPECT_EQ(map.RemoveKey("alpha"), 0);
  map.SetAt("alpha", &b);  // re-added after removal: now last
  EXPECT_EQ(Walk(map), (Pairs{{"zeta", &d}, {"mid", &c}, {"alpha", &b}}));

  EXPECT_EQ(map.RemoveKey("zeta"), 1);   // head
  EXPECT_EQ(map.RemoveKey("alpha"), 1);  // tail
  EXPECT_EQ(Walk(map), (Pairs{{"mid", &c}}));

  map.RemoveAll();
  EXPECT_EQ(map.IsEmpty(), 1);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt("again", &a);
  EXPECT_EQ(Walk(map), (Pairs{{"again", &a}}));
}

TEST(PlatformMap, RemovingTheEntryJustVisitedKeepsTheWalkGoing) {
  CMapStringToPtr map;
  for (const char* k : {"a", "b", "c"}) map.SetAt(k, nullptr);
  std::vector<std::string> seen;
  CString key;
  void* value = nullptr;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    seen.push_back(key.str());
    // pos has already moved to the next entry, so removing the current one does not cut the walk
    // short.
    map.RemoveKey(key);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(PlatformMap, LookupIsExactAndLeavesTheValueAloneOnAMiss) {
  struct Item : CObject {};
  Item item;
  Item sentinel;
  CMapStringToOb map;
  map.SetAt("GR", &item);
  // Starts at a known non-null object, so a miss that wrote to found, even null, would show.
  CObject* found = &sentinel;
  EXPECT_EQ(map.Lookup("gr", found), 0);
  EXPECT_EQ(map.Lookup("GR ", found), 0);
  EXPECT_EQ(map.Lookup(nullptr, found), 0);
  EXPECT_EQ(found, &sentinel);
  EXPECT_EQ(map.Lookup("GR", found), 1);
  EXPECT_EQ(found, &item);

  map.SetAt("", nullptr);  // the empty key is a key like any other
  // The stored value is null, so only the return value tells this hit from a miss.
  EXPECT_EQ(map.Lookup("", found), 1);
  EXPECT_EQ(found, nullptr);
}
