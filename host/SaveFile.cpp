#include "host/SaveFile.h"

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

}  // namespace lasload
