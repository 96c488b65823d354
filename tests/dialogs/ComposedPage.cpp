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

}  // namespace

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
