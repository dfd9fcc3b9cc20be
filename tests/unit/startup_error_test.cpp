/*
 * Checks two texts shown to the user. One is the startup failure message, built from a caption, an
 * error code and an optional system description, and it is compared whole. The other is the
 * product site address chosen from a two-letter language code; only its plain HTTP scheme and the
 * page after the host are checked.
 */
#include <gtest/gtest.h>

#include "app/startup_error.h"
#include "desktop/tray_menu.h"

namespace {

// Each part ends in CRLF. The description is appended as given, so its own trailing CRLF ends the
// text.
TEST(StartupError, TextNamesTheFailureTheCodeAndTheSystemsDescription)
{
    EXPECT_EQ(std::wstring(L"Can't init Direct3D:\r\nerror code: 5\r\nAccess denied.\r\n"),
              FormatStartupErrorText(L"Can't init Direct3D", 5, L"Access denied.\r\n"));
    // 0x80004005 is shown as the signed -2147467259, and a null description drops the third line.
    EXPECT_EQ(std::wstring(L"Can't load scene:\r\nerror code: -2147467259\r\n"),
              FormatStartupErrorText(L"Can't load scene", 0x80004005u, nullptr))
        << "the code is shown signed, and a missing description leaves the text short";
}

// Codes match in any case. English opens the root page with no query, and an unknown or empty code
// gives a null address.
TEST(ProductSite, PagePerLanguageCodeIgnoringCase)
{
    const struct {
        const wchar_t* Language;
        const wchar_t* Query;  // null: nothing opens
    } cases[] = {
        {L"EN", L""}, {L"en", L""}, {L"FR", L"?fra.html"}, {L"DE", L"?deu.html"}, {L"ES", L"?spa.html"},
        {L"PT", L"?por.html"}, {L"RU", L"?rus.html"}, {L"CN", L"?zho.html"}, {L"IN", L"?ind.html"},
        {L"jp", L"?jpn.html"}, {L"NL", nullptr}, {L"", nullptr},
    };
    for (const auto& c : cases) {
        const wchar_t* address = ProductSiteAddress(c.Language);
        const std::wstring language = c.Language;
        if (c.Query == nullptr) {
            EXPECT_EQ(nullptr, address) << std::string(language.begin(), language.end());
            continue;
        }
        ASSERT_NE(nullptr, address) << std::string(language.begin(), language.end());
        const std::wstring text = address;
        EXPECT_EQ(0u, text.find(L"http://")) << "plain HTTP root page";
        const size_t root = text.find(L'/', 7);
        ASSERT_NE(std::wstring::npos, root);
        // An empty query leaves just "/", which is the root page.
        EXPECT_EQ(std::wstring(L"/") + c.Query, text.substr(root));
    }
}

}  // namespace
