#pragma once
// Splits one line of a scenario script into tokens: words, strings, numbers, vectors,
// booleans, null and @object references. `#` at the start of a token begins a comment.
#include <string>
#include <string_view>
#include <vector>

namespace trainsim {

/// One token of a scenario line.
struct ScriptToken {
    enum class Kind { Word, String, Number, Vector, Bool, Null, Ref };
    Kind kind = Kind::Word;
    /// Word: as written (quoted parts keep their quotes); String: the decoded text; Ref: the
    /// object path after '@'; others: as written.
    std::string text;
    double number = 0; // Number
    bool isInteger = false;
    bool boolean = false;       // Bool
    std::vector<double> vector; // Vector: 2 to 4 numbers
    int column = 0;             // 1-based, for messages

    bool IsWord(std::string_view w) const { return kind == Kind::Word && text == w; }
};

class ScriptLexer {
  public:
    /// Tokenises `line`; false with `error` set (naming the column) when it is malformed.
    static bool Lex(std::string_view line, std::vector<ScriptToken>& out, std::string& error);
    /// Decodes a quoted string starting at `s[at]` == '"'; `end` is the index after the closing
    /// quote. False when unterminated or an escape is unknown.
    static bool ReadString(std::string_view s, size_t at, std::string& out, size_t& end,
                           std::string& error);
    /// A whole-token number ("12", "-0.5", "3e2"); false otherwise.
    static bool ParseNumber(std::string_view s, double& out, bool& isInteger);
};

} // namespace trainsim
