// Placeholder until the writer lands: Save writes nothing.
#include "reader/HuxReaderDek.h"

void HuxReaderDek::Save(HuxDekWell&) {}
