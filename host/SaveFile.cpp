#include "host/SaveFile.h"

#include <filesystem>
#include <system_error>

#include "las3/Las3Document.h"
#include "las3/Las3Writer.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/ReplaceFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "util/UnwritableText.h"

namespace lasload {

namespace {

// Whether another file can take the place of the one at path: a regular file, or none yet. What
// else a name holds (a device such as /dev/null, a pipe, a folder) is written in place, as before:
// a file put in its stead would take the device's name, and a folder fails either way.
bool Replaceable(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
  return type == std::filesystem::file_type::regular ||
         type == std::filesystem::file_type::not_found;
}

// Runs write on the file to fill (a temporary file beside path, put in its place once write and
// the flush behind it succeeded) and says any failure of the path, whichever of the files it was.
template <class Write>
void WriteReplacing(const std::string& path, SaveTarget target, Write&& write) {
  try {
    if (target == SaveTarget::Direct || !Replaceable(path)) return write(path);
    // A link keeps leading where it did: a save writes what it names, as a write in place would.
    ReplaceFile file(path, ReplaceFile::FollowLink);
    write(file.TempPath());
    file.Commit();
  } catch (const CUnwritableText&) {
    throw;  // it names the value that cannot be written, and the host the file
  } catch (const CFileException& e) {
    throw CFileException(e.m_cause, e.m_lOsError, path.c_str());
  }
}

template <class Writer>
int SaveWith(const std::string& path, HuxDekWell& well, SaveTarget target) {
  int samples = 0;
  WriteReplacing(path, target, [&](const std::string& written) {
    Writer writer;
    writer.Open(written.c_str(), CFile::modeCreate | CFile::modeWrite);
    writer.Save(well);
    writer.FinishSave();
    samples = writer.GetNumSamples();
  });
  return samples;
}

}  // namespace

int SaveFile(const std::string& path, HuxDekWell& well, SaveFormat format, SaveTarget target) {
  return format == SaveFormat::Binary ? SaveWith<HuxReaderPim>(path, well, target)
                                      : SaveWith<HuxReaderLAS>(path, well, target);
}

int SaveFile(const std::string& path, const las3::Document& document, SaveTarget target) {
  const std::string text = las3::WriteText(document);
  WriteReplacing(path, target, [&](const std::string& written) {
    CFile file(written.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(text.data(), text.size());
    file.Flush();
    file.Close();
  });
  const las3::DataSet* log = document.FirstLog();
  return log ? log->rows : 0;
}

}  // namespace lasload
