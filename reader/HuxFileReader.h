// HuxFileReader: the interface of every reader: open a file, load it into a well, save a well
// to it. It holds no state.
#pragma once

class HuxDekWell;

class HuxFileReader {
 public:
  HuxFileReader() = default;
  HuxFileReader(const HuxFileReader&) = default;
  HuxFileReader& operator=(const HuxFileReader&) = default;
  virtual ~HuxFileReader() = default;

  virtual void Open(const char* path, unsigned int mode) = 0;
  virtual void Load(HuxDekWell& well) = 0;
  virtual void Save(HuxDekWell& well) = 0;
};
