#include "ComposedPage.h"

#include "DialogState.h"

namespace {

// The dialog made modeless for the state and hidden at once.
BOOL CreateHidden(CSkinDialog& dialog, int nState)
{
    g_nDialogState = nState;
    if (!dialog.Create())
        return FALSE;
    // The template makes the window visible; nobody needs to see it, and
    // hidden it gets no paint that could touch the buffers being read.
    dialog.ShowWindow(SW_HIDE);
    return TRUE;
}

}  // namespace

BOOL CComposedPage::Compose(int nPage)
{
    return CreateHidden(*this, nPage) && m_hBackDC.IsReady() && m_hImageDC.IsReady();
}

BOOL CComposedMessage::Compose(int nState)
{
    return CreateHidden(*this, nState);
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
