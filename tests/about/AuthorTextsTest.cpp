/*
 * Checks that the author constants from AuthorInfo.h match hand-typed literals byte for byte,
 * using values full of quotes, backslashes, CMake syntax and non-ASCII letters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "AuthorInfo.h"

namespace {

struct AuthorTextCase {
  const char* name;
  std::string_view generated;
  std::string_view typed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const AuthorTextCase& value, std::ostream* out) {
  *out << value.name;
}

class AuthorTexts : public testing::TestWithParam<AuthorTextCase> {};

TEST_P(AuthorTexts, ComeOutExactlyAsTyped) {
  EXPECT_EQ(GetParam().generated, GetParam().typed);
}

// Case names become test name suffixes, so keep them unique and alphanumeric. Writing ?\?= stops
// the typed literal from itself becoming a trigraph.
INSTANTIATE_TEST_SUITE_P(
    AwkwardValues, AuthorTexts,
    testing::Values(
        AuthorTextCase{"QuotesBackslashesAndCMakeSyntax", zoridozo::AuthorName,
                       R"(Dr. "Quote" O'Brien \ back\slash \"\n\\ @name@ ${name} ;semi;colon)"},
        AuthorTextCase{"Utf8TrigraphsAndCommentMarks", zoridozo::AuthorQualification,
                       "Zo\u00EB \u00D1and\u00FA, \u6570\u5B66 \u2014 ?\?= ?\?/ */ /* // %s"},
        AuthorTextCase{"TrailingBackslash", zoridozo::AuthorProfession, R"(ends in a backslash \)"},
        AuthorTextCase{"Empty", zoridozo::AuthorPhone, ""}),
    [](const testing::TestParamInfo<AuthorTextCase>& info) { return info.param.name; });

}  // namespace
