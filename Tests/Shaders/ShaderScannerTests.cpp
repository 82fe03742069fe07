/*
 * Runs short shader texts through the scanner and compares the token codes, values, line counts
 * and messages that come out. The fixture's Scan points the parser globals at its own string
 * allocator and error list, pulls tokens until code 0, and notes the final line before it ends the
 * scan. Each token's value arrives in the global qvlval, so it is copied into a Token before the
 * next one is requested. The tests then compare the returned tokens, lineAtEnd, or what Messages
 * filters out of the error list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Allocator/StackAllocator.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "ShaderGrammar.hpp"

namespace
{
// A scanned token in a form that can be compared and printed. Equality looks at all four fields,
// so those a code does not use must stay zero or empty.
struct Token
{
    int code;
    // The integer value of enumerated keywords, the number, or the text.
    int value;
    float number;
    std::string text;

    // The expected numbers, such as -0.5 and -3.25, are exact in binary, so the floats are
    // compared without a tolerance.
    bool operator==(const Token& other) const
    {
        return code == other.code && value == other.value && number == other.number && text == other.text;
    }
};

// GoogleTest prints tokens with this when a comparison fails. It has to stay in Token's namespace,
// where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << "{" << token.code << ", " << token.value << ", " << token.number << ", \"" << token.text
               << "\"}";
}

// For tokens without a value: plain keywords, and punctuation, whose code is the character itself,
// so Code('{') expects 123.
Token Code(int code)
{
    return {code, 0, 0.0f, ""};
}
// For codes 343 to 354, the ones whose integer Scan reads from qvlval.
Token Valued(int code, int value)
{
    return {code, value, 0.0f, ""};
}
Token Number(float number)
{
    return {342, 0, number, ""};
}
// Code 339 is a bare identifier, 340 a quoted string without its quotes, and 341 a bracketed name
// without its brackets.
Token Text(int code, const char* text)
{
    return {code, 0, 0.0f, text};
}
Token Identifier(const char* text)
{
    return Text(339, text);
}

class ShaderScannerTest : public testing::Test
{
protected:
    // Scans the whole source and returns copies of its tokens, which stay valid after the scan has
    // ended. Messages are added to errors and are not cleared here, so a test that checks them
    // after a second scan must reset errors first.
    std::vector<Token> Scan(const std::string& source)
    {
        Quorvane::ParserGlobals& globals = Quorvane::GetParserGlobals();
        globals.strings = &m_Strings;
        globals.errors = &errors;
        std::vector<Token> tokens;
        BeginShaderScan(source.data(), source.size());
        // Code 0 marks the end of the text. The cap of 1000 tokens keeps a scanner that never
        // reports the end from hanging the test.
        for (int code = ScanShaderToken(); code != 0 && tokens.size() < 1000; code = ScanShaderToken())
        {
            Token token = Code(code);
            // Codes outside these ranges read nothing from qvlval, so a value left over from an
            // earlier token cannot slip into the comparison.
            if (code >= 339 && code <= 341)
                token.text = qvlval.stringValue;
            else if (code == 342)
                token.number = qvlval.floatValue;
            else if (code >= 343 && code <= 354)
                token.value = qvlval.intValue;
            tokens.push_back(token);
        }
        lineAtEnd = GetShaderScanLine();
        EndShaderScan();
        // The globals outlive the fixture, so they must not keep pointers to its members.
        globals.strings = nullptr;
        globals.errors = nullptr;
        return tokens;
    }

    // Picks either the warnings or the errors, each with its line, keeping the order of the list.
    std::vector<std::pair<std::string, int>> Messages(bool warnings) const
    {
        std::vector<std::pair<std::string, int>> result;
        for (const ShaderParseError& error : errors.GetErrors())
            if (error.warning == warnings)
                result.emplace_back(error.message, error.line);
        return result;
    }

    ShaderParseErrors errors;
    int lineAtEnd = 0;

private:
    StackAllocator m_Strings{32768, "ALLOC_TEMP_STRINGS"};
};
} // namespace

// Keywords match in any case, but many only count in their context: Less is a comparison right
// after ZTest and an identifier elsewhere, and Pass is 328 inside Stencil but 259 outside.
// ColorMask values are bits: RGB is 14 and A is 1, so RGBA is 15. "texture alpha" with one blank
// is a single value, while two blanks after previous leave alpha as an identifier. ColorMaterial
// drops what it does not know up to its value, and a bracketed name containing a hyphen falls
// apart into separate tokens.
TEST_F(ShaderScannerTest, KeywordsDependOnTheBlockTheyAreIn)
{
    const struct
    {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"Ztest LEqual", {Code(263), Valued(346, 4)}},
        {"ZTEST never Less", {Code(263), Valued(346, 1), Identifier("Less")}},
        {"Less", {Identifier("Less")}},
        {"ColorMask RGB", {Code(268), Valued(348, 14)}},
        {"ColorMask A", {Code(268), Valued(348, 1)}},
        {"ColorMask 0", {Code(268), Valued(348, 0)}},
        {"colormask rgba", {Code(268), Valued(348, 15)}},
        // Bind in a SetTexture block stays there: no channel names follow.
        {"SetTexture [_MainTex] { Bind normal }",
         {Code(275), Text(341, "_MainTex"), Code('{'), Code(298), Identifier("normal"), Code('}')}},
        {"Bind \"Normal\", normal", {Code(298), Text(340, "Normal"), Code(','), Valued(349, 3)}},
        {"Bind \"x\", texcoord7 Bind \"y\", ATTR15 bind \"z\", Color",
         {Code(298), Text(340, "x"), Code(','), Valued(349, 12), Code(298), Text(340, "y"), Code(','),
          Valued(349, 28), Code(298), Text(340, "z"), Code(','), Valued(349, 2)}},
        {"SetTexture [_T] { combine previous  alpha }",
         {Code(275), Text(341, "_T"), Code('{'), Code(270), Valued(351, 0), Identifier("alpha"), Code('}')}},
        {"SetTexture [_T] { combine texture alpha * one - constant }",
         {Code(275), Text(341, "_T"), Code('{'), Code(270), Valued(351, 5), Code('*'), Code(271), Code('-'),
          Valued(351, 2), Code('}')}},
        // One is a blend factor outside texture stages.
        {"Blend One Zero", {Code(266), Valued(344, 1), Valued(344, 0)}},
        {"Fog { Mode Off Color (1,2,3) }",
         {Code(300), Code('{'), Code(320), Valued(350, 0), Code(279), Code('('), Number(1), Code(','),
          Number(2), Code(','), Number(3), Code(')'), Code('}')}},
        {"Stencil { Pass Replace Comp Always Ref 2 } Pass",
         {Code(323), Code('{'), Code(328), Valued(354, 2), Code(327), Valued(346, 8), Code(324), Number(2),
          Code('}'), Code(259)}},
        {"ColorMaterial \n junk ( AmbientAndDiffuse Lighting", {Code(293), Valued(353, 2), Code(281)}},
        {"_Cube (\"C\", CUBE) = \"\" { TexGen CubeReflect }",
         {Identifier("_Cube"), Code('('), Text(340, "C"), Code(','), Valued(352, 4), Code(')'), Code('='),
          Text(340, ""), Code('{'), Code(277), Valued(347, 4), Code('}')}},
        {"[My Prop(1).x] [#A_b] [a-b]",
         {Text(341, "My Prop(1).x"), Text(341, "#A_b"), Code('['), Identifier("a"), Code('-'),
          Identifier("b"), Code(']')}},
        {"Cull Front Cull back On true OFF False",
         {Code(265), Valued(343, 1), Code(265), Valued(343, 2), Code(321), Code(321), Code(322), Code(322)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, Scan(c.text)) << c.text;
}

// The number ends before an exponent, so 1.5e3 scans as 1.5 and the identifier e3. A leading minus
// belongs to the number, and 2D is a keyword rather than a 2 followed by a name.
TEST_F(ShaderScannerTest, NumbersHaveNoExponent)
{
    const struct
    {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"-.5", {Number(-0.5f)}}, {"1.5e3", {Number(1.5f), Identifier("e3")}},
        {"42", {Number(42.0f)}},  {"-3.25", {Number(-3.25f)}},
        {"2D", {Valued(352, 2)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tokens, Scan(c.text)) << c.text;
}

TEST_F(ShaderScannerTest, LinesCountThroughStringsCommentsAndDirectives)
{
    const struct
    {
        const char* text;
        int tokens;
        int line;
    } cases[] = {
        {"\"one\ntwo\nthree\"", 1, 3},
        {"a\r\nb\n\rc\rd\ne", 5, 5},
        {"/* outer /* inner */ still comment */ x", 1, 1},
        {"/* a\n/* b\r\n*/\n*/ x", 1, 4},
        {"// comment \"\nx", 1, 2},
        {"a\nb\n#line 40\nc", 3, 40},
        // Blanks between the digits are skipped; the character that ends
        // the number is consumed.
        {"#line 4 2 x y", 1, 42},
        // A directive that meets the end ends the scan there.
        {"a #line 12", 1, 12},
        {"a #line", 1, 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<Token> tokens = Scan(c.text);
        EXPECT_EQ(size_t(c.tokens), tokens.size()) << c.text;
        EXPECT_EQ(c.line, lineAtEnd) << c.text;
    }
    // The inner comment's end does not end the outer comment.
    const std::vector<Token> afterComment = Scan("/* a /* b */ c */ d");
    // Stops here on an empty result, since the next line reads the first element.
    ASSERT_EQ(1u, afterComment.size());
    EXPECT_EQ("d", afterComment[0].text);
}

