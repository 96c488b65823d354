#include "PageTextWnd.h"

#include <oleacc.h>

#include "ScopedHandles.h"
#include "SkinAccessible.h"

namespace {

// Marks the windows of page texts, found again by IsPageTextWindow.
constexpr wchar_t kPageTextProperty[] = L"VentaloPageText";

}  // namespace

BOOL CPageTextWnd::CreateOver(HWND hOwner, const RECT& rc, LPCWSTR pszText)
{
    // Created hidden and shown once it is ours, so that the static control
    // never paints the text itself over the page's.
    if (!CreateEx(0, L"STATIC", pszText, WS_CHILD | SS_LEFT | SS_NOPREFIX, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, hOwner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1))))
        return FALSE;
    m_rc = rc;
    ::SetPropW(m_hWnd, kPageTextProperty, reinterpret_cast<HANDLE>(1));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

void CPageTextWnd::SetText(LPCWSTR pszText)
{
    if (GetWindowText() == pszText)
        return;
    ::SetWindowTextW(m_hWnd, pszText);
    NotifyAccessibleChange(m_hWnd, EVENT_OBJECT_NAMECHANGE);
}

LRESULT CPageTextWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        const CPaintDCHandle paint = ScopedBeginPaint(m_hWnd);
        return 0;
    }
    case WM_PRINTCLIENT:
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCDESTROY:
        ::RemovePropW(m_hWnd, kPageTextProperty);
        break;
    default:
        // The static control draws as soon as its text, state or font
        // changes (not only on WM_PAINT): it gets none of the messages but
        // its destruction, and the default procedure answers the rest.
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL IsPageTextWindow(HWND hWnd)
{
    return ::GetPropW(hWnd, kPageTextProperty) != nullptr;
}

void CPageTexts::Show(HWND hOwner, const RECT& rc, LPCWSTR pszText)
{
    for (const auto& pText : m_texts) {
        if (::EqualRect(&pText->Rect(), &rc)) {
            pText->SetText(pszText);
            return;
        }
    }
    auto pText = std::make_unique<CPageTextWnd>();
    if (pText->CreateOver(hOwner, rc, pszText))
        m_texts.push_back(std::move(pText));
}

void CPageTexts::PlaceBeforeControls() const
{
    for (auto it = m_texts.rbegin(); it != m_texts.rend(); ++it)
        ::SetWindowPos((*it)->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}
