// Placeholder until header loading lands: Load reads nothing.
#include "reader/HuxReaderDek.h"

void HuxReaderDek::Load(HuxDekWell&) {}