TEST_F(ShaderScannerTest, DirectivesAddTheirMessages)
{
    const std::vector<Token> tokens = Scan("a\n#warning careful\n b");
    // Both a and b are returned: a warning yields no token and does not stop the scan.
    EXPECT_EQ(2u, tokens.size());
    EXPECT_EQ(3, lineAtEnd);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"careful", 2}}), Messages(true));
    EXPECT_TRUE(Messages(false).empty());

    // Scan only adds messages, so the list is emptied before each new text.
    errors = ShaderParseErrors();
    EXPECT_EQ(1u, Scan("a #error\n b").size());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Parse error: #error not terminated", 1}}),
              Messages(false));

    errors = ShaderParseErrors();
    // The message runs to the end of its line, so next is not part of it.
    EXPECT_EQ(1u, Scan("#error stop here\nnext").size());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"stop here", 1}}), Messages(false));

    errors = ShaderParseErrors();
    EXPECT_EQ(1u, Scan("x /* open").size());
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{
                  {"Parse error: Block comment not closed (EOF in comment)", 1}}),
              Messages(false));

    errors = ShaderParseErrors();
    // Only a newline completes a directive's message. At the end of the text even #warning is
    // reported as an error, which is why the check asks for errors.
    Scan("#warning at the end");
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Parse error: #warning not terminated", 1}}),
              Messages(false));
}
