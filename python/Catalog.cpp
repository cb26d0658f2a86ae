// The catalog's parts for lasload.catalog: the walk, the rows of a batch of files, and the
// database, each the command's own code. Paths cross as the file system has them: they come in
// as os.fsencode gives them and go out as os.fsdecode gives them, so that a name that is not
// UTF-8 makes the round trip.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogDb.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogWalk.h"
#include "python/Module.h"

namespace lasload_python {

namespace {

namespace cat = lasload_catalog;

// Binds the database class. The library reports failure through a return value and an error
// string, which the lambdas here turn into a Python RuntimeError.
void AddDatabase(py::module_& m) {
  py::class_<cat::CatalogDb>(m, "CatalogDb", "The database `lasload catalog` writes.")
      .def(py::init([](const py::object& path, const py::int_& batch) {
             // Kept in a variable because both Open and the error message need it.
             const std::string encoded = EncodedPath(path);
             auto db = std::make_unique<cat::CatalogDb>();
             std::string error;
             if (!db->Open(encoded, error)) RaiseRuntimeError(encoded + ": " + error);
             // The batch comes in as a Python int, so one too large for a C++ int reaches
             // ClampedInt instead of failing in pybind11's argument conversion.
             db->SetBatch(ClampedInt(batch));
             return db;
           }),
           py::arg("path"), py::arg("batch") = 500)
      .def(
          "stale",
          [](cat::CatalogDb& db, const py::object& files, const std::string& profile,
             const std::string& answer, bool data, bool check) {
            // The format is fixed at "auto" here, while catalog_rows takes it from the caller.
            return db.Stale(EncodedPaths(files),
                            cat::CatalogOptions{profile, answer, "auto", data, check});
          },
          py::arg("files"), py::arg("profile"), py::arg("answer"), py::arg("data"),
          py::arg("check") = false, "For each file, whether it must be loaded.")
      .def(
          "write",
          [](cat::CatalogDb& db, const py::bytes& encoded) {
            char* data = nullptr;
            Py_ssize_t size = 0;
            // This gives a pointer into the bytes object, not a copy. It holds for the call
            // because the argument keeps the object alive, and the explicit size lets rows contain
            // zero bytes.
            if (PyBytes_AsStringAndSize(encoded.ptr(), &data, &size) != 0)
              throw py::error_already_set();
            bool loaded = false;
            std::string error;
            // There are two separate results: a failed write raises, while loaded tells the caller
            // whether the file behind the written rows had loaded.
            if (!db.Write(std::string_view(data, static_cast<std::size_t>(size)), loaded, error))
              RaiseRuntimeError(error);
            return loaded;
          },
          py::arg("rows"), "Writes one file's encoded rows; returns whether it loaded.")
      .def(
          "prune",
          [](cat::CatalogDb& db, const py::object& roots, const py::object& found,
             const py::object& unreadable) {
            std::string error;
            const int n =
                db.Prune(EncodedPaths(roots), EncodedPaths(found), EncodedPaths(unreadable), error);
            // A negative count is the failure signal; zero is an ordinary result.
            if (n < 0) RaiseRuntimeError(error);
            return n;
          },
          py::arg("roots"), py::arg("found"), py::arg("unreadable"))
      .def("commit", [](cat::CatalogDb& db) {
        std::string error;
        if (!db.Commit(error)) RaiseRuntimeError(error);
      });
}

}  // namespace

void AddCatalog(py::module_& m) {
  m.def(
      "catalog_walk",
      [](const py::object& roots) {
        // The paths are converted before the GIL is released, since that reads Python objects.
        const std::vector<std::string> encoded = EncodedPaths(roots);
        cat::WalkResult walk;
        {
          // Other Python threads can run during the walk. The inner block ends before the tuple is
          // built, because making Python objects needs the GIL again; walk is declared outside it
          // to outlive the block.
          py::gil_scoped_release released;
          walk = cat::Walk(encoded);
        }
        return py::make_tuple(DecodedPaths(walk.files), DecodedPaths(walk.problems),
                              DecodedPaths(walk.unreadable), walk.rootMissing);
      },
      py::arg("roots"),
      "The files `lasload catalog` takes under the roots: (files, problems, unreadable folders, "
      "whether a root is missing).");
  m.def(
      "catalog_rows",
      [](const py::object& paths, const std::string& profile, const std::string& answer,
         const std::string& format, bool data, bool check) {
        const std::vector<std::string> files = EncodedPaths(paths);
        const cat::CatalogOptions options{profile, answer, format, data, check};
        // Plain strings, not py::bytes, because they are filled while the GIL is released. There
        // is one entry per path, in the order of the paths.
        std::vector<std::string> encoded;
        {
          // Released once for the whole batch, so nothing in the loop may touch a Python object.
          py::gil_scoped_release released;
          for (const std::string& path : files)
            encoded.push_back(cat::Encode(cat::BuildRows(path, options)));
        }
        // With the GIL held again, each string is copied into a bytes object of its own.
        std::vector<py::bytes> out(encoded.begin(), encoded.end());
        return out;
      },
      py::arg("paths"), py::arg("profile"), py::arg("answer"), py::arg("format"), py::arg("data"),
      py::arg("check") = false,
      "Loads each file and gives its catalog rows, encoded for CatalogDb.write.");
  AddDatabase(m);
}

}  // namespace lasload_python
