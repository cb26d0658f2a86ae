// json: the whole outcome of a load as one document (its schema is in tools/README.md).
#include <cmath>
#include <string>

#include "export/JsonWriter.h"
#include "export/Outputs.h"
#include "export/TextOut.h"
#include "platform/CString.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// The caller picks the form of the value by the list the item comes from: WriteWell passes true
// for parameters, written as JSON numbers, and false for information items, written as strings.
void WriteItem(JsonWriter& json, const HuxDekParam& item, bool numeric) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(item.GetMnem());
  json.Key("unit");
  json.Text(item.GetUnit());
  json.Key("value");
  if (numeric) {
    json.Float(item.GetValue());
  } else {
    CString text;
    item.GetValue(text);
    json.Text(text.c_str());
  }
  json.Key("desc");
  json.Text(item.GetDesc());
  json.EndObject();
}

void WriteReader(JsonWriter& json, const lasload::LoadOutcome& outcome) {
  const lasload::ReaderState& reader = outcome.reader;
  json.BeginObject();
  json.Key("start");
  // The reader's range is written in double precision while WriteWell writes the well's as floats,
  // so the same depth may differ in its last digits between the two objects.
  json.Double(reader.start);
  json.Key("stop");
  json.Double(reader.stop);
  json.Key("step");
  json.Double(reader.step);
  // The count is written as the reader holds it, and is negative when the range gives no sample
  // count. The next key equals it after a load that reached the end, and otherwise tells how many
  // samples were stored.
  json.Key("num_samples");
  json.Int(reader.numSamples);
  json.Key("samples_read");
  json.Int(SamplesRead(outcome));
  json.Key("flipped");
  json.Bool(reader.flipped);
  json.Key("wrapped");
  json.Bool(reader.wrapped);
  json.Key("version1");
  json.Bool(reader.version1);
  json.Key("depth_unit");
  json.Text(reader.depthUnit.c_str());
  json.Key("header_located");
  json.Bool(reader.headerLocated);
  json.Key("size");
  json.Int(static_cast<long long>(reader.size));
  json.Key("data_start");
  json.Int(static_cast<long long>(reader.dataStart));
  json.EndObject();
}

// A text curve's values are its texts (null where a sample has none); a date-time curve's also
// its seconds since 1970 UTC, side by side.
void WriteTextValues(JsonWriter& json, const HuxDekCurve& curve) {
  // The curve must have text, as the pointer is used unchecked; WriteCurve tests for it before
  // calling.
  const CurveText& text = *curve.GetText();
  json.Key("values");
  json.BeginArray(true);
  for (int i = 0; i < curve.GetNumSamples(); ++i) {
    if (const std::string* word = text.At(i))
      json.Text(word->c_str());
    else
      json.Null();
  }
  json.EndArray();
  // Text of any other kind ends here, without a "seconds" key.
  if (text.GetKind() != CurveKind::DateTime) return;
  json.Key("seconds");
  json.BeginArray(true);
  for (int i = 0; i < curve.GetNumSamples(); ++i) {
    const double seconds = text.SecondsAt(i);
    // A time that is not finite has no JSON spelling. Writing null rather than skipping it keeps
    // entry i of both lists on the same sample.
    if (std::isfinite(seconds))
      json.Double(seconds);
    else
      json.Null();
  }
  json.EndArray();
}

// The stats must be those of this very curve, since nothing here checks that they belong together.
void WriteCurve(JsonWriter& json, const HuxDekCurve& curve, const CurveStats& stats,
                bool withValues, bool withKind) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(curve.GetMnem());
  json.Key("unit");
  json.Text(curve.GetUnit());
  json.Key("value");
  json.Text(curve.GetValueText());
  json.Key("desc");
  json.Text(curve.GetDesc());
  json.Key("index");
  json.Int(curve.GetIndex());
  if (withKind) {
    json.Key("kind");
    json.String(CurveKindName(curve.GetKind()));
  }
  json.Key("num_samples");
  json.Int(curve.GetNumSamples());
  json.Key("nulls");
  json.Int(stats.nulls);
  // A range needs at least one value that is not null, and a text curve has none at all. The keys
  // min and max are written either way: a curve of 100 nulls gives nulls 100, min null and max
  // null.
  const bool range = stats.values && !stats.text;
  json.Key("min");
  if (range)
    json.Float(stats.min);
  else
    json.Null();
  json.Key("max");
  if (range)
    json.Float(stats.max);
  else
    json.Null();
  if (stats.text) {
    json.Key("distinct");
    json.Int(stats.distinct);
  }
  // Text takes the place of the floats under the same "values" key, so a curve never writes both.
  if (withValues && curve.GetText()) {
    WriteTextValues(json, curve);
  } else if (withValues) {
    json.Key("values");
    json.BeginArray(true);
    const float* data = curve.GetDataPointer();
    // A curve without a data pointer gets an empty list, even when its num_samples above is
    // greater than zero.
    for (int i = 0; data && i < curve.GetNumSamples(); ++i) json.Float(data[i]);
    json.EndArray();
  }
  json.EndObject();
}

