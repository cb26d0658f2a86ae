/*
 * Searches, joins, sorts and de-duplicates text arrays, and frees collections that own their
 * objects. The functions work on the caller's collection in place and keep no state between calls.
 * Equality and order rest on CString's Compare, except in the long-array path of RemoveDuplicates,
 * where the map's key lookup decides what is a repeat.
 */
#include "util/CollectionUtils.h"

#include <utility>

#include "platform/CMapStringToPtr.h"

namespace {

// Below this many elements duplicates are found pairwise, which needs no set.
constexpr int kPairwiseLimit = 100;

bool SameText(const CString& a, const CString& b) { return a.Compare(b) == 0; }

template <class Separator>
void Join(CString& out, const CStringArray& array, Separator separator) {
  // The separator goes before every element but the first, so an empty array leaves out as it was;
  // joining a and b with ',' onto "x" gives "xa,b".
  for (int i = 0; i < array.GetSize(); ++i) {
    if (i > 0) out += separator;
    out += array[i];
  }
}

}  // namespace

int FindInArray(const CStringArray& array, const char* text, int start) {
  for (int i = start; i < array.GetSize(); ++i) {
    if (array[i].Compare(text) == 0) return i;
  }
  return -1;
}

int FindStringInArray(const CStringArray& array, const char* text, int start) {
  return FindInArray(array, text, start);
}

void JoinTexts(CString& out, const CStringArray& array, char separator) {
  Join(out, array, separator);
}

void JoinTexts(CString& out, const CStringArray& array, const char* separator) {
  Join(out, array, separator);
}

void DeleteAll(CObArray& array) {
  for (int i = 0; i < array.GetSize(); ++i) delete array[i];
  array.SetSize(0);
}

void DeleteAll(CObList& list) {
  // GetNext moves pos on before the object is deleted; the list's nodes stay until RemoveAll.
  for (POSITION pos = list.GetHeadPosition(); pos;) delete list.GetNext(pos);
  list.RemoveAll();
}

void DeleteAll(CMapStringToOb& map) {
  CString key;
  CObject* object = nullptr;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, object);
    delete object;
  }
  map.RemoveAll();
}

void RemoveDuplicates(CStringArray& array) {
  if (array.GetSize() < kPairwiseLimit) {
    for (int i = 0; i < array.GetSize(); ++i) {
      for (int j = i + 1; j < array.GetSize();) {
        if (SameText(array[j], array[i])) {
          array.RemoveAt(j);
        } else {
          ++j;
        }
      }
    }
    return;
  }
  // Survivors are packed towards the front in one pass, which removes the same elements as
  // taking out each repeat where it stands, without moving the tail once per repeat.
  CMapStringToPtr seen(10);
  int kept = 0;
  for (int i = 0; i < array.GetSize(); ++i) {
    void* unused = nullptr;
    if (seen.Lookup(array[i], unused)) continue;
    seen.SetAt(array[i], nullptr);
    // The text must be in the set before this move, which may empty array[i]. In a, b, a, c the
    // second a is skipped and c moves from index 3 to 2.
    if (kept != i) array[kept] = std::move(array[i]);
    ++kept;
  }
  array.SetSize(kept);
}

void SortTexts(CStringArray& array) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < array.GetSize(); ++i) {
      // Strictly greater: swapping equal neighbours would set swapped on every pass and the loop
      // would not end.
      if (array[i].Compare(array[i + 1]) > 0) {
        std::swap(array[i], array[i + 1]);
        swapped = true;
      }
    }
  }
}
