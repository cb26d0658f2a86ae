// The format's null value: what a new well and its range hold, the fill of samples a file does
// not supply, and what the writers put for a value they cannot write. A file may declare another
// NULL; this one is the readers' own and stays a null whatever the file declares.
#pragma once

constexpr float kDekNullValue = -999.25f;
