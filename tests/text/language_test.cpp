/*
 * Checks how Language values map to numeric identifiers and list indices, the fixed display names,
 * and the global current-language setting.
 */
#include "text/language.h"

#include <gtest/gtest.h>

namespace tq370 {
namespace {

TEST(Language, IdentifiersPassedToTheSystem) {
    EXPECT_EQ(languageId(Language::SimplifiedChinese), 2052);
    EXPECT_EQ(languageId(Language::TraditionalChinese), 1028);
    EXPECT_EQ(languageId(Language::English), 1033);
    EXPECT_EQ(languageFromId(2052), Language::SimplifiedChinese);
    EXPECT_EQ(languageFromId(1028), Language::TraditionalChinese);
    EXPECT_EQ(languageFromId(1033), Language::English);
    // Ids with no language, including 0 and the largest 16-bit value, give an empty optional.
    for (int id : {0, 2, 1031, 0xFFFF}) {
        EXPECT_FALSE(languageFromId(static_cast<std::uint16_t>(id)).has_value()) << id;
    }
}

TEST(Language, IndexNamesALanguageOnlyFromZeroToTwo) {
    EXPECT_EQ(languageFromIndex(0), Language::SimplifiedChinese);
    EXPECT_EQ(languageFromIndex(1), Language::TraditionalChinese);
    EXPECT_EQ(languageFromIndex(2), Language::English);
    // Indices outside 0 to 2, whether negative or too large, give an empty optional.
    for (int index : {-1, 3, 255}) EXPECT_FALSE(languageFromIndex(index).has_value()) << index;
}

TEST(Language, ListNamesAreTheSameInEveryLanguage) {
    EXPECT_EQ(LANGUAGE_NAMES[0], "简体中文");
    EXPECT_EQ(LANGUAGE_NAMES[1], "繁體中文");
    EXPECT_EQ(LANGUAGE_NAMES[2], "English");
}

TEST(Language, SwitchIsSeenByTheNextRead) {
    // The current language is global state, so the test restores what it found.
    Language saved = currentLanguage();
    for (Language language :
         {Language::English, Language::TraditionalChinese, Language::SimplifiedChinese}) {
        setCurrentLanguage(language);
        EXPECT_EQ(currentLanguage(), language);
    }
    setCurrentLanguage(saved);
}

}  // namespace
}  // namespace tq370
