/*
 * Finds a language section's font class by searching a small table from the top, with
 * LangClassDefault as the fallback.
 */
#include "LangClass.h"

#include <cwchar>

int g_nLangClass = LangClassDefault;

int LangClassFromSection(LPCWSTR pszSection)
{
    static const struct {
        LPCWSTR pszSection;
        int nClass;
    } kClasses[] = {
        {L"CHINESE_TRADITIONAL", LangClassChineseTraditional},
        {L"KOREAN", LangClassKoreanOrChineseSimplified},
        {L"CHINESE_SIMPLIFIED", LangClassKoreanOrChineseSimplified},
        {L"JAPANESE", LangClassJapanese},
    };
    // wcscmp needs a real string, so NULL is settled before the search.
    if (!pszSection)
        return LangClassDefault;
    for (const auto& entry : kClasses) {
        if (wcscmp(pszSection, entry.pszSection) == 0)
            return entry.nClass;
    }
    return LangClassDefault;
}
