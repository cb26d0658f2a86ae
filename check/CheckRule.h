// The rules of the conformance check, in one list: the checks give findings of these, the repair
// acts on them by this enumeration, and the reports (the text, the JSON, the catalog) and
// tools/README.md name them by their ids. A rule's id is part of the output: it never changes.
#pragma once

#include <cstddef>

namespace lasload {

// Each rule: its name here, its id in the reports. 1.2 and 2.0 first, then those of LAS 3.0 alone.
#define LASLOAD_CHECK_RULES(RULE)               \
  RULE(SectionOrder, "section-order")           \
  RULE(RequiredSection, "required-section")     \
  RULE(SectionRepeated, "section-repeated")     \
  RULE(BlankLine, "blank-line")                 \
  RULE(Characters, "characters")                \
  RULE(LineLength, "line-length")               \
  RULE(Delimiters, "delimiters")                \
  RULE(RequiredItem, "required-item")           \
  RULE(RequiredValue, "required-value")         \
  RULE(Version, "version")                      \
  RULE(Wrap, "wrap")                            \
  RULE(ItemNumber, "item-number")               \
  RULE(Index, "index")                          \
  RULE(DepthUnit, "depth-unit")                 \
  RULE(StepMultiple, "step-multiple")           \
  RULE(Range, "range")                          \
  RULE(Step, "step")                            \
  RULE(IndexNull, "index-null")                 \
  RULE(ValueCount, "value-count")               \
  RULE(Number, "number")                        \
  RULE(DataComment, "data-comment")             \
  RULE(DuplicateCurve, "duplicate-curve")       \
  RULE(SectionTitle, "section-title")           \
  RULE(ReservedWord, "reserved-word")           \
  RULE(Association, "association")              \
  RULE(Dlm, "dlm")                              \
  RULE(ItemOrder, "item-order")                 \
  RULE(ItemValue, "item-value")                 \
  RULE(Format, "format")                        \
  RULE(ValueFormat, "value-format")             \
  RULE(Decimals, "decimals")                    \
  RULE(DuplicateMnemonic, "duplicate-mnemonic") \
  RULE(Array, "array")                          \
  RULE(Quotes, "quotes")                        \
  RULE(IndexOrder, "index-order")

enum class CheckRule : unsigned char {
#define LASLOAD_CHECK_RULE_NAME(name, id) name,
  LASLOAD_CHECK_RULES(LASLOAD_CHECK_RULE_NAME)
#undef LASLOAD_CHECK_RULE_NAME
};

constexpr std::size_t kCheckRuleCount = 0
#define LASLOAD_CHECK_RULE_ONE(name, id) +1
    LASLOAD_CHECK_RULES(LASLOAD_CHECK_RULE_ONE)
#undef LASLOAD_CHECK_RULE_ONE
    ;

// The rule's id, as the reports write it ("section-order").
const char* CheckRuleId(CheckRule rule);

}  // namespace lasload
