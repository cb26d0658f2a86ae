/*
 * Checks the archive's byte format, its object round trips and its refusals by storing into one
 * archive, taking the bytes and reading them through a second archive opened on them. Small
 * CObject subclasses, some registered at namespace scope and one left out, supply the cases a
 * reader can meet. Stored and Load are the two halves of a trip, and CauseOf turns the exception
 * of a failed one into a number to compare. The class registry is shared by all the tests, so a
 * test that adds a class must drop it again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/CArchive.h"
#include "platform/CException.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A creatable, serialisable class registered for the whole test program.
class Probe : public CObject {
 public:
  // The address of this record identifies the class: the registration, the kind query and the
  // requirement passed to ReadObject all take a pointer to it.
  static const CRuntimeClass classProbe;
  static CObject* Create() { return new Probe; }
  const CRuntimeClass* GetRuntimeClass() const override { return &classProbe; }
  // Both branches must name the fields in the same order, since nothing in the bytes marks which
  // is which. The value takes four bytes and the state two, the last six bytes of a stored Probe.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_nValue << m_nState;
    else
      ar >> m_nValue >> m_nState;
  }
  std::int32_t m_nValue = 0;
  std::int16_t m_nState = 0;
};
// The 2 is the schema, which is written into the stored bytes and must match when they are read.
// The last entry links to the base record, so a requirement of CObject's class also accepts a
// Probe.
const CRuntimeClass Probe::classProbe = {"Probe", sizeof(Probe), 2, &Probe::Create,
                                         &CObject::classCObject};

// Registered and creatable, but not a Probe.
class Other : public CObject {
 public:
  static const CRuntimeClass classOther;
  static CObject* Create() { return new Other; }
  const CRuntimeClass* GetRuntimeClass() const override { return &classOther; }
};
const CRuntimeClass Other::classOther = {"Other", sizeof(Other), 1, &Other::Create,
                                         &CObject::classCObject};

// Creatable but never registered.
class Stranger : public CObject {
 public:
  static const CRuntimeClass classStranger;
  static CObject* Create() { return new Stranger; }
  const CRuntimeClass* GetRuntimeClass() const override { return &classStranger; }
};
const CRuntimeClass Stranger::classStranger = {"Stranger", sizeof(Stranger), 1, &Stranger::Create,
                                               &CObject::classCObject};

// Kind queries only: no schema, no factory.
class KindOnly : public CObject {
 public:
  static const CRuntimeClass classKindOnly;
  const CRuntimeClass* GetRuntimeClass() const override { return &classKindOnly; }
};
// With a null factory there is nothing to create an object with, so reading is refused with
// badClass although the name is registered.
const CRuntimeClass KindOnly::classKindOnly = {"KindOnly", sizeof(KindOnly), 0xFFFF, nullptr,
                                               &CObject::classCObject};

// A registration ends with its object, so these are named objects at namespace scope, which live
// until the program exits. Stranger must stay out of this list, or the tests of an unknown class
// would find it.
const CClassRegistration g_probe(&Probe::classProbe);
const CClassRegistration g_other(&Other::classOther);
const CClassRegistration g_kindOnly(&KindOnly::classKindOnly);

// Gives -1 when the action throws nothing, so a missing exception shows up as a failed comparison.
// Exceptions of other types pass through to the test framework.
int CauseOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

// The caller owns what ReadObject returns, and wrapping it at once frees it even where the result
// is dropped. Null means that a null object was stored; a refusal throws instead.
std::unique_ptr<CObject> Load(const Bytes& bytes, const CRuntimeClass* required) {
  CArchive in(bytes.data(), bytes.size());
  return std::unique_ptr<CObject>(in.ReadObject(required));
}

Bytes Stored(const CObject* object) {
  CArchive out;
  out.WriteObject(object);
  return out.GetBytes();
}

}  // namespace

TEST(CArchive, IntegersAreLittleEndianAndReadBack) {
  CArchive out;
  out << static_cast<std::int8_t>(-2) << static_cast<std::uint8_t>(0xAB)
      << static_cast<std::int16_t>(-2) << static_cast<std::uint16_t>(0x1234)
      << static_cast<std::int32_t>(-2) << static_cast<std::uint32_t>(0x01020304);
  // The low byte comes first and nothing is padded: -2 is FE, FE FF or FE FF FF FF by width,
  // 0x1234 is 34 12, and the sizes 1+1+2+2+4+4 give 14 bytes.
  const Bytes want = {0xFE, 0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFE,
                      0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(out.GetBytes(), want);

  CArchive in(want.data(), want.size());
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  in >> i8 >> u8 >> i16 >> u16 >> i32 >> u32;
  EXPECT_EQ(i8, -2);
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(u32, 0x01020304u);
  // All 14 bytes are used up, so even a one-byte read must throw.
  EXPECT_EQ(CauseOf([&] { in >> u8; }), CArchiveException::endOfFile);
}

TEST(CArchive, ObjectRoundTripThroughTheRegisteredClass) {
  Probe probe;
  probe.m_nValue = 0x0A0B0C0D;
  probe.m_nState = 101;
  const Bytes bytes = Stored(&probe);
  // Object tag FF FF, schema 2, name length 5, the five letters without a terminator, then the
  // value and 101 (0x65), low byte first: 17 bytes.
  const Bytes want = {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00, 'P',  'r', 'o',
                      'b',  'e',  0x0D, 0x0C, 0x0B, 0x0A, 0x65, 0x00};
  EXPECT_EQ(bytes, want);

  const auto back = Load(bytes, &Probe::classProbe);
  ASSERT_NE(back, nullptr);
  // This one is an ASSERT because the casts below are valid only if the object really is a Probe.
  ASSERT_EQ(back->IsKindOf(&Probe::classProbe), 1);
  EXPECT_EQ(static_cast<Probe*>(back.get())->m_nValue, 0x0A0B0C0D);
  EXPECT_EQ(static_cast<Probe*>(back.get())->m_nState, 101);
  EXPECT_NE(Load(bytes, &CObject::classCObject), nullptr);  // a base class is a valid requirement
  EXPECT_NE(Load(bytes, nullptr), nullptr);

  // A null object is just a zero tag of two bytes, and it loads as null without an exception even
  // when a class is required.
  const Bytes none = Stored(nullptr);
  EXPECT_EQ(none, (Bytes{0x00, 0x00}));
  EXPECT_EQ(Load(none, &Probe::classProbe), nullptr);
}

TEST(CArchive, ReadObjectRefusesWhatItCannotRecreate) {
  Probe probe;
  const Bytes probeBytes = Stored(&probe);
  Other other;
  Stranger stranger;
  Bytes reschema = probeBytes;
  // Byte 2 is the low byte of the schema, so the stored number becomes 7 while the registered
  // class still says 2.
  reschema[2] = 0x07;
  Bytes badTag = probeBytes;
  // The tag becomes 0xFF01, which is neither zero nor the object tag.
  badTag[0] = 0x01;
  KindOnly kindOnly;

  struct Row {
    const char* what;
    Bytes bytes;
    const CRuntimeClass* required;
    int cause;
  };
  const Row rows[] = {
      {"class never registered", Stored(&stranger), &Probe::classProbe,
       CArchiveException::badClass},
      {"registered, not of the required kind", Stored(&other), &Probe::classProbe,
       CArchiveException::badClass},
      {"registered, not creatable", Stored(&kindOnly), nullptr, CArchiveException::badClass},
      {"stored schema differs", reschema, &Probe::classProbe, CArchiveException::badSchema},
      {"neither a null nor an object tag", badTag, nullptr, CArchiveException::badClass},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CauseOf([&] { Load(r.bytes, r.required); }), r.cause) << r.what;
  }

  // Every cut of a good object runs out of bytes, and nothing created on the way leaks.
  for (std::size_t n = 0; n < probeBytes.size(); ++n) {
    // The tag, schema, length and name take 2+2+2+5 = 11 bytes, so cuts of 11 to 16 bytes fail
    // while the fields are being read, when an object already exists and has to be freed.
    const Bytes cut(probeBytes.begin(), probeBytes.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(CauseOf([&] { Load(cut, &Probe::classProbe); }), CArchiveException::endOfFile)
        << "cut at " << n;
  }
}

TEST(CArchive, ARegistrationLastsAsLongAsItsObject) {
  Stranger stranger;
  const Bytes bytes = Stored(&stranger);
  EXPECT_EQ(CRuntimeClass::FromName("Stranger"), nullptr);
  {
    // Leaving the block destroys this object, and the class name leaves the registry with it.
    const CClassRegistration registered(&Stranger::classStranger);
    EXPECT_EQ(CRuntimeClass::FromName("Stranger"), &Stranger::classStranger);
    EXPECT_NE(Load(bytes, &Stranger::classStranger), nullptr);
  }
  EXPECT_EQ(CRuntimeClass::FromName("Stranger"), nullptr);
  // The bytes are the ones that loaded inside the block and no class is required, so only the
  // missing registration can cause this refusal.
  EXPECT_EQ(CauseOf([&] { Load(bytes, nullptr); }), CArchiveException::badClass);
}

TEST(CArchive, DirectionIsFixedAtConstruction) {
  CArchive out;
  EXPECT_EQ(out.IsStoring(), 1);
  std::uint16_t v = 0;
  // The archive holds no bytes either, yet the cause is generic and not endOfFile: the wrong
  // direction is what gets reported.
  EXPECT_EQ(CauseOf([&] { out >> v; }), CArchiveException::generic);

  const unsigned char byte = 1;
  CArchive in(&byte, 1);
  EXPECT_EQ(in.IsLoading(), 1);
  EXPECT_EQ(CauseOf([&] { in << v; }), CArchiveException::generic);
}
