// DBLoadField: binds one caller-owned database field to a header item of a loaded well.
//
// A binding names the item by mnemonic, then by synonyms in the order added, and looks them up in
// one section of the well: InfoSection (text items, HuxDekWell::GetInfo) or ParamSection
// (numeric items, HuxDekWell::GetParam); any other Section value makes every name miss. Load
// fills the target from the first name found: a text target receives the item's value text, a
// number target the item's float value widened to double. Bound description and unit
// destinations receive the item's description and unit.
//
// Defaults: AddDefault(text) and AddDefault(number) share one "default set" flag. On a miss with
// that flag set, a text binding receives the default text (empty when only a number default was
// given); a number binding receives the default number only when one was given: a number binding
// with only a text default writes nothing, so no unset value ever reaches the caller's field.
// Destinations and the matched name are left alone on a miss.
//
// Ownership: the targets, destinations and matched name belong to the caller and must outlive
// every Load; a binding never owns or frees them. The binding owns its names and default text.
// The unused target of a binding (the text target of a number binding and the other way round)
// points at a process-wide placeholder that nothing reads or writes.
//
// Failures: none are reported. A name not found is not an error; Load then returns 0, also when
// a default was applied. Load changes nothing in the well. Not thread-safe: use one binding from
// one thread at a time.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/CStringList.h"

class HuxDekParam;
class HuxDekWell;

class DBLoadField : public CObject {
 public:
  // The fixed underlying type makes every int a valid Section, so that a value other than the
  // two named ones is defined behaviour (it misses every name) rather than an invalid enum.
  enum Section : int { InfoSection = 0, ParamSection = 1 };

  DBLoadField(CString& target, Section section, const char* name);
  DBLoadField(double& target, Section section, const char* name);
  ~DBLoadField() override;
  DBLoadField(const DBLoadField&) = delete;
  DBLoadField& operator=(const DBLoadField&) = delete;

  // Bind where a found item's description and unit go. Nothing is read here.
  void GetDesc(CString& destination);
  void GetUnit(CString& destination);

  // A later default of the same kind replaces the earlier one.
  void AddDefault(const char* text);
  void AddDefault(double value);
  // Appended after the names already given; repeats are not checked.
  void AddSynonym(const char* name);

  // Fills the target from the first name found and returns 1; otherwise applies the default (see
  // above) and returns 0. matchedName, when not null, receives the name that was found, which
  // may be a synonym; it is left alone on a miss.
  int Load(HuxDekWell& well, CString* matchedName);

 private:
  void Empty();
  HuxDekParam* GetParam(HuxDekWell& well, const char* name);
  void GetInformation(HuxDekParam* item);

  int m_nKind;        // 0: text target, 1: number target
  CString* m_pText;   // the caller's text, or the placeholder text
  double* m_pNumber;  // the caller's number, or the placeholder number
  CString* m_pDesc;   // null until GetDesc
  CString* m_pUnit;   // null until GetUnit
  int m_bDefaultSet;  // either AddDefault was called
  CString m_strDefault;
  double m_dDefault = 0.0;
  int m_bDefaultNumber = 0;  // AddDefault(double) was called: m_dDefault may reach the target
  Section m_section;
  CStringList m_names;  // the constructor's name, then the synonyms in order
};
