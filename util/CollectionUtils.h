// Utilities over the platform's text arrays and object collections.
//
// Texts compare byte by byte as unsigned characters, case-sensitive: upper-case letters sort
// before lower-case ones. DeleteAll deletes what a collection points to, through the objects'
// virtual destructors, and empties it; null entries are skipped. Nothing here reports an error.
#pragma once

#include "platform/CMapStringToOb.h"
#include "platform/CObArray.h"
#include "platform/CObList.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"

// The lowest index from start (not negative) on whose element equals text, or -1.
int FindInArray(const CStringArray& array, const char* text, int start);
// The same search under its second name.
int FindStringInArray(const CStringArray& array, const char* text, int start);

// Appends the elements to out (not cleared first) with the separator between two of them.
void JoinTexts(CString& out, const CStringArray& array, char separator);
void JoinTexts(CString& out, const CStringArray& array, const char* separator);

// Arrays from index 0 up, lists from head to tail, maps in their own order (values only).
void DeleteAll(CObArray& array);
void DeleteAll(CObList& list);
void DeleteAll(CMapStringToOb& map);

// Keeps the first of each text, the survivors in their order. Pairwise below 100 elements; from
// 100 on, one pass with a set of the texts seen.
void RemoveDuplicates(CStringArray& array);

// Ascending, stable; a bubble sort meant for short arrays.
void SortTexts(CStringArray& array);
