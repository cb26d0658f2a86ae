// Las3Writer: a Las3Document written as LAS 3.0 text, which Las3Reader reads back to the same
// data sets.
//
//   const std::string text = las3::WriteText(doc);
//
// The ~Version section says VERS 3.0, WRAP NO and the document's delimiter; ~Well gives the
// document's items (with a NULL item when it has none); then each data set's parameter section
// (when it has parameters), its definition and its data section, whose title names the
// definition. Numbers are written in their shortest exact form, a null as the document's null,
// text in double quotes where it holds the delimiter, begins with a quote, begins or ends with a
// blank, or is empty. A text that needs quotes and holds a double quote has no form (the format
// has no escape): WriteText throws CUnwritableText naming it. Sections kept as text only follow
// as they were read.
#pragma once

#include <string>

#include "las3/Las3Document.h"

namespace las3 {

std::string WriteText(const Document& document);

}  // namespace las3
