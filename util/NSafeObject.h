// NSafeObject: a serialisable base whose only data is a 16-bit life state, stamped by its
// constructor (StateAlive) and destructor (StateDestroyed), so that IsValid can tell a live,
// set-up object from one that is not ready yet or already gone. The sample record and the
// tokenizers derive from it and use the same field for their own states.
//
// Archive form (Serialize), 6 bytes little-endian: a reserved 32-bit word (written 0, ignored
// when read), then the state as a signed 16-bit value. Derived classes in the library store
// nothing more.
//
// Run-time class: "NSafeObject", base CObject, schema 1, creatable (a new object in StateAlive).
// The record is a constant-initialised object, so its contents are valid before any dynamic
// initialisation. It is registered in the platform's registry by a start-up object defined in
// NSafeObject.cpp, the file that also holds the class's virtual table (its destructor is defined
// there): constructing any NSafeObject refers to that table, so a program that uses the class
// links the file and therefore the start-up object, even from a static library. Host code that
// runs during static initialisation, before that start-up object may have run, is safe as well:
// the extraction operator below registers the class itself first, and code that calls
// CArchive::ReadObject directly calls EnsureRegistered() first. The registration is undone at
// exit.
#pragma once

#include <cstdint>

#include "platform/CArchive.h"
#include "platform/CObject.h"

class NSafeObject : public CObject {
 public:
  enum State : std::int16_t {
    StateNotReady = 100,      // constructed, not yet set up
    StateAlive = 101,         // constructed or set up
    StateDestroyed = 102,     // destructor has run
    StateReadyToSplit = 201,  // tokenizer with both a text and a delimiter
    StateSplitDone = 202,     // tokenizer after a split
  };

  NSafeObject() = default;
  NSafeObject(const NSafeObject&) = default;
  NSafeObject& operator=(const NSafeObject&) = default;
  ~NSafeObject() override;

  const CRuntimeClass* GetRuntimeClass() const override;
  // Storing writes the 6-byte form; loading reads it and takes the state from it.
  void Serialize(CArchive& archive) override;
  // 1 when the object's storage is a usable range and the state is neither StateNotReady nor
  // StateDestroyed; every other state is valid.
  virtual int IsValid() const;

  std::int16_t GetState() const { return m_nState; }

  static const CRuntimeClass classNSafeObject;
  static CObject* CreateObject();
  // Registers the run-time class once for the life of the process; safe to call at any time,
  // also during static initialisation.
  static void EnsureRegistered();

 protected:
  void SetState(std::int16_t state) { m_nState = state; }

 private:
  std::int16_t m_nState = StateAlive;
};

// Reads an object stored by CArchive::WriteObject that must be an NSafeObject or derive from
// one; the caller owns the result (null when a null pointer was stored). Throws
// CArchiveException as ReadObject does.
CArchive& operator>>(CArchive& archive, NSafeObject*& object);
