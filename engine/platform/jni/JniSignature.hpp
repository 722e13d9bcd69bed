#pragma once
// A parsed JNI method signature such as "(Ljava/lang/String;I)V": the parameter kinds and the
// return kind, so that arguments can be checked and converted before a call.

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class JavaType { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, String, Object, Array };

const char* toString(JavaType type);

class JniSignature {
  public:
    // std::nullopt when the text is not a well-formed method signature.
    static std::optional<JniSignature> parse(std::string_view text);

    const std::vector<JavaType>& parameters() const { return parameters_; }
    JavaType returnType() const { return returnType_; }

  private:
    std::vector<JavaType> parameters_;
    JavaType returnType_ = JavaType::Void;
};

}  // namespace engine
