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

bool CheckRuleFromId(const std::string& id, CheckRule& rule) {
  for (std::size_t i = 0; i < kCheckRuleCount; ++i) {
    if (id != kIds[i]) continue;
    rule = static_cast<CheckRule>(i);
    return true;
  }
  return false;
}

}  // namespace lasload
