// The compiled half of the lasload Python package: the load and the save with the GIL released,
// the well's values as numpy arrays over the curves' own storage, and the command's json and info
// outputs of a load. The Python half (lasload/__init__.py) gives it its interface.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/Outputs.h"
#include "export/TextOut.h"
#include "host/LoadFile.h"
#include "host/SaveFile.h"
#include "lasload/Version.h"
#include "platform/CException.h"
#include "platform/MessageBox.h"
#ifdef LASLOAD_HAVE_CATALOG
#include "catalog/CatalogDb.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogWalk.h"
#endif
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace py = pybind11;

namespace {

// A value the NaN pass turned into NaN although it was not the well's null: the reader's fill
// under another NULL, or a NaN the file itself held. Kept so that the well can be given back
// as it was read, for the json document and for a save.
struct Displaced {
  int index;
  float value;
};

// One load: its outcome, the well in it, and what the NaN pass changed.
struct Load {
  lasload::LoadOutcome outcome;
  bool nulls_as_nan = false;
  std::vector<std::vector<Displaced>> displaced;  // per curve, by index
};

using LoadPtr = std::shared_ptr<Load>;

std::string Utf8(const char* text) { return lasload::ToUtf8(text); }

// One pass over every value: the well's null and the reader's fill become NaN.
void NullsToNan(Load& load) {
  HuxDekWell& well = *load.outcome.well;
  const float null = well.GetNull();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  load.displaced.assign(static_cast<std::size_t>(well.GetNumCurves()), {});
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    HuxDekCurve& curve = *well.GetCurveAt(c);
    float* data = curve.GetDataPointer();
    auto& displaced = load.displaced[static_cast<std::size_t>(c)];
    const int n = data ? curve.GetNumSamples() : 0;
    // Most curves have nothing to keep aside: a count, then a select, both vectorised.
    int others = 0;
    for (int i = 0; i < n; ++i) {
      const float v = data[i];
      others += (v != v) | (v == kDekNullValue && v != null);
    }
    if (others == 0) {
      for (int i = 0; i < n; ++i) {
        const float v = data[i];
        data[i] = v == null || v == kDekNullValue ? nan : v;
      }
      continue;
    }
    for (int i = 0; i < n; ++i) {
      const float v = data[i];
      if (v == null) {
        data[i] = nan;
      } else if (v == kDekNullValue) {
        displaced.push_back({i, v});
        data[i] = nan;
      } else if (std::isnan(v)) {
        displaced.push_back({i, v});
      }
    }
  }
  load.nulls_as_nan = true;
}

// A copy of the well with the nulls as they were read: each NaN is the well's null again,
// unless the file gave that value otherwise.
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
  const float null = well.GetNull();
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    auto restored = std::make_unique<HuxDekCurve>(*copy, curve.GetNumSamples(), curve.GetIndex(),
                                                  curve.GetMnem(), curve.GetUnit(),
                                                  curve.GetValueText(), curve.GetDesc());
    const float* from = curve.GetDataPointer();
    float* to = restored->GetDataPointer();
    const auto& displaced = load.displaced[static_cast<std::size_t>(c)];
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
    copy->AddCurve(std::move(restored));
  }
  copy->SetStart(well.GetStart());
  copy->SetStop(well.GetStop());
  copy->SetStep(well.GetStep());
  copy->SetNull(well.GetNull());
  copy->SetNumSamples(well.GetNumSamples());
  return copy;
}

// The outcome with the well as read, for the outputs that must match the command's.
struct OutcomeAsRead {
  explicit OutcomeAsRead(const Load& load) {
    if (!load.nulls_as_nan) {
      outcome = &load.outcome;
      return;
    }
    const lasload::LoadOutcome& from = load.outcome;
    copy.path = from.path;
    copy.format = from.format;
    copy.settings = from.settings;
    copy.status = from.status;
    copy.thrown = from.thrown;
    copy.error = from.error;
    copy.shortfall = from.shortfall;
    copy.boxes = from.boxes;
    copy.reader = from.reader;
    copy.well = WellAsRead(load);
    outcome = &copy;
  }
  lasload::LoadOutcome copy;
  const lasload::LoadOutcome* outcome = nullptr;
};

// What a stdio writer writes, as a string (the command's outputs write to streams).
template <class Write>
std::string Captured(Write write) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  if (!file) throw std::runtime_error("cannot open a temporary file");
  write(file.get());
  std::string text;
  std::rewind(file.get());
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  if (std::ferror(file.get())) throw std::runtime_error("cannot read a temporary file");
  return text;
}

lasload::InputFormat FormatOf(const std::string& name) {
  for (const lasload::InputFormat format :
       {lasload::InputFormat::Auto, lasload::InputFormat::Las, lasload::InputFormat::Binary}) {
    if (name == lasload::FormatName(format)) return format;
  }
  throw py::value_error("format must be \"auto\", \"las\" or \"binary\", not \"" + name + "\"");
}

