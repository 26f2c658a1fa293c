#include "rtl/Text.h"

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
