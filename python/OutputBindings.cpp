// A load's outputs: the command's json document and info summary of it, and its well saved to a
// file that replaces its target only once it is whole.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "export/Outputs.h"
#include "host/SaveFile.h"
#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "python/Module.h"
#include "util/UnwritableText.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_python {

namespace {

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
    copy.loss = from.loss;
    copy.boxes = from.boxes;
    copy.reader = from.reader;
    copy.well = WellAsRead(load);
    outcome = &copy;
  }
  lasload::LoadOutcome copy;
  const lasload::LoadOutcome* outcome = nullptr;
};

// Raises the OSError of errno, saying what of the temporary file failed.
[[noreturn]] void RaiseTempFileError(const char* what) {
  const int number = errno ? errno : EIO;
  const std::string message = std::string(what) + ": " + std::strerror(number);
  PyObject* raised = PyObject_CallFunction(PyExc_OSError, "is", number, message.c_str());
  if (raised) {
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised)), raised);
    Py_DECREF(raised);
  }
  throw py::error_already_set();
}

// What a stdio writer writes, as a string (the info summary writes only to streams). A temporary
// file that cannot be opened, written or read raises its OSError.
template <class Write>
std::string Captured(Write write) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  if (!file) RaiseTempFileError("cannot open a temporary file for the summary");
  write(file.get());
  // Before the rewind, which clears the error indicator.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    RaiseTempFileError("cannot write the summary's temporary file");
  std::string text;
  std::rewind(file.get());
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  if (std::ferror(file.get())) RaiseTempFileError("cannot read the summary's temporary file");
  return text;
}

std::string Json(const Load& load, bool values) {
  std::string text;
  const OutcomeAsRead asRead(load);
  lasload::WriteJson(text, *asRead.outcome, values);
  return text;
}

// Saves the well into a temporary file beside the target and renames it into place, so that a
// failed save leaves an existing target as it was and no temporary file behind.
void Write(const LoadPtr& load, const py::object& path, const std::string& format) {
  const auto parsed = lasload::ParseFormat(format);
  if (!parsed || *parsed == lasload::InputFormat::Auto || *parsed == lasload::InputFormat::Las3)
    throw py::value_error("format must be \"" +
                          std::string(lasload::FormatName(lasload::InputFormat::Las)) + "\" or \"" +
                          lasload::FormatName(lasload::InputFormat::Binary) + "\", not \"" +
                          format + "\"");
  const lasload::SaveFormat saveFormat = *parsed == lasload::InputFormat::Binary
                                             ? lasload::SaveFormat::Binary
                                             : lasload::SaveFormat::Las;
  const std::string target = EncodedPath(path);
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
      lasload::SaveFile(target, well, saveFormat);  // replaces the target once the file is whole
    } catch (const CUnwritableText& e) {
      failed = lasload::FileErrorOf(e);  // names the value; the target is the error's filename
    } catch (const CFileException& e) {
      failed = lasload::FileErrorOf(e);  // SaveFile names the target, whichever file failed
    }
  }
  if (failed) RaiseOsError(*failed, path);
}

}  // namespace

void AddOutputs(py::module_& m, LoadClass& load) {
  load.def("json", &Json, py::arg("values") = true, "The document of `lasload json`, as text.")
      .def(
          "info",
          [](const Load& l) {
            return Captured([&](std::FILE* out) { lasload::WriteInfo(out, l.outcome, false); });
          },
          "What `lasload info` prints, as text.");
  m.def("write", &Write, py::arg("load"), py::arg("path"), py::arg("format"),
        "Saves a load's well over path, whole or not at all; a file error raises its OSError.");
}

}  // namespace lasload_python
