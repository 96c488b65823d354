#include "ComposedPage.h"

#include "DialogState.h"

BOOL CComposedPage::Compose(int nPage)
{
    g_nDialogState = nPage;
    if (!Create())
        return FALSE;
    // The template makes the window visible; nobody needs to see it, and
    // hidden it gets no paint that could touch the buffers being read.
    ShowWindow(SW_HIDE);
    return m_hBackDC.IsReady() && m_hImageDC.IsReady();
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
