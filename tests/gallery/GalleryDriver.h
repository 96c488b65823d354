// Driving the gallery in a test: its dialog made without a loop of its own,
// and a pump that runs one message at a time as the modal loop would
// (PreTranslateMessage, then the dialog manager, then dispatch), checking a
// condition after each message.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "GalleryDialog.h"
#include "WfxWnd.h"

inline bool PumpDialog(HWND hDialog, const std::function<bool()>& done, DWORD dwTimeoutMs = 3000)
{
    const DWORD dwStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        if (WfxWalkPreTranslate(hDialog, &msg))
            continue;
        if (IsWindow(hDialog) && IsDialogMessageW(hDialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// Runs every message that is waiting or arrives within dwMs.
inline void PumpDialogFor(HWND hDialog, DWORD dwMs)
{
    const DWORD dwStart = GetTickCount();
    PumpDialog(hDialog, [&] { return GetTickCount() - dwStart >= dwMs; }, dwMs + 1000);
}

// The gallery made and shown, with every button composed (or, without
// pictures, painted once).
inline std::unique_ptr<CGalleryDialog> OpenGallery(const GalleryOptions& options = GalleryOptions(),
                                                   bool bShow = true)
{
    auto pDialog = std::make_unique<CGalleryDialog>(options);
    if (!pDialog->Create())
        return nullptr;
    if (bShow) {
        pDialog->ShowWindow(SW_SHOWNORMAL);
        pDialog->UpdateWindow();
        PumpDialog(pDialog->m_hWnd,
                   [&] {
                       return pDialog->m_btnOK.m_bBuilt && pDialog->m_btnMin.m_bBuilt
                              && pDialog->IsWindowEnabled();  // faded in
                   },
                   5000);
        PumpDialogFor(pDialog->m_hWnd, 100);  // the paints that follow
    }
    return pDialog;
}
