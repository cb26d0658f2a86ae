/*
 * Writes a well or a LAS 3.0 document to disk, replacing what the path held. A well goes through
 * the reader class of the chosen format, while a document is first turned into text in memory, so
 * a failure in that step leaves an existing file untouched.
 */
#include "host/SaveFile.h"

#include "las3/Las3Document.h"
#include "las3/Las3Writer.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"

namespace lasload {

namespace {

template <class Writer>
int SaveWith(const std::string& path, HuxDekWell& well) {
  Writer writer;
  writer.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  writer.Save(well);
  writer.FinishSave();
  return writer.GetNumSamples();
}

}  // namespace

int SaveFile(const std::string& path, HuxDekWell& well, SaveFormat format) {
  return format == SaveFormat::Binary ? SaveWith<HuxReaderPim>(path, well)
                                      : SaveWith<HuxReaderLAS>(path, well);
}

int SaveFile(const std::string& path, const las3::Document& document) {
  const std::string text = las3::WriteText(document);
  CFile file;
  CFileException error(CFileException::none, -1);
  // This Open reports failure by its return value and fills error, so the cause is thrown from
  // here.
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error))
    throw CFileException(error.m_cause, error.m_lOsError);
  file.Write(text.data(), text.size());
  file.Close();
  const las3::DataSet* log = document.FirstLog();
  return log ? log->rows : 0;
}

}  // namespace lasload
