/*
 * Checks the base object that carries a state number, how that state is archived, and the runtime
 * class records of it and of the tokenizers derived from it. Storing and loading use in-memory
 * archives: a default CArchive collects bytes, and one built on bytes reads them back. The class
 * records decide what an archive can recreate, since extraction has to create the object before it
 * loads the state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/CException.h"
#include "util/NManyTokenSplitter.h"
#include "util/NSafeObject.h"
#include "util/NTokenSplitter.h"

namespace {

// Passes the object through Serialize alone, so the result holds its fields without the class
// information that WriteObject adds.
std::vector<unsigned char> Stored(NSafeObject& object) {
  CArchive archive;
  object.Serialize(archive);
  return archive.GetBytes();
}

TEST(NSafeObject, NewObjectIsAliveAndStoresSixBytes) {
  NSafeObject object;
  EXPECT_EQ(object.GetState(), NSafeObject::StateAlive);
  EXPECT_EQ(object.IsValid(), 1);
  // Four reserved bytes of zero, then the state as 16 bits with the low byte first: 0x65 is 101,
  // StateAlive.
  EXPECT_EQ(Stored(object), (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0x65, 0x00}));
}

TEST(NSafeObject, LoadingTakesTheStateAndIgnoresTheReservedWord) {
  struct Row {
    std::vector<unsigned char> bytes;
    int state;
    int valid;
  };
  // The two last bytes are the state, so 0xC9 0x00 loads as 201. Of these rows only 100 and 102
  // are not valid; even -1 counts as valid.
  const Row rows[] = {
      {{0x00, 0x00, 0x00, 0x00, 0x65, 0x00}, 101, 1},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x64, 0x00}, 100, 0},  // reserved word not 0
      {{0x12, 0x34, 0x56, 0x78, 0x66, 0x00}, 102, 0},
      {{0x00, 0x00, 0x00, 0x00, 0xC9, 0x00}, 201, 1},
      {{0x00, 0x00, 0x00, 0x00, 0xCA, 0x00}, 202, 1},
      {{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}, -1, 1},  // signed 16-bit
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    CArchive archive(row.bytes.data(), row.bytes.size());
    NSafeObject object;
    object.Serialize(archive);
    EXPECT_EQ(object.GetState(), row.state);
    EXPECT_EQ(object.IsValid(), row.valid);
  }
}

TEST(NSafeObject, LoadingTooFewBytesThrows) {
  // One byte short: the reserved word is complete, but the state has only its low byte.
  const unsigned char bytes[] = {0, 0, 0, 0, 0x65};
  CArchive archive(bytes, sizeof bytes);
  NSafeObject object;
  EXPECT_THROW(object.Serialize(archive), CArchiveException);
}

TEST(NSafeObject, RecordIsRegisteredAndRoundTripsThroughTheArchive) {
  const CRuntimeClass* record = CRuntimeClass::FromName("NSafeObject");
  ASSERT_EQ(record, &NSafeObject::classNSafeObject);
  EXPECT_EQ(record->m_wSchema, 1u);
  EXPECT_EQ(record->m_pBaseClass, &CObject::classCObject);

  std::unique_ptr<CObject> created(record->CreateObject());
  ASSERT_TRUE(created);
  EXPECT_EQ(static_cast<NSafeObject&>(*created).GetState(), NSafeObject::StateAlive);

  CArchive out;
  out.WriteObject(created.get());
  CArchive in(out.GetBytes().data(), out.GetBytes().size());
  NSafeObject* read = nullptr;
  in >> read;
  // Extraction creates the object on the heap and the caller has to delete it, hence the owning
  // pointer.
  std::unique_ptr<NSafeObject> owned(read);
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->GetRuntimeClass(), &NSafeObject::classNSafeObject);
  EXPECT_EQ(owned->GetState(), NSafeObject::StateAlive);
}

// The splitter can be written, but its class record has no create function, so reading it back
// throws and the output pointer stays null.
TEST(NSafeObject, ExtractionRefusesAStoredClassThatIsNotCreatable) {
  NManyTokenSplitter splitter;
  CArchive out;
  out.WriteObject(&splitter);
  CArchive in(out.GetBytes().data(), out.GetBytes().size());
  NSafeObject* read = nullptr;
  EXPECT_THROW(in >> read, CArchiveException);
  EXPECT_EQ(read, nullptr);
}

TEST(NSafeObject, TokenizerRecordsAnswerKindQueries) {
  NManyTokenSplitter many;
  NTokenSplitter none;
  EXPECT_STREQ(many.GetRuntimeClass()->m_lpszClassName, "NManyTokenSplitter");
  EXPECT_STREQ(none.GetRuntimeClass()->m_lpszClassName, "NTokenSplitter");
  // Both addresses are cast to the common base because an initializer list needs a single element
  // type.
  for (const NTokenizer* t :
       {static_cast<const NTokenizer*>(&many), static_cast<const NTokenizer*>(&none)}) {
    EXPECT_EQ(t->IsKindOf(&NTokenizer::classNTokenizer), 1);
    EXPECT_EQ(t->IsKindOf(&NSafeObject::classNSafeObject), 1);
    // Schema 0xFFFF with a null create function marks a class that supports type queries but
    // cannot be created from an archive.
    EXPECT_EQ(t->GetRuntimeClass()->m_wSchema, 0xFFFFu);
    EXPECT_EQ(t->GetRuntimeClass()->m_pfnCreateObject, nullptr);
  }
  // The two splitters are siblings under NTokenizer, so neither kind query may succeed across
  // them.
  EXPECT_EQ(none.IsKindOf(&NManyTokenSplitter::classNManyTokenSplitter), 0);
  // Archived tokenizers keep only the six bytes of the base.
  EXPECT_EQ(Stored(many).size(), 6u);
}

}  // namespace
