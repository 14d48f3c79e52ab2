/*
 * Splits one script line into typed tokens, each with its 1-based column. Lex skips blanks, stops
 * at a comment and picks a path by the first character: a bracket starts a vector, a quote a
 * string, and anything else a word that is classified once its end is known. ReadString and
 * ParseNumber do the detailed scanning and are shared by these paths. A false result from Lex or
 * ReadString comes with an error text, while ParseNumber merely reports that the text is no
 * number, which for a word is no error.
 */
#include "app/ScriptLexer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace trainsim {

namespace {
// The '\r' keeps the line ending of a CRLF script out of the last token.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Script numbers end up in floats and integers: one beyond a float's range could not be
// converted (undefined behaviour), so the lexer refuses it.
bool InRange(double d) {
    return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
std::string OutOfRange(std::string_view text) {
    // Quotes at most 40 characters, so a number with hundreds of digits still gives a short
    // message.
    return std::string(text.substr(0, 40)) +
           " is out of range (numbers lie within -3.4e38..3.4e38)";
}
} // namespace

// `at` must be the index of the opening quote. On success `end` is one past the closing quote and
// `out` holds the text with its escapes resolved.
bool ScriptLexer::ReadString(std::string_view s, size_t at, std::string& out, size_t& end,
                             std::string& error) {
    out.clear();
    for (size_t i = at + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            end = i + 1;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as a missing closing
        // quote.
        if (++i >= s.size()) break;
        switch (s[i]) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            // `i` already stands one past the backslash, which makes it the backslash's 1-based
            // column: in `"a\q"` it is 3.
            error = "column " + std::to_string(i) + ": unknown escape \\" + std::string(1, s[i]) +
                    " in a string (use \\\", \\\\ or \\n)";
            return false;
        }
    }
    error = "column " + std::to_string(at + 1) + ": string without its closing quote";
    return false;
}

bool ScriptLexer::ParseNumber(std::string_view s, double& out, bool& isInteger) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    // from_chars would also accept inf and nan; demanding a digit or a point first, after an
    // optional minus, leaves those as words.
    if (i >= s.size() || !((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be consumed, so 12abc is not a number.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    // Decided by spelling, not by value: 1e3 and 2.0 are not integers.
    isInteger = s.find_first_of(".eE") == std::string_view::npos;
    return true;
}

bool ScriptLexer::Lex(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // A # opens a comment only where a token could start; in a#b or inside quotes it is
        // ordinary text.
        if (line[i] == '#') break;
        ScriptToken t;
        t.column = static_cast<int>(i) + 1;
        const size_t start = i;
        if (line[i] == '[') {
            size_t close = line.find(']', i);
            if (close == std::string_view::npos) {
                error = "column " + std::to_string(t.column) + ": vector without its closing ]";
                return false;
            }
            std::string_view body = line.substr(i + 1, close - i - 1);
            t.kind = ScriptToken::Kind::Vector;
            t.text = std::string(line.substr(i, close - i + 1));
            size_t p = 0;
            // The <= lets an empty last part through to ParseNumber, which refuses it. For [1,2,]
            // the body has 4 characters and p ends at 4, so the trailing comma is an error, as is
            // [].
            while (p <= body.size()) {
                size_t comma = body.find(',', p);
                std::string_view part = body.substr(
                    p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
                while (!part.empty() && IsSpace(part.front()))
                    part.remove_prefix(1);
                while (!part.empty() && IsSpace(part.back()))
                    part.remove_suffix(1);
                double d;
                bool isInt;
                if (!ParseNumber(part, d, isInt)) {
                    error = "column " + std::to_string(t.column) + ": " + t.text +
                            " is not a vector of numbers like [1,2,3]";
                    return false;
                }
                if (!InRange(d)) {
                    error = "column " + std::to_string(t.column) + ": " + OutOfRange(part);
                    return false;
                }
                t.vector.push_back(d);
                if (comma == std::string_view::npos) break;
                p = comma + 1;
            }
            if (t.vector.size() < 2 || t.vector.size() > 4) {
                error = "column " + std::to_string(t.column) + ": " + t.text +
                        " must have 2 to 4 numbers";
                return false;
            }
            i = close + 1;
            // A vector must stand alone, so [1,2]x is refused here. Brackets later in a word, as
            // in a[0], take the word path below.
            if (i < line.size() && !IsSpace(line[i])) {
                error = "column " + std::to_string(i + 1) + ": unexpected text after " + t.text;
                return false;
            }
            out.push_back(std::move(t));
            continue;
        }
        if (line[i] == '"') {
            size_t end;
            if (!ReadString(line, i, t.text, end, error)) return false;
            i = end;
            // Only a quoted part that fills the whole token is a String, with its escapes
            // resolved. Otherwise the word loop goes on from `end`, and t.text is later replaced
            // by the raw text from `start`, quotes included.
            if (i >= line.size() || IsSpace(line[i])) {
                t.kind = ScriptToken::Kind::String;
                out.push_back(std::move(t));
                continue;
            }
            // A quoted name followed by more of an accessor: `"Main Camera".position`.
        }
        // A word: runs to the next space; quoted parts and [..] may hold anything.
        while (i < line.size() && !IsSpace(line[i])) {
            if (line[i] == '"') {
                // Only `end` matters here; the unescaped text is dropped because the word keeps
                // its raw spelling.
                std::string ignored;
                size_t end;
                if (!ReadString(line, i, ignored, end, error)) return false;
                i = end;
            } else if (line[i] == '[') {
                // Brackets do not nest: the first ] closes the part, and spaces before it stay in
                // the word.
                size_t close = line.find(']', i);
                if (close == std::string_view::npos) {
                    error = "column " + std::to_string(i + 1) + ": [ without its closing ]";
                    return false;
                }
                i = close + 1;
            } else {
                ++i;
            }
        }
        t.text = std::string(line.substr(start, i - start));
        // Quoted strings have already left the loop, so "true" in quotes stays a String and only
        // the bare word becomes a Bool.
        if (t.text == "true" || t.text == "false") {
            t.kind = ScriptToken::Kind::Bool;
            t.boolean = t.text == "true";
        } else if (t.text == "null") {
            t.kind = ScriptToken::Kind::Null;
        } else if (t.text.size() > 1 && t.text[0] == '@') {
            t.kind = ScriptToken::Kind::Ref;
            t.text.erase(0, 1);
        } else if (ParseNumber(t.text, t.number, t.isInteger)) {
            if (!InRange(t.number)) {
                error = "column " + std::to_string(t.column) + ": " + OutOfRange(t.text);
                return false;
            }
            t.kind = ScriptToken::Kind::Number;
        } else {
            t.kind = ScriptToken::Kind::Word;
        }
        out.push_back(std::move(t));
    }
    // A blank line or one holding only a comment succeeds with no tokens, so callers must allow
    // for an empty list.
    return true;
}

} // namespace trainsim