LoadPtr Read(const std::string& path, const py::object& answer, const std::string& profile,
             const std::string& format, bool nan, int threads) {
  lasload::LoadOptions options;
  options.format = FormatOf(format);
  if (!ReadSettings::FromName(profile, options.settings))
    throw py::value_error("profile must be \"design\", \"standard\" or \"lenient\", not \"" +
                          profile + "\"");
  if (threads < 1) throw py::value_error("threads must be at least 1");
  options.settings.threads = threads;
  // The answerer runs on this thread with the GIL released; it holds the callable by pointer so
  // that copies of it touch no Python object.
  const py::object* ask = nullptr;
  std::exception_ptr failure;
  if (py::isinstance<py::str>(answer)) {
    const std::string policy = answer.cast<std::string>();
    if (policy == "yes")
      options.answers = lasload::AnswerPolicy::Yes;
    else if (policy != "no")
      throw py::value_error("answer must be \"yes\", \"no\" or a callable, not \"" + policy + "\"");
  } else if (PyCallable_Check(answer.ptr())) {
    ask = &answer;
    options.answerer = [ask, &failure](const CMessageBoxRequest& request) {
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
        // The load goes on to its end as a "no" would take it; the error is raised after.
        failure = std::current_exception();
        return DefaultAnswer(request.style);
      }
    };
  } else {
    throw py::type_error("answer must be \"yes\", \"no\" or a callable");
  }

  auto load = std::make_shared<Load>();
  {
    py::gil_scoped_release released;
    load->outcome = lasload::LoadFile(path, options);
    if (nan && load->outcome.status != lasload::LoadStatus::FileError) NullsToNan(*load);
  }
  if (failure) std::rethrow_exception(failure);
  return load;
}

// Saves the well; a file error comes back as (cause, OS error number, message), none on success.
py::object Write(const LoadPtr& load, const std::string& path, const std::string& format) {
  const bool binary = format == "binary";
  if (!binary && format != "las")
    throw py::value_error("format must be \"las\" or \"binary\", not \"" + format + "\"");
  std::optional<lasload::FileError> failed;
  {
    py::gil_scoped_release released;
    std::unique_ptr<HuxDekWell> restored;
    if (load->nulls_as_nan) restored = WellAsRead(*load);
    HuxDekWell& well = restored ? *restored : *load->outcome.well;
    // The writers tell nothing in boxes today; any they did show would be answered unattended
    // here rather than by whatever handler the process has.
    const ThreadMessageBoxHandler handler(
        [](const CMessageBoxRequest& request) { return DefaultAnswer(request.style); });
    try {
      lasload::SaveFile(path, well,
                        binary ? lasload::SaveFormat::Binary : lasload::SaveFormat::Las);
    } catch (const CFileException& e) {
      failed = lasload::FileErrorOf(e);
    }
  }
  if (!failed) return py::none();
  return py::make_tuple(failed->cause, failed->osError, failed->message);
}

py::array CurveValues(const LoadPtr& load, int i, py::handle owner) {
  HuxDekCurve& curve = *load->outcome.well->GetCurveAt(i);
  float* data = curve.GetDataPointer();
  const py::ssize_t n = data ? curve.GetNumSamples() : 0;
  if (!data) return py::array_t<float>(0);
  // The array views the curve's storage and keeps the load alive through its base.
  return py::array_t<float>({n}, {static_cast<py::ssize_t>(sizeof(float))}, data, owner);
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

py::dict Summary(const Load& load) {
  const lasload::LoadOutcome& outcome = load.outcome;
  const HuxDekWell& well = *outcome.well;
  py::dict d;
  d["file"] = Utf8(outcome.path.c_str());
  d["format"] = lasload::FormatName(outcome.format);
  d["profile"] = outcome.settings.ProfileName();
  d["status"] = lasload::StatusName(outcome.status);
  d["thrown"] = outcome.thrown ? py::object(py::int_(*outcome.thrown)) : py::object(py::none());
  if (outcome.error) {
    d["error"] = py::make_tuple(outcome.error->cause, outcome.error->osError,
                                Utf8(outcome.error->message.c_str()));
  } else {
    d["error"] = py::none();
  }
  d["shortfall"] = outcome.shortfall ? py::object(py::str(*outcome.shortfall)) : py::none();
  py::list boxes;
  for (const lasload::BoxRecord& box : outcome.boxes) {
    boxes.append(py::make_tuple(
        lasload::BoxKindName(box.kind), Utf8(box.text.c_str()),
        box.caption ? py::object(py::str(Utf8(box.caption->c_str()))) : py::object(py::none()),
        box.style, box.answer));
  }
  d["messages"] = boxes;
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
                                 curve.GetIndex()));
  }
  d["curves"] = curves;
  return d;
}

}  // namespace

