// DBLoader: fills a list of field bindings from one well in one call and records the names under
// which items were found.
//
// LoadTable loads every binding in the order added (a binding added twice loads twice) and
// appends, for each binding that found an item, the name it was found under to the
// process-wide list GetLoadedFields(). Nothing clears that list: it grows with every LoadTable of
// every DBLoader, and only the host empties it.
//
// Ownership: the caller owns the well and the bindings, which must outlive the DBLoader's use of
// them; a DBLoader never deletes a binding. The well is only read.
//
// Start and stop: the list and the bindings' placeholder text are function-local statics,
// built on first use and at the latest while the library's own static objects are initialised.
// So they are ready for any host code, a host's static initialisation included. They are
// destroyed at exit in reverse order of construction: a host's static object may still use the
// list in its destructor if it first used the list, or was itself constructed, after the list
// came to be.
//
// Threads: the list is one unguarded object for the whole process. All use of DBLoader and of
// GetLoadedFields() belongs to one thread at a time.
#pragma once

#include "platform/CObList.h"
#include "platform/CStringList.h"

class DBLoadField;
class HuxDekWell;

class DBLoader {
 public:
  explicit DBLoader(HuxDekWell& well);
  ~DBLoader();
  DBLoader(const DBLoader&) = delete;
  DBLoader& operator=(const DBLoader&) = delete;

  void AddField(DBLoadField& field);
  void LoadTable();

  // The process-wide list of matched names, in the order they were found.
  static CStringList& GetLoadedFields();

 private:
  // A function rather than a static data member, so that its construction has a defined order.
  static CStringList& s_loadedFields();

  HuxDekWell* m_pWell;
  CObList m_fields;  // of DBLoadField*, not owned
};
