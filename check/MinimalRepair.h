// The repair of a LAS file that changes only the lines the check finds at fault: each error
// finding's line is rewritten (or removed, or the missing lines added) as the conforming writer
// (ConformWriter.h) would write that item or value, and every other line keeps its bytes. A file
// that conforms comes out byte for byte as it came in.
//
// Some findings reach beyond their own line; the lines they change are those of their scope:
//   range, step, depth-unit on the index curve: the ~W STRT, STOP or STEP line (and the ~C index
//   line for depth-unit), whatever line the finding is at;
//   wrap, and number or value-count in a wrapped file: the data section, rewritten unwrapped from
//   the well, and the WRAP line;
//   required-section of ~V or ~W: that section, added whole.
// What cannot be repaired line by line (sections out of order or repeated, a missing ~C or ~A,
// 1.2's long lines, a LAS 3.0 file, or a repair whose result the check still faults beyond what
// the well itself leaves) is written whole from the well instead, as WriteConformingLas does.
#pragma once

#include <functional>
#include <string>

#include "check/LasCheck.h"

class HuxDekWell;

namespace lasload {

struct RepairResult {
  std::string text;    // the repaired file
  CheckReport report;  // the check of text
  bool whole = false;  // written whole from the well, not line by line
  std::string why;     // for whole: the rules that could not be repaired line by line; empty for
                       // a LAS 3.0 file, which is always written whole
};

// The check of a file's bytes, as CheckLasFile gives it.
CheckReport CheckLasText(const std::string& bytes);

// bytes: the file as read; well: what a load of it gives (for the values the writer would write).
RepairResult RepairLas(const std::string& bytes, const HuxDekWell& well);

// The same with the check each pass runs given (CheckLasText above): the repair reads the
// findings' rules, sections, mnemonics and lines, never their messages, so that a check whose
// messages say anything else repairs alike.
using TextCheck = std::function<CheckReport(const std::string&)>;
RepairResult RepairLas(const std::string& bytes, const HuxDekWell& well, const TextCheck& check);

}  // namespace lasload
