// A LAS file kept as its lines (lastext/LasText.h), for lasload.LasText and lasload.edit: read
// from a file or from bytes, edited, and saved through the atomic replacement once the edited text
// loads as the text read did (editcheck/EditedLoad.h, the check lasload edit makes). A refused
// edit raises ValueError with the document's reason and leaves the document as it was, a save
// whose text would load otherwise raises it with how; a file error raises its OSError, as a
// load's does.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editcheck/EditedLoad.h"
#include "lastext/LasText.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/ReplaceFile.h"
#include "python/Module.h"

namespace lasload_python {

namespace {

using lastext::Field;
using lastext::LasText;

// The whole file's bytes; a file error raises its OSError with the caller's path.
LasText ReadText(const py::object& path) {
  const std::string source = EncodedPath(path);
  std::optional<lasload::FileError> failed;
  std::string bytes;
  {
    py::gil_scoped_release released;
    try {
      CFile file;
      CFileException error;
      if (!file.Open(source.c_str(), CFile::modeRead | CFile::typeBinary, &error)) throw error;
      char buffer[65536];
      std::size_t n;
      while ((n = file.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
      file.Close();
    } catch (const CFileException& e) {
      failed = lasload::FileErrorOf(CFileException(e.m_cause, e.m_lOsError, source.c_str()));
    }
  }
  if (failed) RaiseOsError(*failed, path);
  return LasText::Parse(std::move(bytes));
}

// Raises ValueError with the reason an edit was refused; nothing when it was not.
void Refused(const std::string& reason) {
  if (!reason.empty()) throw py::value_error(Utf8(reason.c_str()));
}

// The load that checks an edit: the profile's, the format found from the file, no question
// answered yes (a question answered no stops both loads alike).
lasload::LoadOptions CheckOptions(const std::string& profile) {
  lasload::LoadOptions options;
  if (!ReadSettings::FromName(profile, options.settings))
    throw py::value_error("profile must be " + Choices(lasload::ProfileWords()) + ", not \"" +
                          profile + "\"");
  return options;
}

// How the edited text, written to `written`, loads otherwise than the text read; empty when
// alike. Unless the edit is known to load alike, both texts are loaded from memory.
std::string EditedLoadDiffers(const LasText& text, const std::string& edited,
                              const std::string& written, const lasload::LoadOptions& load) {
  if (!text.Changed() || lasload::LoadsAlikeUnloaded(written, text, edited, load))
    return std::string();
  return lasload::CheckEditedLoad(text.ReadText(), edited, written, load);
}

// Writes the text over path, whole or not at all (the target's mode kept), once it loads as the
// text read did (ValueError with how it differs, nothing written, when it does not).
void Save(const LasText& text, const py::object& path, const std::string& profile) {
  const lasload::LoadOptions load = CheckOptions(profile);
  const std::string target = EncodedPath(path);
  const std::string bytes = text.Text();
  std::optional<lasload::FileError> failed;
  std::string differs;
  {
    py::gil_scoped_release released;
    try {
      lasload::ReplaceFile file(target);
      errno = 0;
      if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size() ||
          std::fflush(file.Stream()) != 0)
        throw CFileException(CFileException::hardIO, errno ? errno : EIO);
      differs = EditedLoadDiffers(text, bytes, file.TempPath(), load);
      if (differs.empty()) file.Commit();
    } catch (const CFileException& e) {
      failed = lasload::FileErrorOf(CFileException(e.m_cause, e.m_lOsError, target.c_str()));
    }
  }
  if (failed) RaiseOsError(*failed, path);
  Refused(differs);
}

// The field of a word of the keys (SECTION.MNEM.field).
Field FieldOf(const std::string& word) {
  static const struct {
    const char* word;
    Field field;
  } fields[] = {{"value", Field::Value},      {"unit", Field::Unit},
                {"desc", Field::Description}, {"mnem", Field::Mnemonic},
                {"format", Field::Format},    {"association", Field::Association}};
  std::vector<std::string> words;
  for (const auto& f : fields) {
    if (word == f.word) return f.field;
    words.emplace_back(f.word);
  }
  throw py::value_error("field must be " + Choices(words) + ", not \"" + word + "\"");
}

// The document's text as str: UTF-8 where it is, every other byte as Latin-1, NULs kept.
py::str Decoded(const std::string& bytes) {
  std::string text;
  std::size_t at = 0;
  for (;;) {
    const std::size_t nul = bytes.find('\0', at);
    text += Utf8(bytes.substr(at, nul - at).c_str());
    if (nul == std::string::npos) break;
    text += '\0';
    at = nul + 1;
  }
  return py::str(text);
}

// Each item as (section, mnemonic, unit, value, description, format, association, line), the
// line counted from 1 as an editor and the diff count it.
py::list Items(const LasText& text) {
  py::list items;
  for (const lastext::TextItem& item : text.GetItems()) {
    const auto get = [&](Field field) { return Utf8(text.Get(item, field).c_str()); };
    items.append(py::make_tuple(Utf8(item.section.c_str()), get(Field::Mnemonic), get(Field::Unit),
                                get(Field::Value), get(Field::Description), get(Field::Format),
                                get(Field::Association), item.line + 1));
  }
  return items;
}

py::object Get(const LasText& text, const std::string& section, const std::string& mnemonic,
               const std::string& field) {
  const Field which = FieldOf(field);
  const lastext::TextItem* item = text.Find(section, mnemonic);
  if (!item) return py::none();
  return py::str(Utf8(text.Get(*item, which).c_str()));
}

}  // namespace

void AddLasText(py::module_& m) {
  py::class_<LasText>(m, "LasText", "A LAS file as its lines; use lasload.LasText.")
      .def(py::init([](const py::bytes& bytes) { return LasText::Parse(std::string(bytes)); }),
           py::arg("data"))
      .def_static("read", &ReadText, py::arg("path"),
                  "The file's text; a file error raises its OSError.")
      .def("save", &Save, py::arg("path"), py::arg("profile"),
           "Writes the text over path, whole or not at all, once it loads as the text read did.")
      .def("to_bytes", [](const LasText& t) { return py::bytes(t.Text()); })
      .def("text", [](const LasText& t) { return Decoded(t.Text()); })
      .def("items", &Items)
      .def("version", [](const LasText& t) { return Utf8(t.Version().c_str()); })
      .def("is_las3", &LasText::IsLas3)
      .def("get", &Get, py::arg("section"), py::arg("mnemonic"), py::arg("field"))
      .def(
          "set",
          [](LasText& t, const std::string& section, const std::string& mnemonic,
             const std::string& field, const std::string& value) {
            const Field which = FieldOf(field);
            Refused(t.Set(section, mnemonic, which, value));
          },
          py::arg("section"), py::arg("mnemonic"), py::arg("field"), py::arg("value"))
      .def(
          "add",
          [](LasText& t, const std::string& section, const std::string& mnemonic,
             const std::string& unit, const std::string& value, const std::string& description) {
            Refused(t.Add(section, mnemonic, unit, value, description));
          },
          py::arg("section"), py::arg("mnemonic"), py::arg("unit"), py::arg("value"),
          py::arg("description"))
      .def(
          "delete",
          [](LasText& t, const std::string& section, const std::string& mnemonic) {
            Refused(t.Delete(section, mnemonic));
          },
          py::arg("section"), py::arg("mnemonic"))
      .def(
          "rename_curve",
          [](LasText& t, const std::string& from, const std::string& to) {
            Refused(t.RenameCurve(from, to));
          },
          py::arg("old"), py::arg("new"))
      .def(
          "set_null",
          [](LasText& t, const std::string& value, bool data) { Refused(t.SetNull(value, data)); },
          py::arg("value"), py::arg("data"))
      .def("changed", &LasText::Changed)
      .def("changed_line_count", &LasText::ChangedLineCount)
      .def(
          "unified_diff",
          [](const LasText& t, const std::string& from, const std::string& to) {
            return Decoded(t.UnifiedDiff(from, to));
          },
          py::arg("old"), py::arg("new"));
}

}  // namespace lasload_python
