/*
 * Turns one file on disk into the rows a catalog stores for it, with no database involved. The
 * option words are parsed first, then the file is stat'ed, loaded once through the host load
 * operation and, when asked, checked by a separate read. The load's outcome and the check's report
 * then fill the file row, and unless the load ended in a file error, the well, item, curve and
 * data set rows follow. The only state passed between these steps is local to the call.
 */
#include "catalog/CatalogRows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "catalog/CatalogValues.h"
#include "catalog/WellLocation.h"
#include "check/LasCheck.h"
#include "dbload/DBLoadField.h"
#include "dbload/DBLoader.h"
#include "export/Outputs.h"
#include "export/TextOut.h"
#include "host/LoadFile.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload_catalog {

namespace {
// Why an option's word is refused, with the words it takes.
std::string NotOneOf(const char* option, const std::string& word,
                     const std::vector<std::string>& words) {
  // Joins the words as a phrase: one gives "(a)", two "(a or b)", three "(a, b or c)". The test
  // for the first word comes before the test for the last, so a single word gets no "or".
  std::string text = std::string("unknown ") + option + " \"" + word + "\" (";
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text + ")";
}

}  // namespace

// Follows symbolic links, so the figures are the target's. On failure size and mtimeNs keep what
// the caller put there.
bool StatFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  size = static_cast<std::int64_t>(st.st_size);
  // Widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005, and present-day times in
  // nanoseconds would overflow 32 bits.
  mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// Reports only the first word refused, in the order format, answer, profile. The settings filled
// here are just a by-product of testing the profile's name.
std::string OptionsError(const CatalogOptions& options) {
  ReadSettings settings;
  if (!lasload::ParseFormat(options.format))
    return NotOneOf("format", options.format, lasload::FormatWords());
  if (!lasload::ParseAnswerPolicy(options.answer))
    return NotOneOf("answer", options.answer, lasload::AnswerWords());
  if (!ReadSettings::FromName(options.profile, settings))
    return NotOneOf("profile", options.profile, lasload::ProfileWords());
  return {};
}

FileRows BuildRows(const std::string& path, const CatalogOptions& options) {
  const std::optional<lasload::InputFormat> format = lasload::ParseFormat(options.format);
  const std::optional<lasload::AnswerPolicy> answers = lasload::ParseAnswerPolicy(options.answer);
  lasload::LoadOptions load;
  // The test also does work: FromName fills load.settings, and is reached only once the other two
  // words have parsed. The optionals may be dereferenced below because this throws otherwise.
  if (!format || !answers || !ReadSettings::FromName(options.profile, load.settings))
    throw std::invalid_argument(OptionsError(options));
  load.format = *format;
  load.answers = *answers;
  load.headerOnly = !options.data;
  // The item rows and the well's identity columns are both made from these header items.
  load.headerItems = true;
  // Taken before the load, so that a file changed while it is read is read again next time.
  std::int64_t size = -1, mtime = -1;
  const bool statted = StatFile(path, size, mtime);
  const lasload::LoadOutcome outcome = lasload::LoadFile(path, load);

  // The order decides first_message: the reader's boxes come before a shortfall, and the load's
  // error is last.
  std::vector<std::string> messages;
  for (const lasload::BoxRecord& box : outcome.boxes) messages.push_back(box.text);
  if (outcome.shortfall) messages.push_back(*outcome.shortfall);
  if (outcome.error) messages.push_back(outcome.error->message);

  // The check reads the file's bytes on its own, whatever the load made of them (LAS 3.0 files
  // by their own rules); binary-data files are not LAS text, so they have no findings.
  FileRows rows;
  lasload::CheckReport report;
  std::string checkError;
  const bool checked =
      options.check && outcome.status != lasload::LoadStatus::FileError &&
      outcome.format != lasload::InputFormat::Binary &&
      lasload::CheckLasFile(path, lasload::CheckRules::FromFile, report, checkError);
  // When no check ran or it did not complete, the error and warning counts stay null, which
  // differs from the 0 of a check that found nothing.
  if (checked) {
    int seq = 0;
    for (const lasload::CheckFinding& finding : report.findings)
      rows.findings.push_back(
          {Int(++seq), Int(finding.line),
           Text(finding.severity == lasload::CheckSeverity::Error ? "error" : "warning"),
           Text(lasload::CheckRuleId(finding.rule)), Header(finding.message.c_str())});
  }
  Row& file = rows.file;
  // Each cell starts as null, so whatever is not assigned below is recorded as not given.
  file.resize(FileColumns().size());
  file[kPath] = Text(path);
  if (statted) {
    file[kSize] = Int(size);
    file[kMtime] = Int(mtime);
  }
  file[kFormat] = Text(lasload::FormatName(outcome.format));
  file[kProfile] = Text(options.profile);
  file[kAnswer] = Text(options.answer);
  file[kData] = Int(options.data ? 1 : 0);
  // Records what was asked for, not whether a check took place: a binary-data file read with check
  // on has 1 here and null counts.
  file[kChecked] = Int(options.check ? 1 : 0);
  file[kStatus] = Text(lasload::StatusName(outcome.status));
  file[kMessages] = Int(static_cast<long long>(messages.size()));
  if (checked) {
    file[kErrors] = Int(report.errors);
    file[kWarnings] = Int(report.warnings);
  }
  if (!messages.empty()) {
    file[kFirstMessage] = Header(messages.front().c_str());
    if (const std::optional<long long> line = LineOf(messages.front())) file[kLine] = Int(*line);
  }
  // Must come before the well is dereferenced below. The well row is left empty, while the file
  // row still carries the status and messages.
  if (outcome.status == lasload::LoadStatus::FileError) return rows;
  rows.well = WellRow(*outcome.well, outcome);
  int seq = 0;
  for (const lasload::HeaderItem& item : outcome.headerItems) {
    // Skipped sections use no number: items from V, C and W, one each, leave the V item as 1 and
    // the W item as 2.
    if (item.section != 'V' && item.section != 'W' && item.section != 'P') continue;
    rows.items.push_back({Int(++seq), Text(std::string(1, item.section)),
                          Header(item.mnemonic.c_str()), Header(item.unit.c_str()),
                          Header(item.value.c_str()), Header(item.description.c_str())});
  }
  // What a LAS load read: a load whose reader stored no value read nothing, whatever its header
  // gives.
  long long samplesRead = -1;
  if (outcome.format == lasload::InputFormat::Las)
    samplesRead = outcome.reader.samplesStored == 0 ? 0 : lasload::SamplesRead(outcome);
  rows.curves = CurveRows(*outcome.well, options.data, samplesRead);
  // A LAS 3.0 file's curves are its data sets' columns, its first log's among them.
  if (outcome.las3) {
    rows.datasets = DataSetRows(*outcome.las3);
    // Replaces the rows built from the well just above rather than adding to them, so the first
    // log's curves are not listed twice.
    rows.curves = DataSetCurveRows(*outcome.las3, options.data);
  }
  return rows;
}

}  // namespace lasload_catalog
