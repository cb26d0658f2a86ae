// The load: a file read with the GIL released, its nulls made NaN in a pass on the load's threads
// (and the well as read given back from it), and its values as numpy arrays over the curves' own
// storage.
#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "export/TextOut.h"
#include "host/ExtraNulls.h"
#include "platform/MessageBox.h"
#include "python/Module.h"
#include "reader/CurveFigures.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_python {

namespace {

// On the load's threads, whose count the well does not depend on.
void NullsToNan(Load& load) {
  std::vector<std::vector<lasload::KeptValue>> kept =
      lasload::NullsToNan(*load.outcome.well, load.outcome.settings.threads);
  load.displaced.assign(kept.size(), {});
  for (std::size_t c = 0; c < kept.size(); ++c) {
    for (const lasload::KeptValue& value : kept[c])
      load.displaced[c].push_back({value.index, value.value});
  }
  load.nulls_as_nan = true;
}

// The values of one curve as read: each NaN is the well's null again, unless the file gave that
// value otherwise.
void ValuesAsRead(const HuxDekCurve& curve, const std::vector<Displaced>& displaced, float null,
                  HuxDekCurve& restored) {
  const float* from = curve.GetDataPointer();
  float* to = restored.GetDataPointer();
  std::size_t next = 0;
  for (int i = 0; from && to && i < curve.GetNumSamples(); ++i) {
    if (next < displaced.size() && displaced[next].index == i) {
      // Still NaN: the value it was; changed since the load: the change.
      to[i] = std::isnan(from[i]) ? displaced[next].value : from[i];
      ++next;
    } else {
      to[i] = std::isnan(from[i]) ? null : from[i];
    }
  }
}

// The answerer of a load whose questions go to a Python callable. It runs on the loading thread
// with the GIL released, holding the callable by pointer so that copies of it touch no Python
// object; an error of the callable is kept in failure and the load goes on as a "no" takes it.
std::function<int(const CMessageBoxRequest&)> AskerOf(const py::object* ask,
                                                      std::exception_ptr& failure) {
  return [ask, &failure](const CMessageBoxRequest& request) {
    if (lasload::KindOfBox(request.style) != lasload::BoxKind::Prompt) return int{IDOK};
    if (failure) return DefaultAnswer(request.style);
    py::gil_scoped_acquire gil;
    try {
      py::object caption =
          request.caption ? py::object(py::str(Utf8(request.caption))) : py::object(py::none());
      const py::object reply = (*ask)(py::str(Utf8(request.text)), caption);
      const int yes = PyObject_IsTrue(reply.ptr());
      if (yes < 0) throw py::error_already_set();
      return yes ? lasload::ConsentAnswer(request.style) : DefaultAnswer(request.style);
    } catch (...) {
      failure = std::current_exception();
      return DefaultAnswer(request.style);
    }
  };
}

lasload::LoadOptions OptionsOf(const std::string& profile, const std::string& format, int threads) {
  lasload::LoadOptions options;
  const auto parsed = lasload::ParseFormat(format);
  if (!parsed)
    throw py::value_error("format must be " + Choices(lasload::FormatWords()) + ", not \"" +
                          format + "\"");
  options.format = *parsed;
  if (!ReadSettings::FromName(profile, options.settings))
    throw py::value_error("profile must be " + Choices(lasload::ProfileWords()) + ", not \"" +
                          profile + "\"");
  if (threads < 1) throw py::value_error("threads must be at least 1");
  options.settings.threads = threads;
  return options;
}

// threads beyond an int are cut to its largest, which the reader cuts again to what any machine
// runs: a count is a ceiling, and the well is the same whatever it is.
// The load of a path or of bytes (load, run with the GIL released), as read's arguments ask.
template <class Loader>
LoadPtr ReadWith(const Loader& load, const py::object& path, const py::object& answer,
                 const std::string& profile, const std::string& format, bool nan,
                 const py::int_& threads, const std::vector<double>& nulls) {
  lasload::LoadOptions options = OptionsOf(profile, format, ClampedInt(threads));
  std::exception_ptr failure;
  if (py::isinstance<py::str>(answer)) {
    const std::string word = answer.cast<std::string>();
    const auto policy = lasload::ParseAnswerPolicy(word);
    if (!policy)
      throw py::value_error("answer must be " + Choices(lasload::AnswerWords(), "a callable") +
                            ", not \"" + word + "\"");
    options.answers = *policy;
  } else if (PyCallable_Check(answer.ptr())) {
    options.answerer = AskerOf(&answer, failure);
  } else {
    throw py::type_error("answer must be " + Choices(lasload::AnswerWords(), "a callable"));
  }

  auto loaded = std::make_shared<Load>();
  {
    py::gil_scoped_release released;
    loaded->outcome = load(options);
    if (!nulls.empty()) lasload::ApplyExtraNulls(*loaded->outcome.well, nulls);
    if (nan && loaded->outcome.status != lasload::LoadStatus::FileError) NullsToNan(*loaded);
  }
  if (failure) std::rethrow_exception(failure);
  if (loaded->outcome.error) RaiseOsError(*loaded->outcome.error, path);
  return loaded;
}

LoadPtr Read(const py::object& path, const py::object& answer, const std::string& profile,
             const std::string& format, bool nan, const py::int_& threads,
             const std::vector<double>& nulls) {
  const std::string encoded = EncodedPath(path);
  return ReadWith(
      [&](const lasload::LoadOptions& options) { return lasload::LoadFile(encoded, options); },
      path, answer, profile, format, nan, threads, nulls);
}

// The bytes are read where Python holds them: a bytes object cannot change, and the caller's
// reference keeps it alive while the GIL is released.
LoadPtr ReadBytes(const py::bytes& data, const py::object& name, const py::object& answer,
                  const std::string& profile, const std::string& format, bool nan,
                  const py::int_& threads, const std::vector<double>& nulls) {
  // A name only names: it is never opened, so any name a file object has will do.
  const std::string encoded = py::module_::import("os").attr("fsencode")(name).cast<std::string>();
  char* bytes = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(data.ptr(), &bytes, &size) != 0) throw py::error_already_set();
  return ReadWith(
      [&](const lasload::LoadOptions& options) {
        return lasload::LoadBytes(bytes, static_cast<std::size_t>(size), encoded, options);
      },
      name, answer, profile, format, nan, threads, nulls);
}

