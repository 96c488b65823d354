// The frame's client pane. The frame is never shown, so it draws nothing.
#pragma once

#include "WfxWnd.h"

class CChildView : public CWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