#ifdef LASLOAD_HAVE_CATALOG
void AddCatalog(py::module_& m) {
  namespace cat = lasload_catalog;
  m.def(
      "catalog_walk",
      [](const std::vector<std::string>& roots) {
        cat::WalkResult walk;
        {
          py::gil_scoped_release released;
          walk = cat::Walk(roots);
        }
        return py::make_tuple(walk.files, walk.problems, walk.unreadable, walk.rootMissing);
      },
      py::arg("roots"),
      "The files `lasload catalog` takes under the roots: (files, problems, unreadable folders, "
      "whether a root is missing).");
  m.def(
      "catalog_rows",
      [](const std::vector<std::string>& paths, const std::string& profile,
         const std::string& answer, const std::string& format, bool data, bool check) {
        const cat::CatalogOptions options{profile, answer, format, data, check};
        std::vector<std::string> encoded;
        {
          py::gil_scoped_release released;
          for (const std::string& path : paths)
            encoded.push_back(cat::Encode(cat::BuildRows(path, options)));
        }
        std::vector<py::bytes> out(encoded.begin(), encoded.end());
        return out;
      },
      py::arg("paths"), py::arg("profile"), py::arg("answer"), py::arg("format"), py::arg("data"),
      py::arg("check") = false,
      "Loads each file and gives its catalog rows, encoded for CatalogDb.write.");
  py::class_<cat::CatalogDb>(m, "CatalogDb", "The database `lasload catalog` writes.")
      .def(py::init([](const std::string& path, int batch) {
             auto db = std::make_unique<cat::CatalogDb>();
             std::string error;
             if (!db->Open(path, error)) throw std::runtime_error(path + ": " + error);
             db->SetBatch(batch);
             return db;
           }),
           py::arg("path"), py::arg("batch") = 500)
      .def(
          "stale",
          [](cat::CatalogDb& db, const std::vector<std::string>& files, const std::string& profile,
             const std::string& answer, bool data, bool check) {
            return db.Stale(files, cat::CatalogOptions{profile, answer, "auto", data, check});
          },
          py::arg("files"), py::arg("profile"), py::arg("answer"), py::arg("data"),
          py::arg("check") = false, "For each file, whether it must be loaded.")
      .def(
          "write",
          [](cat::CatalogDb& db, const py::bytes& encoded) {
            char* data = nullptr;
            Py_ssize_t size = 0;
            if (PyBytes_AsStringAndSize(encoded.ptr(), &data, &size) != 0)
              throw py::error_already_set();
            bool loaded = false;
            std::string error;
            if (!db.Write(std::string_view(data, static_cast<std::size_t>(size)), loaded, error))
              throw std::runtime_error(error);
            return loaded;
          },
          py::arg("rows"), "Writes one file's encoded rows; returns whether it loaded.")
      .def(
          "prune",
          [](cat::CatalogDb& db, const std::vector<std::string>& roots,
             const std::vector<std::string>& found, const std::vector<std::string>& unreadable) {
            std::string error;
            const int n = db.Prune(roots, found, unreadable, error);
            if (n < 0) throw std::runtime_error(error);
            return n;
          },
          py::arg("roots"), py::arg("found"), py::arg("unreadable"))
      .def("commit", [](cat::CatalogDb& db) {
        std::string error;
        if (!db.Commit(error)) throw std::runtime_error(error);
      });
}
#endif

PYBIND11_MODULE(_lasload, m) {
  m.doc() = "The compiled part of lasload; use the lasload package itself.";
  m.attr("__version__") = LASLOAD_VERSION;

  py::class_<Load, LoadPtr>(m, "Load", "One load of a file: the outcome and the well.")
      .def("summary", &Summary, "How the load ended and what the header gave, as plain values.")
      .def(
          "values",
          [](py::object self, int i) {
            const LoadPtr load = self.cast<LoadPtr>();
            if (i < 0 || i >= load->outcome.well->GetNumCurves())
              throw py::index_error("no curve " + std::to_string(i));
            return CurveValues(load, i, self);
          },
          py::arg("i"), "The values of curve i: a float32 array over the well's own storage.")
      .def_property_readonly("nulls_as_nan", [](const Load& load) { return load.nulls_as_nan; })
      .def(
          "json",
          [](const Load& load, bool values) {
            return Captured([&](std::FILE* out) {
              const OutcomeAsRead asRead(load);
              lasload::WriteJson(out, *asRead.outcome, values);
            });
          },
          py::arg("values") = true, "The document of `lasload json`, as text.")
      .def(
          "info",
          [](const Load& load) {
            return Captured([&](std::FILE* out) { lasload::WriteInfo(out, load.outcome, false); });
          },
          "What `lasload info` prints, as text.");

  m.def("read", &Read, py::arg("path"), py::arg("answer"), py::arg("profile"), py::arg("format"),
        py::arg("nan"), py::arg("threads"), "Loads a file; see lasload.read.");
  m.def("write", &Write, py::arg("load"), py::arg("path"), py::arg("format"),
        "Saves a load's well; returns None, or (cause, os_error, message) of a file error.");
#ifdef LASLOAD_HAVE_CATALOG
  AddCatalog(m);
#endif
}