py::array CurveValues(const LoadPtr& load, int i, py::handle owner) {
  HuxDekCurve& curve = *load->outcome.well->GetCurveAt(i);
  float* data = curve.GetDataPointer();
  const py::ssize_t n = data ? curve.GetNumSamples() : 0;
  if (!data) return py::array_t<float>(0);
  // The array views the curve's storage and keeps the load alive through its base.
  return py::array_t<float>({n}, {static_cast<py::ssize_t>(sizeof(float))}, data, owner);
}

// A text curve's samples as str, None where a sample has none (numpy has no string dtype that
// holds text of any length, so an object array).
py::array CurveTexts(const HuxDekCurve& curve) {
  const CurveText* text = curve.GetText();
  const py::ssize_t n = text ? curve.GetNumSamples() : 0;
  py::array texts(py::dtype("O"), std::vector<py::ssize_t>{n});
  // Each word is decoded once; the samples share its str.
  std::vector<py::object> words;
  if (text) {
    for (const std::string& word : text->GetWords()) words.push_back(py::str(Utf8(word.c_str())));
  }
  auto** cells = static_cast<PyObject**>(texts.mutable_data());
  for (py::ssize_t i = 0; i < n; ++i) {
    const std::uint32_t code = i < text->GetNumSamples()
                                   ? text->GetCodes()[static_cast<std::size_t>(i)]
                                   : CurveText::kNone;
    PyObject* value = code < words.size() ? words[code].ptr() : Py_None;
    Py_INCREF(value);
    Py_XDECREF(cells[i]);
    cells[i] = value;
  }
  return texts;
}

