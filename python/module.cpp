// The compiled half of the lasload Python package: the load and the save with the GIL released,
// the well's values as numpy arrays over the curves' own storage, the command's json and info
// outputs of a load, and the catalog's parts. The Python half (lasload/__init__.py) gives it its
// interface. The parts are in the files Module.h names; this one gathers them, with the words
// every host takes and the file errors as Python's own.
#include "python/Module.h"

#include <cerrno>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "export/TextOut.h"
#include "host/LoadFile.h"
#include "lasload/Version.h"
#include "platform/CException.h"

namespace lasload_python {

std::string Utf8(const char* text) { return lasload::ToUtf8(text); }

std::string EncodedPath(const py::handle& path) {
  std::string encoded = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
  if (encoded.find('\0') != std::string::npos) throw py::value_error("embedded null byte");
  return encoded;
}

std::vector<std::string> EncodedPaths(const py::handle& paths) {
  if (py::isinstance<py::str>(paths) || py::isinstance<py::bytes>(paths))
    throw py::type_error("expected a sequence of paths, not a single path");
  std::vector<std::string> encoded;
  for (const py::handle path : py::iter(paths)) encoded.push_back(EncodedPath(path));
  return encoded;
}

py::str DecodedPath(const std::string& bytes) {
  PyObject* decoded =
      PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
  if (!decoded) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

py::list DecodedPaths(const std::vector<std::string>& paths) {
  py::list decoded;
  for (const std::string& path : paths) decoded.append(DecodedPath(path));
  return decoded;
}

void RaiseRuntimeError(const std::string& message) {
  PyErr_SetObject(PyExc_RuntimeError, DecodedPath(message).ptr());
  throw py::error_already_set();
}

int ClampedInt(const py::int_& value) {
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
  if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
  if (overflow > 0 || n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (overflow < 0 || n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(n);
}

std::string Choices(const std::vector<std::string>& words, const char* other) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() && !other ? " or " : ", ";
    text += "\"" + words[i] + "\"";
  }
  if (other) text += std::string(" or ") + other;
  return text;
}

namespace {

// The error number of a file error: the system's when it gave one, else the nearest to the
// cause; 0 for a cause that has none.
int ErrnoOf(const lasload::FileError& error) {
  if (error.osError > 0) return static_cast<int>(error.osError);
  switch (error.cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
      return ENOENT;
    case CFileException::tooManyOpenFiles:
      return EMFILE;
    case CFileException::accessDenied:
    case CFileException::sharingViolation:
    case CFileException::lockViolation:
      return EACCES;
    case CFileException::invalidFile:
      return EINVAL;
    case CFileException::directoryFull:
    case CFileException::diskFull:
      return ENOSPC;
    case CFileException::badSeek:
      return ESPIPE;
    case CFileException::hardIO:
    case CFileException::endOfFile:
      return EIO;
    default:
      return 0;
  }
}

// Sets the Python error: OSError(errno, message, filename), which gives the subclass of the
// number (FileNotFoundError for ENOENT...). Raises nothing itself, for the translator.
void SetOsError(const lasload::FileError& error, py::handle filename) {
  const int number = ErrnoOf(error);
  const py::object code = number ? py::object(py::int_(number)) : py::object(py::none());
  const py::object message = py::str(Utf8(error.message.c_str()));
  PyObject* raised = PyObject_CallFunctionObjArgs(PyExc_OSError, code.ptr(), message.ptr(),
                                                  filename.ptr(), nullptr);
  if (!raised) return;  // the call's own error is set
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(raised)), raised);
  Py_DECREF(raised);
}

// For a CFileException that reaches Python without a path object of the caller's: the file the
// exception names, decoded as os.fsdecode does.
void TranslateFileError(std::exception_ptr thrown) {
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const CFileException& e) {
    py::object filename = py::none();
    if (!e.m_strFileName.IsEmpty()) {
      PyObject* decoded = PyUnicode_DecodeFSDefault(e.m_strFileName.c_str());
      if (decoded)
        filename = py::reinterpret_steal<py::object>(decoded);
      else
        PyErr_Clear();
    }
    SetOsError(lasload::FileErrorOf(e), filename);
  }
}

py::tuple Words(const std::vector<std::string>& words) { return py::tuple(py::cast(words)); }

}  // namespace

void RaiseOsError(const lasload::FileError& error, py::handle filename) {
  SetOsError(error, filename);
  throw py::error_already_set();
}

}  // namespace lasload_python

PYBIND11_MODULE(_lasload, m) {
  namespace lp = lasload_python;
  m.doc() = "The compiled part of lasload; use the lasload package itself.";
  m.attr("__version__") = LASLOAD_VERSION;
  // The words read, write and the catalog take, in the order a help text gives them.
  m.attr("FORMATS") = lp::Words(lasload::FormatWords());
  m.attr("ANSWERS") = lp::Words(lasload::AnswerWords());
  m.attr("PROFILES") = lp::Words(lasload::ProfileWords());
  pybind11::register_exception_translator(&lp::TranslateFileError);

  lp::LoadClass load = lp::AddLoad(m);
  lp::AddOutputs(m, load);
  lp::AddLasText(m);
  lp::AddPlot(m, load);
#ifdef LASLOAD_HAVE_CATALOG
  lp::AddCatalog(m);
#endif
}
