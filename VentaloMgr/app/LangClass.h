// The language class: which font face the manager's texts are drawn in,
// derived once from the name of the current language section.
#pragma once

#include <windows.h>

enum LangClass {
    LangClassDefault = 0,
    LangClassChineseTraditional = 1,
    LangClassKoreanOrChineseSimplified = 2,
    LangClassJapanese = 3,
};

// Set when the main frame is created; 0 until then.
extern int g_nLangClass;

// Exact, case-sensitive: "CHINESE_TRADITIONAL" 1, "KOREAN" and
// "CHINESE_SIMPLIFIED" 2, "JAPANESE" 3, anything else (also empty) 0.
int LangClassFromSection(LPCWSTR pszSection);