// A date-time curve's samples as datetime64[s], NaT where the text gives no time.
py::array CurveTimes(const HuxDekCurve& curve) {
  const CurveText* text = curve.GetText();
  const py::ssize_t n = text ? curve.GetNumSamples() : 0;
  py::array_t<std::int64_t> seconds(n);
  std::int64_t* out = seconds.mutable_data();
  for (py::ssize_t i = 0; i < n; ++i) {
    const double s = text->SecondsAt(static_cast<int>(i));
    // numpy's NaT is the int64's lowest; a time beyond the int64's seconds is none either.
    out[i] = std::isfinite(s) && std::fabs(s) < 9.2e18 ? static_cast<std::int64_t>(std::floor(s))
                                                       : std::numeric_limits<std::int64_t>::min();
  }
  return seconds.attr("view")("datetime64[s]");
}

py::list Items(const HuxDekWell& well, bool numeric) {
  py::list items;
  const int n = numeric ? well.GetNumParams() : well.GetNumInfo();
  CString text;
  for (int i = 0; i < n; ++i) {
    const HuxDekParam& item = numeric ? *well.GetParamAt(i) : *well.GetInfoAt(i);
    item.GetValue(text);
    items.append(py::make_tuple(Utf8(item.GetMnem()), Utf8(item.GetUnit()), Utf8(text.c_str()),
                                Utf8(item.GetDesc())));
  }
  return items;
}

py::list Messages(const lasload::LoadOutcome& outcome) {
  py::list boxes;
  for (const lasload::BoxRecord& box : outcome.boxes) {
    boxes.append(py::make_tuple(
        lasload::BoxKindName(box.kind), Utf8(box.text.c_str()),
        box.caption ? py::object(py::str(Utf8(box.caption->c_str()))) : py::object(py::none()),
        box.style, box.answer));
  }
  return boxes;
}

py::dict Summary(const Load& load) {
  const lasload::LoadOutcome& outcome = load.outcome;
  const HuxDekWell& well = *outcome.well;
  py::dict d;
  d["file"] = Utf8(outcome.path.c_str());
  d["format"] = lasload::FormatName(outcome.format);
  d["profile"] = outcome.settings.ProfileName();
  d["status"] = lasload::StatusName(outcome.status);
  d["thrown"] = outcome.thrown ? py::object(py::int_(*outcome.thrown)) : py::object(py::none());
  d["shortfall"] = outcome.shortfall ? py::object(py::str(*outcome.shortfall)) : py::none();
  d["loss"] =
      outcome.loss ? py::object(py::str(Utf8(outcome.loss->c_str()))) : py::object(py::none());
  d["messages"] = Messages(outcome);
  const lasload::ReaderState& reader = outcome.reader;
  d["version"] = Utf8(reader.version.c_str());
  d["wrapped"] = reader.wrapped;
  d["depth_unit"] = Utf8(reader.depthUnit.c_str());
  d["num_samples"] = reader.numSamples;
  d["samples_read"] = reader.samplesStored;
  // Floats in their shortest text, which Python reads as the number the file wrote.
  d["start"] = lasload::FloatText(well.GetStart());
  d["stop"] = lasload::FloatText(well.GetStop());
  d["step"] = lasload::FloatText(well.GetStep());
  d["null"] = lasload::FloatText(well.GetNull());
  d["params"] = Items(well, true);
  d["info"] = Items(well, false);
  py::list curves;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& curve = *well.GetCurveAt(i);
    curves.append(py::make_tuple(Utf8(curve.GetMnem()), Utf8(curve.GetUnit()),
                                 Utf8(curve.GetValueText()), Utf8(curve.GetDesc()),
                                 curve.GetIndex(), CurveKindName(curve.GetKind())));
  }
  d["curves"] = curves;
  return d;
}

}  // namespace

