// The least a program can do to show what the manager shows on a reminder:
// one modal dialog of the reminder page's size, faded in by the
// manager's own fade effect, and nothing else (no pictures, no GDI+, no
// texts, no frame or second thread). The manager's cold start is measured
// against this one's.
#include <windows.h>

#include "BaselineResource.h"
#include "FadeDialogEffect.h"
#include "SkinConstants.h"

namespace {

// The benchmark finds the dialog by its process; the title only tells it
// apart from the manager's in a window list.
const wchar_t kBaselineTitle[] = L"Norvik Ventalo Baseline";

INT_PTR CALLBACK BaselineDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The effect lives in wWinMain for the whole modal loop.
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        ::SetWindowTextW(hWnd, kBaselineTitle);
        reinterpret_cast<CFadeDialogEffect*>(lParam)->StartFadeIn(hWnd);
        return TRUE;
    case WM_TIMER:
        if (wParam == kDialogFadeInTimer.nId) {
            reinterpret_cast<CFadeDialogEffect*>(::GetWindowLongPtrW(hWnd, DWLP_USER))->OnFadeInTimer();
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

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    CFadeDialogEffect fade;
    return static_cast<int>(::DialogBoxParamW(hInstance, MAKEINTRESOURCEW(IDD_BASELINE), nullptr, BaselineDialogProc,
                                              reinterpret_cast<LPARAM>(&fade)));
}
