/*
 * Gives the pane a sunken edge and its own window class, and answers WM_PAINT without drawing.
 */
#include "ChildView.h"

BOOL CChildView::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return cs.lpszClass != nullptr;
}

LRESULT CChildView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // Constructing the paint DC validates the update region; otherwise Windows would keep
        // sending WM_PAINT.
        CPaintDC dc(this);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
