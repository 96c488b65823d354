// The least a program can do to show what the manager shows on a reminder:
// one modal dialog of the reminder page's size, faded in by the
// manager's own fade effect, and nothing else (no pictures, no GDI+, no
// texts, no frame or second thread). The manager's cold start is measured
// against this one's. Started with -picture, the dialog also shows the
// reminder's background and one line of GDI+ text: the platform's own cost
// of what the manager draws.
#include <windows.h>

#include <cwchar>

#include "BaselineResource.h"
#include "FadeDialogEffect.h"
#include "PictureAndLine.h"
#include "SkinConstants.h"

namespace {

// The benchmark finds the dialog by its process; the title only tells it
// apart from the manager's in a window list.
const wchar_t kBaselineTitle[] = L"Norvik Ventalo Baseline";

struct BaselineDialog {
    CFadeDialogEffect fade;
    CPictureAndLine* pPicture;  // null: the bare dialog
};

INT_PTR CALLBACK BaselineDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The state lives in wWinMain for the whole modal loop.
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        ::SetWindowTextW(hWnd, kBaselineTitle);
        BaselineDialog* pDialog = reinterpret_cast<BaselineDialog*>(lParam);
        if (pDialog->pPicture) {
            RECT rc = {};
            ::GetClientRect(hWnd, &rc);
            pDialog->pPicture->Compose(L"BKGND_SMALL", ::GetModuleHandleW(nullptr), 1.0f, rc.right, rc.bottom);
        }
        pDialog->fade.StartFadeIn(hWnd);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        const BaselineDialog* pDialog = reinterpret_cast<BaselineDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
        if (!pDialog || !pDialog->pPicture)
            break;
        pDialog->pPicture->Paint(reinterpret_cast<HDC>(wParam));
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kDialogFadeInTimer.nId) {
            reinterpret_cast<BaselineDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER))->fade.OnFadeInTimer();
            return TRUE;
        }
        break;
    case WM_CLOSE:
        ::EndDialog(hWnd, IDCANCEL);
        return TRUE;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR pszCommandLine, int)
{
    CPictureAndLine picture;
    BaselineDialog dialog;
    dialog.pPicture = std::wcsstr(pszCommandLine, L"-picture") ? &picture : nullptr;
    return static_cast<int>(::DialogBoxParamW(hInstance, MAKEINTRESOURCEW(IDD_BASELINE), nullptr, BaselineDialogProc,
                                              reinterpret_cast<LPARAM>(&dialog)));
}
