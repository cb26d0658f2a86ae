// The format's null value: what a new well and its range hold, the fill of samples a file does
// not supply, and what the writers put for a value they cannot write. A file may declare another
// NULL; this one is the readers' own and stays a null whatever the file declares.
#pragma once

constexpr float kDekNullValue = -999.25f;

// Its text, as a header or data line writes it.
constexpr const char* kDekNullText = "-999.25";

// Whether a value of a well whose NULL is wellNull stands for no value: not a number, the well's
// NULL or the readers' own: what the counts of nulls and the conforming writer take as one.
constexpr bool IsNullSample(float v, float wellNull) {
  return v != v || v == wellNull || v == kDekNullValue;
}
