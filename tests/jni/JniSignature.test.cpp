/*
 * Checks engine::JniSignature::parse from both sides: well-formed method signatures must give the
 * listed parameter and return types, and malformed ones must give an empty result. Both suites are
 * driven by tables, so a new case is one more row.
 */
#include "engine/platform/jni/JniSignature.hpp"

#include <gtest/gtest.h>

namespace {

using engine::JavaType;

struct SignatureCase {
    const char* text;
    std::vector<JavaType> parameters;
    JavaType returnType;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SignatureCase. Failures then show the signature itself.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.text; }

class WellFormedSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(WellFormedSignature, GivesItsParametersAndReturnType)
{
    const auto parsed = engine::JniSignature::parse(GetParam().text);
    // Stops here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->parameters(), GetParam().parameters);
    EXPECT_EQ(parsed->returnType(), GetParam().returnType);
}

// An array is one Array parameter whatever its element type or depth: "[Ljava/lang/String;[[I"
// gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, WellFormedSignature,
    ::testing::Values(
        SignatureCase{"()V", {}, JavaType::Void}, SignatureCase{"()Z", {}, JavaType::Boolean},
        SignatureCase{"(Z)V", {JavaType::Boolean}, JavaType::Void},
        SignatureCase{"(Ljava/lang/String;)F", {JavaType::String}, JavaType::Float},
        SignatureCase{"(ILjava/lang/String;)V", {JavaType::Int, JavaType::String}, JavaType::Void},
        SignatureCase{"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                      {JavaType::String, JavaType::String, JavaType::String, JavaType::Int},
                      JavaType::Void},
        SignatureCase{"(BCSJD)Ljava/lang/String;",
                      {JavaType::Byte, JavaType::Char, JavaType::Short, JavaType::Long, JavaType::Double},
                      JavaType::String},
        SignatureCase{"([Ljava/lang/String;[[I)Ljava/lang/Object;",
                      {JavaType::Array, JavaType::Array},
                      JavaType::Object}));

class MalformedSignature : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedSignature, IsRejected) { EXPECT_FALSE(engine::JniSignature::parse(GetParam()).has_value()); }

// Among these, "(V)V" uses void as a parameter, "(I)VV" has text left after its return type, and
// "(Ljava/lang/String)V" lacks the semicolon that ends a class name.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSignature,
                         ::testing::Values("", "V", "()", "(V)V", "(I", "(I)VV", "(Ljava/lang/String)V",
                                           "(L;)V", "(X)V", "([)V", "()[", "(I)Ljava/lang"));

}  // namespace
