/*
 * Expands the rule list into ids in the enumeration's order, so a rule's value indexes its id.
 */
#include "check/CheckRule.h"

namespace lasload {

namespace {

const char* const kIds[] = {
#define LASLOAD_CHECK_RULE_ID(name, id) id,
    LASLOAD_CHECK_RULES(LASLOAD_CHECK_RULE_ID)
#undef LASLOAD_CHECK_RULE_ID
};

}  // namespace

const char* CheckRuleId(CheckRule rule) { return kIds[static_cast<std::size_t>(rule)]; }

}  // namespace lasload
