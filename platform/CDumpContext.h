// CDumpContext: where CObject::Dump writes its diagnostic text (a std::ostream, standard error
// by default).
#pragma once

#include <iostream>

class CDumpContext {
 public:
  explicit CDumpContext(std::ostream& out = std::cerr) : m_out(out) {}
  template <class T>
  CDumpContext& operator<<(const T& value) {
    m_out << value;
    return *this;
  }

 private:
  std::ostream& m_out;
};
