#include "WfxDialog.h"

#include "WfxThreadState.h"

#include <cstring>
#include <vector>

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (!rControl.m_hWnd)
        rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CALLBACK WfxDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WfxThreadState* pState = WfxGetThreadState();
    CWnd* pWnd = pState ? pState->pWndInit : nullptr;
    if (!pWnd || CWnd::FromHandlePermanent(hWnd) || !pWnd->SubclassWindow(hWnd))
        return FALSE;
    pState->pWndInit = nullptr;
    // The dialog manager may send WM_INITDIALOG before any other message
    // reaches us; it must still reach the object.
    if (message != WM_INITDIALOG)
        return FALSE;
    const LRESULT result = WfxWindowProc(hWnd, message, wParam, lParam);
    return result;
}

namespace {

// The window style of a dialog template: the extended form begins with its
// version and the 0xFFFF signature, then the help id and the extended style.
DWORD* TemplateStyle(void* pTemplate)
{
    const WORD* pWords = static_cast<const WORD*>(pTemplate);
    return static_cast<DWORD*>(pTemplate) + (pWords[1] == 0xFFFF ? 3 : 0);
}

}  // namespace

HWND CDialog::CreateFromTemplate(HWND hOwner, BOOL bMayShow)
{
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    HRSRC hResource = ::FindResourceW(hInstance, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5));
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInstance, hResource) : nullptr;
    const DLGTEMPLATE* pTemplate = hTemplate ? static_cast<const DLGTEMPLATE*>(::LockResource(hTemplate)) : nullptr;
    const DWORD cbTemplate = hResource ? ::SizeofResource(hInstance, hResource) : 0;
    WfxThreadState* pState = WfxGetThreadState();
    if (!pTemplate || cbTemplate < 16 || m_hWnd || !pState)
        return nullptr;
    // The dialog manager shows a WS_VISIBLE dialog after WM_INITDIALOG, and
    // activates it: a dialog that must stay hidden is made from a copy
    // without that style (DWORD-aligned, as templates must be).
    std::vector<DWORD> hiddenTemplate;
    if (!bMayShow) {
        hiddenTemplate.resize(cbTemplate / sizeof(DWORD) + 1);
        std::memcpy(hiddenTemplate.data(), pTemplate, cbTemplate);
        *TemplateStyle(hiddenTemplate.data()) &= ~static_cast<DWORD>(WS_VISIBLE);
        pTemplate = reinterpret_cast<const DLGTEMPLATE*>(hiddenTemplate.data());
    }

    WfxThreadState& state = *pState;
    CWnd* pPreviousInit = state.pWndInit;
    state.pWndInit = this;
    HWND hDialog = ::CreateDialogIndirectParamW(hInstance, pTemplate, hOwner, WfxDialogProc, 0);
    state.pWndInit = pPreviousInit;
    if (hDialog && m_hWnd != hDialog) {  // not ours after all
        ::DestroyWindow(hDialog);
        return nullptr;
    }
    return hDialog;
}

BOOL CDialog::Create(CWnd* pParentWnd)
{
    return CreateModeless(pParentWnd, TRUE);
}

BOOL CDialog::CreateHidden(CWnd* pParentWnd)
{
    return CreateModeless(pParentWnd, FALSE);
}

BOOL CDialog::CreateModeless(CWnd* pParentWnd, BOOL bMayShow)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    m_bEndModal = FALSE;
    m_nModalResult = -1;
    return CreateFromTemplate(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, bMayShow) != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND hOwner = m_pParentWnd && m_pParentWnd->m_hWnd ? ::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT) : nullptr;
    m_bEndModal = FALSE;
    m_nModalResult = -1;
    HWND hDialog = CreateFromTemplate(hOwner);
    if (!hDialog)
        return -1;

    const BOOL bDisableOwner = hOwner && ::IsWindowEnabled(hOwner);
    if (bDisableOwner)
        ::EnableWindow(hOwner, FALSE);
    if (!m_bEndModal) {
        if (!::IsWindowVisible(hDialog))
            ::ShowWindow(hDialog, SW_SHOWNORMAL);
        if (!WfxRunModalLoop(hDialog, &m_bEndModal) && !m_bEndModal)
            m_nModalResult = IDCANCEL;
    }
    // The owner is enabled before the dialog goes, so that activation returns
    // to it rather than to another program.
    if (bDisableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (hOwner && ::GetActiveWindow() == hDialog)
        ::SetActiveWindow(hOwner);
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEndModal = TRUE;
    // Wakes the loop if it is waiting (the end may come from a sent message).
    if (m_hWnd)
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

void CDialog::PostNcDestroy()
{
    if (m_bEndModal)
        return;
    m_nModalResult = IDCANCEL;
    m_bEndModal = TRUE;
    // The loop may wait in GetMessage (the window can go inside a message
    // sent from another thread): a message of its own wakes it.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT rcBefore;
        ::GetWindowRect(m_hWnd, &rcBefore);
        const BOOL bResult = OnInitDialog();
        RECT rcAfter;
        if (m_hWnd && ::GetWindowRect(m_hWnd, &rcAfter) && rcAfter.left == rcBefore.left
            && rcAfter.top == rcBefore.top)
            CenterWindow();
        return bResult;
    }
    case WM_CLOSE:
        OnCancel();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL WfxRunModalLoop(HWND hDialog, const BOOL* pbEnd)
{
    MSG msg;
    while (!*pbEnd) {
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            WfxDeleteTempMaps();
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == -1)
            return FALSE;
        if (!bGot) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (WfxWalkPreTranslate(hDialog, &msg))
            continue;
        if (hDialog && ::IsWindow(hDialog) && ::IsDialogMessageW(hDialog, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}