// The figures on up to threads threads: the load's, which the document does not depend on.
void WriteWell(JsonWriter& json, const HuxDekWell& well, bool withValues, bool withKind,
               int threads) {
  json.BeginObject();
  json.Key("start");
  json.Float(well.GetStart());
  json.Key("stop");
  json.Float(well.GetStop());
  json.Key("step");
  json.Float(well.GetStep());
  json.Key("null");
  json.Float(well.GetNull());
  json.Key("num_samples");
  json.Int(well.GetNumSamples());
  json.Key("params");
  json.BeginArray();
  for (int i = 0; i < well.GetNumParams(); ++i) WriteItem(json, *well.GetParamAt(i), true);
  json.EndArray();
  json.Key("info");
  json.BeginArray();
  for (int i = 0; i < well.GetNumInfo(); ++i) WriteItem(json, *well.GetInfoAt(i), false);
  json.EndArray();
  json.Key("curves");
  json.BeginArray();
  // The figures for all curves are computed once, before the loop, and entry i belongs to curve i.
  const std::vector<CurveStats> stats = ComputeCurveStats(well, threads);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    WriteCurve(json, *well.GetCurveAt(i), stats[static_cast<std::size_t>(i)], withValues, withKind);
  }
  json.EndArray();
  json.EndObject();
}

void WriteBox(JsonWriter& json, const lasload::BoxRecord& box) {
  json.BeginObject();
  json.Key("kind");
  json.String(lasload::BoxKindName(box.kind));
  json.Key("text");
  json.Text(box.text.c_str());
  json.Key("caption");
  // A box without a caption gives null, which stays distinct from a caption that is an empty
  // string.
  if (box.caption)
    json.Text(box.caption->c_str());
  else
    json.Null();
  json.Key("style");
  json.Int(box.style);
  json.Key("answer");
  json.Int(box.answer);
  json.EndObject();
}

}  // namespace

// The other two overloads end up here, so a file and a string get the same document. The outcome
// must hold a well whatever its status, because the well is dereferenced below even after a failed
// load.
void WriteJson(JsonWriter& json, const lasload::LoadOutcome& outcome, bool withValues) {
  json.BeginObject();
  json.Key("file");
  json.Text(outcome.path.c_str());
  json.Key("format");
  json.String(lasload::FormatName(outcome.format));
  json.Key("profile");
  json.String(outcome.settings.ProfileName());
  json.Key("status");
  json.String(lasload::StatusName(outcome.status));
  // Only a load that raised errors has a loss, and only then the key.
  if (outcome.loss) {
    json.Key("loss");
    json.Text(outcome.loss->c_str());
  }
  // The keys thrown, error and shortfall are present in every document and hold null when there is
  // nothing to tell, unlike loss and datasets, which are then left out.
  json.Key("thrown");
  if (outcome.thrown)
    json.Int(*outcome.thrown);
  else
    json.Null();
  json.Key("error");
  if (outcome.error) {
    json.BeginObject();
    json.Key("cause");
    json.Int(outcome.error->cause);
    json.Key("os_error");
    json.Int(outcome.error->osError);
    json.Key("message");
    json.Text(outcome.error->message.c_str());
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("shortfall");
  if (outcome.shortfall)
    json.Text(outcome.shortfall->c_str());
  else
    json.Null();
  json.Key("messages");
  json.BeginArray();
  for (const lasload::BoxRecord& box : outcome.boxes) WriteBox(json, box);
  json.EndArray();
  json.Key("reader");
  // The reader's state is written whatever the status, so after a load that stopped early
  // samples_read still shows how far it came.
  WriteReader(json, outcome);
  json.Key("well");
  // Under a profile that keeps text every curve says its kind, so that a reader of many files
  // finds the key on every one; a well of numbers read as designed is written as it always was.
  WriteWell(json, *outcome.well, withValues,
            outcome.settings.textValues || HasTextCurves(*outcome.well), outcome.settings.threads);
  // Only a LAS 3.0 load has the key, so that every other load's document stays as it was.
  if (outcome.las3) {
    json.Key("datasets");
    WriteJsonDataSets(json, *outcome.las3, withValues);
  }
  json.EndObject();
  // The document is finished here and not in the overloads that make the writer, so a caller
  // passing its own writer must not finish it again.
  json.Finish();
}

// The writer lives only for this call. The file stays open, and closing it is left to the caller.
void WriteJson(std::FILE* out, const lasload::LoadOutcome& outcome, bool withValues) {
  JsonWriter json(out);
  WriteJson(json, outcome, withValues);
}

void WriteJson(std::string& out, const lasload::LoadOutcome& outcome, bool withValues) {
  JsonWriter json(out);
  WriteJson(json, outcome, withValues);
}

}  // namespace lasload
