/*
 * Checks how ScriptLexer splits one script line into typed tokens, which lines it refuses, and
 * what it counts as a number. The Lex tests pass in a line, a token vector and an error string,
 * then look at the return value and the output that matters for the case. The last test calls
 * ParseNumber directly, without a surrounding line.
 */
#include "app/ScriptLexer.h"

#include <gtest/gtest.h>

using trainsim::ScriptLexer;
using trainsim::ScriptToken;
using Kind = ScriptToken::Kind;

TEST(ScriptLexer, SplitsEveryKindOfToken) {
    std::vector<ScriptToken> t;
    std::string err;
    // The raw string hands the escapes over as backslash pairs, so decoding them is left to the
    // lexer.
    ASSERT_TRUE(ScriptLexer::Lex(
        R"(set Root/"Main Camera".position [1, -2.5,3] 7 -0.25 true null "a \"b\"\\\n" @//Leaf name#2 # note)",
        t, err))
        << err;
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].kind, Kind::Word);
    EXPECT_EQ(t[1].kind, Kind::Word);
    // A quoted part with a space stays inside its word, and the quotes are kept, unlike those of a
    // String token.
    EXPECT_EQ(t[1].text, R"(Root/"Main Camera".position)");
    EXPECT_EQ(t[2].kind, Kind::Vector);
    EXPECT_EQ(t[2].vector, (std::vector<double>{1, -2.5, 3}));
    EXPECT_EQ(t[3].kind, Kind::Number);
    EXPECT_TRUE(t[3].isInteger);
    EXPECT_EQ(t[4].kind, Kind::Number);
    EXPECT_FALSE(t[4].isInteger);
    EXPECT_DOUBLE_EQ(t[4].number, -0.25);
    EXPECT_EQ(t[5].kind, Kind::Bool);
    EXPECT_TRUE(t[5].boolean);
    EXPECT_EQ(t[6].kind, Kind::Null);
    EXPECT_EQ(t[7].kind, Kind::String);
    EXPECT_EQ(t[7].text, "a \"b\"\\\n");
    EXPECT_EQ(t[8].kind, Kind::Ref);
    // The leading @ marks the kind and is not part of the text.
    EXPECT_EQ(t[8].text, "//Leaf");
    // '#' inside a word is an occurrence, not a comment.
    EXPECT_EQ(t[9].text, "name#2");
}

TEST(ScriptLexer, CommentsAndBlankLines) {
    std::vector<ScriptToken> t;
    std::string err;
    for (const char* line : {"", "   ", "# only a comment", "\t# indented comment"}) {
        ASSERT_TRUE(ScriptLexer::Lex(line, t, err)) << line;
        EXPECT_TRUE(t.empty()) << line;
    }
    // Inside quotes # is plain text; the later one, after a space, starts the comment.
    ASSERT_TRUE(ScriptLexer::Lex(R"(echo "# not a comment" # a comment)", t, err));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "# not a comment");
}

TEST(ScriptLexer, MalformedLinesNameTheProblem) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {R"(echo "open)", "column 6: string without its closing quote"},
        {R"(echo "bad \q escape")", "unknown escape \\q"},
        {"set X.position [1,2", "vector without its closing ]"},
        {"set X.position [1]", "must have 2 to 4 numbers"},
        {"set X.position [1,2,3,4,5]", "must have 2 to 4 numbers"},
        {"set X.position [1,a,3]", "is not a vector of numbers"},
        {"set X.position [1,2]x", "unexpected text after [1,2]"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptToken> t;
        std::string err;
        EXPECT_FALSE(ScriptLexer::Lex(c.line, t, err)) << c.line;
        // Messages are matched as substrings. Only the first case pins a column: the opening quote
        // is the sixth character, counted from 1.
        EXPECT_NE(err.find(c.message), std::string::npos) << c.line << " -> " << err;
    }
}

TEST(ScriptLexer, NumbersAreWholeTokensOnly) {
    struct Case {
        const char* text;
        bool number;
        bool integer;
    } cases[] = {{"12", true, true},     {"-3", true, true},    {"0.5", true, false},
                 {".5", true, false},    {"1e3", true, false},  {"-", false, false},
                 {"12a", false, false},  {"inf", false, false}, {"nan", false, false},
                 {"1.2.3", false, false}};
    for (const auto& c : cases) {
        double d;
        bool isInt = false;
        EXPECT_EQ(ScriptLexer::ParseNumber(c.text, d, isInt), c.number) << c.text;
        // The integer flag is checked only for accepted text. Notation decides it: 1e3 is a whole
        // value but not an integer token.
        if (c.number) EXPECT_EQ(isInt, c.integer) << c.text;
    }
}
