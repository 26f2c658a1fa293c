#include "rtl/Text.h"

#include "rtl/Convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCase {
    std::string Input;
    std::string Expected;
};

void PrintTo(const TextCase& C, std::ostream* Os) {
    *Os << '"' << C.Input << '"';
}

class ErrorBoxTextCase : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextCase, FullStopRule) {
    EXPECT_EQ(ErrorBoxText(GetParam().Input), GetParam().Expected);
}

// A full stop is added only after a character above "." (0x2E).
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextCase,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"The value of R is not valid.", "The value of R is not valid."},
                             {"Calculation of the inverse matrix failed",
                              "Calculation of the inverse matrix failed."},
                             {"", ""},
                             {"不正な浮動小数点数演算命令", "不正な浮動小数点数演算命令."},
                             {"'5 ' は整数ではありません", "'5 ' は整数ではありません."},
                             {"範囲チェックエラー", "範囲チェックエラー."},
                             {"ends with a dash -", "ends with a dash -"},
                             {"ends with a comma,", "ends with a comma,"},
                             {"ends with a space ", "ends with a space "},
                             {"ends with a slash/", "ends with a slash/."},
                             {"ends with zero 0", "ends with zero 0."},
                             {"x!", "x!"},
                             {"x)", "x)"},
                             {"x\n", "x\n"},
                             {std::string("x\0", 2), std::string("x\0", 2)},
                             {"x\x7f", "x\x7f."},
                             {"\xff", "\xff."},
                         }));

// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE; RLO, RLE,
// LRI, RLI as typed.
const std::string F = "\u2068";
const std::string P = "\u2069";
const std::string Int = "' は整数ではありません.";
const std::string Float = "' は浮動小数点数ではありません.";

class IsolateQuotedTextCase : public testing::TestWithParam<TextCase> {};

TEST_P(IsolateQuotedTextCase, EachLineOfTheQuotedTextIsABalancedIsolate) {
    EXPECT_EQ(IsolateQuotedText(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, IsolateQuotedTextCase,
    testing::ValuesIn(std::vector<TextCase>{
        {"'5" + Int, "'" + F + "5" + P + Int},
        {"'\u202e0.5" + Float, "'" + F + "\u202e0.5" + P + Float},
        {"'\u202b5" + Int, "'" + F + "\u202b5" + P + Int},
        // Without the full stop: the message as raised.
        {"'5" + std::string(NotAFloatTail), "'" + F + "5" + P + std::string(NotAFloatTail)},
        // An isolate left open is closed before the line's own PDI.
        {"'\u2066" + Int, "'" + F + "\u2066" + P + P + Int},
        {"'\u2067a\u2068b" + Int, "'" + F + "\u2067a\u2068b" + P + P + P + Int},
        // A PDI without its opener closes an FSI added for it.
        {"'\u2069" + Int, "'" + F + F + "\u2069" + P + Int},
        {"'a\u2069\u2069\u202eb" + Float, "'" + F + F + F + "a\u2069\u2069\u202eb" + P + Float},
        // Balanced isolates need nothing more; a pair the wrong way round both.
        {"'\u2066a\u2069" + Int, "'" + F + "\u2066a\u2069" + P + Int},
        {"'\u2069\u2066" + Int, "'" + F + F + "\u2069\u2066" + P + P + Int},
        // Each line alone: a paragraph separator ends every isolate. CR LF
        // stays one break; empty lines stay empty.
        {"'\u202ea\nb\u2069" + Int, "'" + F + "\u202ea" + P + "\n" + F + F + "b\u2069" + P + Int},
        {"'a\r\n\n\u2029\u0085\x1c\x1d\x1e" + std::string("b") + Int,
         "'" + F + "a" + P + "\r\n\n\u2029\u0085\x1c\x1d\x1e" + F + "b" + P + Int},
        {"'\n\n" + Int, "'\n\n" + Int},
        // A line break that is no paragraph separator stays inside.
        {"'a\u2028\u2066b\tc" + Int, "'" + F + "a\u2028\u2066b\tc" + P + P + Int},
        // The tail is found at the end, whatever the quoted text holds.
        {"'5" + Int.substr(0, Int.size() - 1) + Int,
         "'" + F + "5" + Int.substr(0, Int.size() - 1) + P + Int},
        // A shortened text: the ellipsis is inside.
        {"'55\u202655" + Int, "'" + F + "55\u202655" + P + Int},
        // Bytes that are not UTF-8 are kept as they are.
        {"'\xff\u2069" + Int, "'" + F + F + "\xff\u2069" + P + Int},
        // Nothing quoted, or no conversion's message: as it is.
        {"'" + Int, "'" + Int},
        {Int, Int},
        {"5" + Int, "5" + Int},
        {"The value of R is not valid.", "The value of R is not valid."},
        {"'\u202e' is quoted but no conversion's.", "'\u202e' is quoted but no conversion's."},
        {"", ""},
    }));

class ApplicationTitleCase : public testing::TestWithParam<TextCase> {};

TEST_P(ApplicationTitleCase, FromExecutablePath) {
    EXPECT_EQ(ApplicationTitle(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitleCase,
                         testing::ValuesIn(std::vector<TextCase>{
                             {"PVorbel", "Pvorbel"},
                             {"/usr/local/bin/PVorbel", "Pvorbel"},
                             {"./build/window/PVorbel", "Pvorbel"},
                             {"/opt/x/PVORBEL.EXE", "Pvorbel"},
                             {"/opt/x/pvorbel.exe", "pvorbel"},
                             {"/opt/my.dir/PVorbel", "Pvorbel"},
                             {"/opt/x/My.App.bin", "My"},
                             {"/opt/x/.hidden", ""},
                             {"/opt/x/", ""},
                             {"", ""},
                             {"/", ""},
                             {"A", "A"},
                             {"a1B2_C-D", "a1b2_c-d"},
                             {"ÄÖÜ", "Äöü"},
                             {"ÉCOLE", "École"},
                             {"ΑΒΓ", "Αβγ"},
                             {"ДОМЁ", "Домё"},
                             {"ＰＶＯＲＢＥＬ", "Ｐｖｏｒｂｅｌ"},
                             {"プログラムA", "プログラムa"},
                             // Bytes that are not UTF-8 are kept as they are.
                             {"P\xff"
                              "AB",
                              "P\xff"
                              "ab"},
                             {"\xc3"
                              "AB",
                              "\xc3"
                              "ab"},
                         }));

} // namespace
