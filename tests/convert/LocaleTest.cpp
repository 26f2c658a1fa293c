#include "rtl/Convert.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The Qt program sets the C library's locale from the environment at start;
// in a German locale the C library reads and writes a decimal comma. The
// conversions must not notice.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override {
        for (const char* Name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, Name) != nullptr && IsComma())
                return;
        }
        // The locale compiled into the build tree.
        setenv("LOCPATH", TEST_LOCALE_DIR, 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && IsComma())
            return;
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is available";
    }

    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    static bool IsComma() { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }
};

TEST_F(CommaLocale, TheCLibraryReallyUsesAComma) {
    // Shows that the locale is in force: the C library now reads "0,5".
    EXPECT_EQ(std::strtold("0,5", nullptr), 0.5L);
}

TEST_F(CommaLocale, ConversionsFollowOnlyTheSeparatorTheyAreGiven) {
    EXPECT_EQ(StrToFloat("0,5", U','), 0.5_x);
    EXPECT_EQ(StrToFloat("-0,039834", U','), -0.039834_x);
    EXPECT_EQ(FloatToStrF(-0.039834_x, 5, U','), "-0,039834");
    EXPECT_EQ(FloatToStrF(-0.0503804671_x, 9, U','), "-0,0503804671");
    EXPECT_THROW(StrToFloat("0.5", U','), Exception);

    EXPECT_EQ(StrToFloat("0.1"), 0.1_x);
    EXPECT_EQ(StrToFloat("-1.28552975E0"), -1.28552975_x);
    EXPECT_EQ(FloatToStrF(0.134812584_x, 9), "0.134812584");
    EXPECT_THROW(StrToFloat("0,5"), Exception);
    EXPECT_EQ(StrToInt(" 42"), 42);
}

} // namespace
