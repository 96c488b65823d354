/*
 * Splits a control's text into what is shown and where its key stands. The other text functions
 * build on that one parse, so the drawn, typed and announced forms agree on the key.
 */
#include "AccessKey.h"

#include <cwctype>

namespace {

WCHAR UpperCase(WCHAR ch)
{
    // CharUpperW takes a single character in the low word of the pointer.
    return static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(
        static_cast<ULONG_PTR>(ch)))));
}

}  // namespace

AccessKeyText ParseAccessKey(LPCWSTR pszText)
{
    AccessKeyText parsed;
    for (LPCWSTR p = pszText ? pszText : L""; *p; ++p) {
        if (*p == L'&' && p[1] == L'&') {
            parsed.strShown += L'&';
            // The key is not appended here: the next pass adds it at the position just stored.
            // "&Save && E&xit" gives "Save & E&xit" with nKey 0, the later mark staying as text.
            ++p;
        } else if (*p == L'&' && parsed.nKey < 0 && p[1] && !std::iswspace(p[1])) {
            parsed.nKey = parsed.strShown.GetLength();
        } else {
            parsed.strShown += *p;
        }
    }
    return parsed;
}

CString TextWithoutAccessKey(LPCWSTR pszText)
{
    return ParseAccessKey(pszText).strShown;
}

WCHAR AccessKeyOf(LPCWSTR pszText)
{
    const AccessKeyText parsed = ParseAccessKey(pszText);
    return parsed.nKey < 0 ? L'\0' : parsed.strShown.GetAt(parsed.nKey);
}

CString MarkedAccessKeyText(LPCWSTR pszText)
{
    const AccessKeyText parsed = ParseAccessKey(pszText);
    CString strMarked;
    for (int i = 0; i < parsed.strShown.GetLength(); ++i) {
        // The example above comes back as "&Save && E&&xit", which parses to the same result
        // again.
        if (i == parsed.nKey || parsed.strShown.GetAt(i) == L'&')
            strMarked += L'&';
        strMarked += parsed.strShown.GetAt(i);
    }
    return strMarked;
}

CString AccessKeyShortcut(LPCWSTR pszText)
{
    const WCHAR chKey = AccessKeyOf(pszText);
    if (!chKey)
        return CString();
    CString strShortcut(L"Alt+");
    strShortcut += UpperCase(chKey);
    return strShortcut;
}

bool IsAccessKeyOf(LPCWSTR pszText, WCHAR chTyped)
{
    const WCHAR chKey = AccessKeyOf(pszText);
    // Without the zero checks, a text with no key would match a typed 0.
    return chKey && chTyped && UpperCase(chKey) == UpperCase(chTyped);
}
