#include "ComposedPage.h"

#include "DialogState.h"

namespace {

// The dialog made modeless for the state and never shown: nobody needs to
// see it, hidden it gets no paint that could touch the buffers being read,
// and it never takes the activation or the screen's centre from a test
// driving a real dialog beside it.
BOOL MakeHidden(CSkinDialog& dialog, int nState)
{
    g_nDialogState = nState;
    return dialog.CreateHidden();
}

// A second manager finds the running one by its dialog's class and title,
// and a -page= start closes what it finds. The tests that compose pages run
// beside the journeys, so a composed page never carries the manager's title:
// otherwise it is the window a journey's second start closes, and the
// journey's own manager stays. The dialog's own text handling would take the
// message as it came, so the substitute title is stored here.
bool SetComposedTitle(HWND hWnd, UINT message, LRESULT* pResult)
{
    if (message != WM_SETTEXT)
        return false;
    *pResult = ::DefWindowProcW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kComposedPageTitle));
    return true;
}

}  // namespace

const wchar_t kComposedPageTitle[] = L"Page composed by a test";

LRESULT CComposedPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return SetComposedTitle(m_hWnd, message, &result) ? result : CWelcomeDlg::WindowProc(message, wParam, lParam);
}

LRESULT CComposedMessage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return SetComposedTitle(m_hWnd, message, &result) ? result : CMessageDlg::WindowProc(message, wParam, lParam);
}

BOOL CComposedPage::Compose(int nPage)
{
    return MakeHidden(*this, nPage) && m_hBackDC.IsReady() && m_hImageDC.IsReady();
}

BOOL CComposedMessage::Compose(int nState)
{
    return MakeHidden(*this, nState);
}

void CComposedPage::RestoreBackground()
{
    m_hBackDC.BitBlt(0, 0, m_hBackDC.Width(), m_hBackDC.Height(), &m_hImageDC, 0, 0, SRCCOPY);
}

BOOL CComposedPage::DrawTexts()
{
    if (!m_hBackDC.IsReady())
        return FALSE;
    DrawPageTexts(false);
    return TRUE;
}