std::unique_ptr<HuxDekWell> WellAsRead(const Load& load) {
  const HuxDekWell& well = *load.outcome.well;
  auto copy = std::make_unique<HuxDekWell>();
  for (int i = 0; i < well.GetNumParams(); ++i) {
    const HuxDekParam& item = *well.GetParamAt(i);
    copy->AddParameter(std::make_unique<HuxDekParam>(item.GetMnem(), item.GetUnit(),
                                                     item.GetValue(), item.GetDesc()));
  }
  CString text;
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    item.GetValue(text);
    copy->AddParameter(std::make_unique<HuxDekParam>(item.GetMnem(), item.GetUnit(), text.c_str(),
                                                     item.GetDesc()));
  }
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    auto restored = std::make_unique<HuxDekCurve>(*copy, curve.GetNumSamples(), curve.GetIndex(),
                                                  curve.GetMnem(), curve.GetUnit(),
                                                  curve.GetValueText(), curve.GetDesc());
    ValuesAsRead(curve, load.displaced[static_cast<std::size_t>(c)], well.GetNull(), *restored);
    // The outputs (json, info, write) show the texts as the command does.
    if (const CurveText* words = curve.GetText())
      restored->SetText(std::make_unique<CurveText>(*words));
    copy->AddCurve(std::move(restored));
  }
  copy->SetStart(well.GetStart());
  copy->SetStop(well.GetStop());
  copy->SetStep(well.GetStep());
  copy->SetNull(well.GetNull());
  copy->SetNumSamples(well.GetNumSamples());
  return copy;
}

LoadClass AddLoad(py::module_& m) {
  LoadClass load(m, "Load", "One load of a file: the outcome and the well.");
  load.def("summary", &Summary, "How the load ended and what the header gave, as plain values.")
      .def(
          "values",
          [](py::object self, const py::int_& i) {
            const LoadPtr loaded = self.cast<LoadPtr>();
            const int n = ClampedInt(i);
            if (n < 0 || n >= loaded->outcome.well->GetNumCurves())
              throw py::index_error("no curve " + py::str(py::handle(i)).cast<std::string>());
            return CurveValues(loaded, n, self);
          },
          py::arg("i"), "The values of curve i: a float32 array over the well's own storage.")
      .def(
          "texts",
          [](const Load& self, const py::int_& i) {
            const int n = ClampedInt(i);
            if (n < 0 || n >= self.outcome.well->GetNumCurves())
              throw py::index_error("no curve " + py::str(py::handle(i)).cast<std::string>());
            const HuxDekCurve& curve = *self.outcome.well->GetCurveAt(n);
            return curve.GetKind() == CurveKind::DateTime ? CurveTimes(curve) : CurveTexts(curve);
          },
          py::arg("i"),
          "The samples of text curve i: str (None where a sample has none), or datetime64[s] "
          "(NaT) for a date-time curve; empty for a number curve.")
      .def("datasets", &DataSets,
           "A LAS 3.0 load's data sets as plain values and arrays; empty for any other load.")
      .def_property_readonly("nulls_as_nan", [](const Load& l) { return l.nulls_as_nan; });
  m.def("read", &Read, py::arg("path"), py::arg("answer"), py::arg("profile"), py::arg("format"),
        py::arg("nan"), py::arg("threads"), py::arg("nulls") = std::vector<double>(),
        "Loads a file; see lasload.read. A file that cannot be read raises its OSError.");
  m.def("read_bytes", &ReadBytes, py::arg("data"), py::arg("name"), py::arg("answer"),
        py::arg("profile"), py::arg("format"), py::arg("nan"), py::arg("threads"),
        py::arg("nulls") = std::vector<double>(),
        "Loads a file's bytes, named name in the outcome and its messages; see lasload.read.");
  return load;
}

}  // namespace lasload_python
