// The figures of a loaded curve's values: how many are null, how many are not, and the least and
// greatest of those. A value is null when it is NaN, the well's null value, or the format's null
// kDekNullValue (a file may declare another null, but the reader fills what it lacks with that
// one).
//
// A long curve is cut into parts, one a thread, whose figures are put together in order: the
// result is the one a single pass gives, to the sign of a zero. Threads are started only when the
// caller asks for more than one and there are enough values to share. The nulls made NaN are
// shared out the same way.
#pragma once

#include <vector>

class HuxDekWell;

namespace lasload {

struct ValueFigures {
  int values = 0;  // non-null values
  int nulls = 0;
  float min = 0;  // of the non-null values; 0 when there are none
  float max = 0;
};

bool IsNullValue(float value, float wellNull);
// Of the count values at data (null, or count 0 or less: none at all).
ValueFigures ComputeValueFigures(const float* data, int count, float wellNull, int threads = 1);
// Of every curve of the well, in its order, from each curve's numbers (those of a text curve
// too, which hold its numbers alone), on up to threads threads.
std::vector<ValueFigures> ComputeWellFigures(const HuxDekWell& well, int threads = 1);

// A value NullsToNan made NaN although it was not the well's null (the reader's fill under
// another null), or a NaN the file held: what gives the values back as read.
struct KeptValue {
  int index;
  float value;
};
// Every value that is the well's null or the reader's fill becomes NaN, on up to threads
// threads. Returns, per curve in its order, the values kept aside, by index.
std::vector<std::vector<KeptValue>> NullsToNan(HuxDekWell& well, int threads = 1);

}  // namespace lasload
