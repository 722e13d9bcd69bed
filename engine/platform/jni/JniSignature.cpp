/*
 * Turns the text of a JNI method signature into a list of parameter kinds and a return kind. The
 * parser walks the text once, and readType moves a shared position past each type it accepts. One
 * malformed type fails the whole parse, so a caller never gets a partial signature. Class names
 * other than java/lang/String and array element types are checked for form, then dropped.
 */
#include "engine/platform/jni/JniSignature.hpp"

namespace engine {
namespace {

// Reads one field type at `pos` and moves past it; std::nullopt when malformed.
std::optional<JavaType> readType(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size()) return std::nullopt;
    switch (text[pos++]) {
    case 'Z':
        return JavaType::Boolean;
    case 'B':
        return JavaType::Byte;
    case 'C':
        return JavaType::Char;
    case 'S':
        return JavaType::Short;
    case 'I':
        return JavaType::Int;
    case 'J':
        return JavaType::Long;
    case 'F':
        return JavaType::Float;
    case 'D':
        return JavaType::Double;
    case 'L': {
        // In "(Ljava/lang/String;I)V" the name starts at 2 and ';' is at 18, so pos becomes 19,
        // the 'I'.
        const std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos || end == pos) return std::nullopt;
        const std::string_view name = text.substr(pos, end - pos);
        // Catches a missing ';': in "(Lfoo)Lbar;" the search runs on to the last character and the
        // name would be "foo)Lbar".
        if (name.find_first_of("().[") != std::string_view::npos) return std::nullopt;
        pos = end + 1;
        return name == "java/lang/String" ? JavaType::String : JavaType::Object;
    }
    case '[':
        // The recursion consumes the element type, so "[[I" yields a single Array and a bare "["
        // fails.
        if (!readType(text, pos)) return std::nullopt;
        return JavaType::Array;
    default:
        return std::nullopt;
    }
}

}  // namespace

const char* toString(JavaType type)
{
    switch (type) {
    case JavaType::Void:
        return "void";
    case JavaType::Boolean:
        return "boolean";
    case JavaType::Byte:
        return "byte";
    case JavaType::Char:
        return "char";
    case JavaType::Short:
        return "short";
    case JavaType::Int:
        return "int";
    case JavaType::Long:
        return "long";
    case JavaType::Float:
        return "float";
    case JavaType::Double:
        return "double";
    case JavaType::String:
        return "String";
    case JavaType::Object:
        return "Object";
    case JavaType::Array:
        return "array";
    }
    return "?";
}

std::optional<JniSignature> JniSignature::parse(std::string_view text)
{
    if (text.empty() || text.front() != '(') return std::nullopt;
    JniSignature signature;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        const auto type = readType(text, pos);
        if (!type) return std::nullopt;
        signature.parameters_.push_back(*type);
    }
    // The loop also stops at the end of the text, as with "(I", where no ')' was found.
    if (pos >= text.size()) return std::nullopt;
    ++pos;  // past ')'
    // Void is accepted only here; readType has no case for 'V', so "(V)V" and "()[V" are rejected.
    if (pos < text.size() && text[pos] == 'V') {
        signature.returnType_ = JavaType::Void;
        ++pos;
    } else {
        const auto type = readType(text, pos);
        if (!type) return std::nullopt;
        signature.returnType_ = *type;
    }
    // Anything after the return type, as in "()VI", makes the signature malformed.
    if (pos != text.size()) return std::nullopt;
    return signature;
}

}  // namespace engine
