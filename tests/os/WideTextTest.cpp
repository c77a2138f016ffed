// The system's texts for its error codes, as the launcher's reports quote
// them.

#include "WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(SystemErrorTextTest, NamesAKnownErrorInFull) {
    const std::u16string text = os::SystemErrorText(ERROR_FILE_NOT_FOUND);
    // Windows ends its texts with a line break, which the reports trim.
    EXPECT_GT(text.size(), 2U);
    EXPECT_TRUE(text.ends_with(u"\r\n"));
}

TEST(SystemErrorTextTest, AnErrorWithoutATextGivesAnEmptyOne) {
    // No error has this code: the system's message table has no text for it.
    EXPECT_EQ(os::SystemErrorText(0x2000FFFF), u"");
}

} // namespace
