// The check that an edited LAS text (lastext/LasText.h) loads as the file it was read from did,
// made before the text replaces the file, by every host that edits: the lasload command's edit,
// Python's lasload.edit and LasText.save.
//
//   lastext::LasText text = lastext::LasText::Parse(bytes);   // and edited
//   const std::string edited = text.Text();
//   if (!lasload::LoadsAlikeUnloaded(path, text, edited, options)) {
//     const std::string why = lasload::CheckEditedLoad(text.ReadText(), edited, path, options);
//     if (!why.empty()) ... refuse, saying why ...
//   }
//
// Alike means the same status, number of samples and of curves, and the same values: each
// curve's kind (number, text, date-time) and each sample of it null where it was null, the same
// number or the same text where it was not; in a LAS 3.0 file, every data set's so. An edit of
// the null value may make a number equal to the new null a null (the NULL item set to what the
// data holds for a null); no null becomes anything else.
#pragma once

#include <string>

#include "host/LoadFile.h"
#include "lastext/LasText.h"

namespace lasload {

// Whether the edited text (text's Text(), given as edited) is known to load as the text read did
// without loading either: a LAS 1.x or 2.0 file read by the LAS reader (path, the file or the
// edited text written, gives the format: such an edit cannot change it), no line added or
// removed, each line changed a ~W item other than STRT, STOP, STEP and NULL on a line the reader
// takes whole (under 255 characters, no control character or '~', not a comment), its
// mnemonic's bytes kept, each header line ending in a line feed, and the edited header parsed
// from memory giving those items as the edit made them. Nothing the reader reads the data by
// changes then.
bool LoadsAlikeUnloaded(const std::string& path, const lastext::LasText& text,
                        const std::string& edited, const LoadOptions& load);

// Loads the text read and the edited text from memory (LoadBytes, both named name), by the reader
// the text read calls for (found once), so that the file is not read again, nor anything written
// for the check: an empty string when both load alike, else how they differ, as
// "the edited text loads as loaded, 3 samples, 2 curves, the file as loaded, 3 samples, 3 curves",
// "the edited text loads curve DEPT as text, the file as number" or "the edited text loads sample
// 2 of curve GR as null, the file as 45.5 (2 of its 3 samples differ)".
std::string CheckEditedLoad(const std::string& read, const std::string& edited,
                            const std::string& name, LoadOptions load);

// How `edited` loads otherwise than `file` did, in CheckEditedLoad's words; empty when alike.
std::string LoadDifference(const LoadOutcome& file, const LoadOutcome& edited);

}  // namespace lasload
