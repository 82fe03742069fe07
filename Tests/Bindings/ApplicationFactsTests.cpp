/*
 * Checks the functions behind the application and web request bindings: locale to language number,
 * which links may be opened, and how a script's flat list of names and values becomes request
 * headers. Some header tests pass the same map through several calls, which also shows what a call
 * does to earlier contents.
 */
#include <gtest/gtest.h>

#include "Runtime/Bindings/ApplicationFacts.h"
#include "Runtime/Bindings/WWWHeaders.h"

TEST(ApplicationFacts, SystemLanguageFollowsTheFirstTwoLettersOfTheLocale)
{
    // The start of the locale decides: the older code iw gives the same 17 as he, and sr-Latn the
    // same 31 as hr. 0 is a real result, for af, while unknown, one-letter, empty and null locales
    // give 40.
    const struct
    {
        const char* locale;
        int language;
    } cases[] = {
        { "pt-BR", 28 }, { "pt", 28 }, { "hr", 31 }, { "sr-Latn", 31 }, { "en-GB", 10 }, { "en", 10 },
        { "iw", 17 },    { "he-IL", 17 }, { "in", 20 }, { "nb-NO", 26 }, { "no", 26 }, { "zh-Hans", 6 },
        { "vi", 39 },    { "af", 0 },  { "xx-YY", 40 }, { "e", 40 },  { "", 40 },   { nullptr, 40 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << (c.locale != nullptr ? c.locale : "(null)");
}

TEST(ApplicationFacts, OnlyWebAndMailLinksAreOpened)
{
    EXPECT_TRUE(IsOpenableURL("http://example.org/"));
    EXPECT_TRUE(IsOpenableURL("HTTPS://example.org/"));
    EXPECT_TRUE(IsOpenableURL("mailto:someone@example.org"));
    EXPECT_FALSE(IsOpenableURL("file:///etc/passwd"));
    EXPECT_FALSE(IsOpenableURL("javascript:alert(1)"));
    EXPECT_FALSE(IsOpenableURL("/usr/bin/xterm"));
    EXPECT_FALSE(IsOpenableURL("--help"));
    EXPECT_FALSE(IsOpenableURL(""));
}

TEST(WWWHeaders, PairsWithOddTrailingElementIgnoredAndNamesKeptApartByCase)
{
    WWWHeaders headers;
    std::string error;
    // Two full pairs plus the added version header make 3; the fifth element has no value and is
    // dropped.
    ASSERT_TRUE(BuildWWWHeaders({ "Accept", "a/b", "accept", "c/d", "Dangling" }, "http://localhost/", headers, error));
    EXPECT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers["Accept"], "a/b");
    EXPECT_EQ(headers["accept"], "c/d");
    EXPECT_EQ(headers.count("Dangling"), 0u);
    EXPECT_EQ(headers["X-Ardyn-Version"], "4.5.2f1");
}

TEST(WWWHeaders, TheVersionHeaderReplacesTheScriptsOwnAndOnlyWebURLsGetIt)
{
    WWWHeaders headers;
    std::string error;
    ASSERT_TRUE(BuildWWWHeaders({ "X-Ardyn-Version", "mine", "A", "1", "A", "2" }, "https://x/", headers, error));
    EXPECT_EQ(headers["X-Ardyn-Version"], "4.5.2f1");
    // A name given twice keeps its last value.
    EXPECT_EQ(headers["A"], "2");
    // The map still holds the entries of the call above, so an empty result shows that the call
    // clears it.
    ASSERT_TRUE(BuildWWWHeaders({}, "ftp://x/", headers, error));
    EXPECT_TRUE(headers.empty());
    ASSERT_TRUE(BuildWWWHeaders({}, "htt", headers, error));
    EXPECT_TRUE(headers.empty());
}

TEST(WWWHeaders, LineBreaksInNamesOrValuesAreRefused)
{
    WWWHeaders headers;
    std::string error;
    // A line break would end the header line early and turn the rest of the value into a header of
    // its own.
    EXPECT_FALSE(BuildWWWHeaders({ "A", "1\r\nInjected: yes" }, "http://x/", headers, error));
    EXPECT_NE(error.find("line break"), std::string::npos);
    EXPECT_TRUE(headers.empty());
    EXPECT_FALSE(BuildWWWHeaders({ "A\nB", "1" }, "http://x/", headers, error));
}

TEST(WWWHeaders, OnlyHttpAndHttpsSchemesAreRequested)
{
    EXPECT_TRUE(IsWWWSchemeAllowed("http://localhost:8080/a"));
    EXPECT_TRUE(IsWWWSchemeAllowed("HTTPS://localhost/"));
    EXPECT_FALSE(IsWWWSchemeAllowed("file:///etc/passwd"));
    EXPECT_FALSE(IsWWWSchemeAllowed("ftp://host/"));
    EXPECT_FALSE(IsWWWSchemeAllowed("http:"));
    EXPECT_FALSE(IsWWWSchemeAllowed(""));
}
