/*
 * Answers assistive technology on behalf of the skinned controls. A control passes WM_GETOBJECT to
 * AnswerGetObject, which has the dialog enter COM, creates a CSkinAccessible and returns it to the
 * client in marshalled form. The client's later questions about name, role, state or parts go
 * through Read, which sends the control WM_GET_ACCESSIBLE_FACTS and turns the answer into COM
 * results. NotifyAccessibleChange is the opposite direction, by which a control tells clients to
 * ask again.
 */
#include "SkinAccessible.h"

#include <oleacc.h>

#include <atomic>
#include <new>

#include "DllSearch.h"

namespace {

// What the accessible objects need of oleacc.dll and oleaut32.dll, taken
// from the system directory when first needed rather than through the
// import table, for which the loader would look beside the program first.
struct AccessibilityFunctions {
    decltype(&::LresultFromObject) pfnLresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) pfnAccessibleObjectFromWindow = nullptr;
    decltype(&::SysAllocString) pfnSysAllocString = nullptr;
};

// Leaves *ppfn alone when the module did not load, so the pointer keeps its null initial value.
// The step through void (*)() is the neutral form for converting between unrelated function
// pointer types.
template <class Fn>
void Find(HMODULE hModule, const char* pszName, Fn* ppfn)
{
    if (hModule)
        *ppfn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, pszName)));
}

// Loaded once and kept for the process's life: a client may call an object
// until the process ends. A function missing leaves its member null. Only
// the dialog thread calls this: the objects live in its apartment, and
// clients' calls reach them there.
const AccessibilityFunctions& Accessibility()
{
    // The lambda runs once, at the first call. A library or function not found then is not looked
    // for again, so each user of a member tests it for null.
    static const AccessibilityFunctions s_functions = [] {
        AccessibilityFunctions functions;
        const HMODULE hOleacc = LoadSystemDll(L"oleacc.dll");
        Find(hOleacc, "LresultFromObject", &functions.pfnLresultFromObject);
        Find(hOleacc, "AccessibleObjectFromWindow", &functions.pfnAccessibleObjectFromWindow);
        Find(LoadSystemDll(L"oleaut32.dll"), "SysAllocString", &functions.pfnSysAllocString);
        return functions;
    }();
    return s_functions;
}

// VariantInit, without oleaut32.
void ClearVariant(VARIANT* pvar)
{
    // Only the type tag is written. Whatever an out-argument held before is overwritten without
    // being freed, as it may be uninitialised.
    pvar->vt = VT_EMPTY;
}

bool IsSelf(const VARIANT& varChild)
{
    return varChild.vt == VT_I4 && varChild.lVal == CHILDID_SELF;
}

void ReturnChild(LONG nChild, VARIANT* pvar)
{
    pvar->vt = VT_I4;
    pvar->lVal = nChild;
}

// Hands text to a client as a new BSTR, which the client then owns and frees. Empty text is not an
// error: it gives a null string and S_FALSE, the IAccessible way of saying that there is none.
HRESULT ReturnText(const CString& strText, BSTR* pbstr)
{
    if (!pbstr)
        return E_POINTER;
    *pbstr = nullptr;
    if (strText.IsEmpty())
        return S_FALSE;
    const auto pfnSysAllocString = Accessibility().pfnSysAllocString;
    if (!pfnSysAllocString)
        return E_FAIL;
    *pbstr = pfnSysAllocString(strText);
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}

// Lives by its reference count alone: it is made with new, starts with one reference and deletes
// itself when the last one is released. It does not own the window, so methods must cope with a
// handle whose window is destroyed.
class CSkinAccessible final : public IAccessible {
public:
    explicit CSkinAccessible(HWND hWnd) : m_hWnd(hWnd) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // One pointer serves all three interfaces, because IAccessible derives from IDispatch and
        // that from IUnknown. This also keeps COM's rule that asking for IUnknown gives the same
        // pointer each time.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *ppv = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is copied first, because m_nRefs no longer exists after the delete.
        const ULONG nLeft = --m_nRefs;
        if (nLeft == 0)
            delete this;
        return nLeft;
    }

    // IDispatch: clients use the IAccessible methods directly.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        // Zero type descriptions agrees with GetTypeInfo and the name lookup, which are not
        // implemented.
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override
    {
        if (!ppdispParent)
            return E_POINTER;
        *ppdispParent = nullptr;
        // This object stands for the client area, so its parent is the system's object for the
        // same window (OBJID_WINDOW), not the object of the parent window.
        const auto pfnAccessibleObjectFromWindow = Accessibility().pfnAccessibleObjectFromWindow;
        if (!::IsWindow(m_hWnd) || !pfnAccessibleObjectFromWindow)
            return E_FAIL;
        return pfnAccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                             reinterpret_cast<void**>(ppdispParent));
    }
    STDMETHODIMP get_accChildCount(LONG* pcountChildren) override
    {
        if (!pcountChildren)
            return E_POINTER;
        *pcountChildren = 0;
        AccessibleFacts facts;
        const HRESULT hr = Read(Self(), &facts);
        if (FAILED(hr))
            return hr;
        *pcountChildren = facts.nChildCount;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        if (!ppdispChild)
            return E_POINTER;
        *ppdispChild = nullptr;
        // The parts are simple elements: a client asks this object about them.
        AccessibleFacts facts;
        // The control is not its own child, so CHILDID_SELF is refused. For a part that exists,
        // S_FALSE with a null pointer means a simple element without an object; for one that does
        // not, Read's error is passed on.
        const HRESULT hr = IsSelf(varChild) ? E_INVALIDARG : Read(varChild, &facts);
        return FAILED(hr) ? hr : S_FALSE;
    }
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override
    {
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        return FAILED(hr) ? hr : ReturnText(facts.strName, pszName);
    }
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        return FAILED(hr) ? hr : ReturnText(facts.strValue, pszValue);
    }
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override
    {
        return NoText(varChild, pszDescription);
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        if (!pvarRole)
            return E_POINTER;
        // Emptied before Read, so that a failure leaves the client a valid, empty variant.
        ClearVariant(pvarRole);
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        if (FAILED(hr))
            return hr;
        pvarRole->vt = VT_I4;
        pvarRole->lVal = facts.nRole;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        if (!pvarState)
            return E_POINTER;
        ClearVariant(pvarState);
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        if (FAILED(hr))
            return hr;
        // The control reports only what it alone knows, such as being checked. Focus, availability
        // and visibility are added here from the window itself.
        LONG nState = facts.nState;
        if (!IsSelf(varChild)) {
            // A part is as visible as its window; its focus is its own fact.
            if (!::IsWindowVisible(m_hWnd))
                nState |= STATE_SYSTEM_INVISIBLE;
            pvarState->vt = VT_I4;
            pvarState->lVal = nState;
            return S_OK;
        }
        // Unavailable and focusable exclude each other: a disabled window cannot take the focus.
        if (!::IsWindowEnabled(m_hWnd))
            nState |= STATE_SYSTEM_UNAVAILABLE;
        else
            nState |= STATE_SYSTEM_FOCUSABLE;
        // GetFocus sees only the calling thread's windows. That suffices because clients' calls
        // arrive on the thread that owns the control.
        if (::GetFocus() == m_hWnd)
            nState |= STATE_SYSTEM_FOCUSED;
        if (!::IsWindowVisible(m_hWnd))
            nState |= STATE_SYSTEM_INVISIBLE;
        pvarState->vt = VT_I4;
        pvarState->lVal = nState;
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override { return NoText(varChild, pszHelp); }
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT, LONG* pidTopic) override
    {
        if (pszHelpFile)
            *pszHelpFile = nullptr;
        if (pidTopic)
            *pidTopic = 0;
        return S_FALSE;
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override
    {
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        return FAILED(hr) ? hr : ReturnText(facts.strKeyboardShortcut, pszKeyboardShortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ClearVariant(pvarChild);
        // S_FALSE with an empty variant says that the focus is elsewhere. When the window has it,
        // the control itself is named, even if it has parts.
        if (::GetFocus() != m_hWnd)
            return S_FALSE;
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override
    {
        if (!pvarChildren)
            return E_POINTER;
        ClearVariant(pvarChildren);
        AccessibleFacts facts;
        const HRESULT hr = Read(Self(), &facts);
        if (FAILED(hr))
            return hr;
        // Child ids start at 1, so 0 means that nothing is selected.
        if (facts.nSelectedChild <= 0)
            return S_FALSE;
        ReturnChild(facts.nSelectedChild, pvarChildren);
        return S_OK;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        if (!pszDefaultAction)
            return E_POINTER;
        *pszDefaultAction = nullptr;
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        if (FAILED(hr))
            return hr;
        return facts.strDefaultAction.IsEmpty() ? S_FALSE : ReturnText(facts.strDefaultAction, pszDefaultAction);
    }
    STDMETHODIMP accSelect(LONG flagsSelect, VARIANT varChild) override
    {
        if (!IsSelf(varChild))
            return E_INVALIDARG;
        // Taking the focus is the only selection flag acted on. Without it, or on a disabled
        // control, the request is refused as unsupported.
        if ((flagsSelect & SELFLAG_TAKEFOCUS) && ::IsWindowEnabled(m_hWnd)) {
            ::SetFocus(m_hWnd);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override
    {
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
            return E_POINTER;
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        if (FAILED(hr))
            return hr;
        RECT rc = facts.rcScreen;
        // An empty rectangle in the facts stands for the whole window. The window's edges are then
        // used, and right and bottom become a width and height: 100 to 260 gives 160.
        if (::IsRectEmpty(&rc) && !::GetWindowRect(m_hWnd, &rc))
            return E_FAIL;
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.right - rc.left;
        *pcyHeight = rc.bottom - rc.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(LONG, VARIANT, VARIANT* pvarEndUpAt) override
    {
        if (pvarEndUpAt)
            ClearVariant(pvarEndUpAt);
        return DISP_E_MEMBERNOTFOUND;
    }
    STDMETHODIMP accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ClearVariant(pvarChild);
        RECT rc;
        const POINT pt = {xLeft, yTop};
        // A point outside the window hits nothing, and the variant stays empty.
        if (!::GetWindowRect(m_hWnd, &rc) || !::PtInRect(&rc, pt))
            return S_FALSE;
        AccessibleFacts facts;
        const HRESULT hr = Read(Self(), &facts);
        if (FAILED(hr))
            return hr;
        LONG nHit = CHILDID_SELF;
        // Asks for the parts in order and stops at the first that contains the point; if none
        // does, the control itself is the hit. PtInRect leaves out the right and bottom edges, so
        // adjoining rows do not both claim a pixel, and a part with an empty rectangle is never
        // hit. Each Read of a part sends two messages, so a miss among 10 parts costs 20 on top of
        // the first.
        for (LONG nChild = 1; nChild <= facts.nChildCount && nHit == CHILDID_SELF; ++nChild) {
            AccessibleFacts part;
            if (SUCCEEDED(Read(Child(nChild), &part)) && ::PtInRect(&part.rcScreen, pt))
                nHit = nChild;
        }
        ReturnChild(nHit, pvarChild);
        return S_OK;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override
    {
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        if (FAILED(hr))
            return hr;
        // The facts are read at the time of the call, so a control that has no action at the
        // moment refuses instead of receiving a message.
        if (facts.strDefaultAction.IsEmpty())
            return DISP_E_MEMBERNOTFOUND;
        // Posted, as the system's controls do it: the client is not held
        // while the control acts, which may take the focus or open a list.
        return ::PostMessageW(m_hWnd, WM_DO_DEFAULT_ACTION, 0, 0) ? S_OK : E_FAIL;
    }
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that only Release can destroy the object; a local variable or an outside delete
    // does not compile.
    ~CSkinAccessible() = default;

    // Only vt and lVal are set, which is all that IsSelf and Read look at.
    static VARIANT Child(LONG nChild)
    {
        VARIANT var;
        ReturnChild(nChild, &var);
        return var;
    }
    static VARIANT Self() { return Child(CHILDID_SELF); }

    // The control's facts, or those of its part varChild: a part only below
    // the control's count, so a control without parts never sees a child id.
    HRESULT Read(const VARIANT& varChild, AccessibleFacts* pFacts) const
    {
        // lVal means something only under VT_I4, so the type is checked before the id is used.
        if (varChild.vt != VT_I4)
            return E_INVALIDARG;
        // The control is gone: the object outlived it.
        if (!::IsWindow(m_hWnd)
            || !::SendMessageW(m_hWnd, WM_GET_ACCESSIBLE_FACTS, 0, reinterpret_cast<LPARAM>(pFacts)))
            return RPC_E_DISCONNECTED;
        if (IsSelf(varChild))
            return S_OK;
        // The control's own facts, just read, supply the limit: with 3 parts, ids 1 to 3 pass,
        // while 4 and negative ids are refused without asking the control.
        if (varChild.lVal < 1 || varChild.lVal > pFacts->nChildCount)
            return E_INVALIDARG;
        *pFacts = AccessibleFacts();
        // The facts were reset after the count was checked, so a field the control leaves unset
        // for a part shows its default and not the control's own value.
        if (!::SendMessageW(m_hWnd, WM_GET_ACCESSIBLE_FACTS, static_cast<WPARAM>(varChild.lVal),
                            reinterpret_cast<LPARAM>(pFacts)))
            return E_INVALIDARG;
        return S_OK;
    }
    // For properties these controls do not have: the child id is still checked, so a wrong id or a
    // dead window gives an error and a valid one gives S_FALSE with a null string.
    HRESULT NoText(const VARIANT& varChild, BSTR* pbstr) const
    {
        if (!pbstr)
            return E_POINTER;
        *pbstr = nullptr;
        AccessibleFacts facts;
        const HRESULT hr = Read(varChild, &facts);
        return FAILED(hr) ? hr : S_FALSE;
    }

    // Starts at 1 for the creator, which must release that reference itself. Atomic, so that
    // counting is right from whatever thread it is done.
    std::atomic<ULONG> m_nRefs{1};
    HWND m_hWnd;
};

}  // namespace

HRESULT CreateSkinAccessible(HWND hWnd, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    CSkinAccessible* pObject = new (std::nothrow) CSkinAccessible(hWnd);
    if (!pObject)
        return E_OUTOFMEMORY;
    // On success QueryInterface raises the count from 1 to 2 and Release brings it back to 1, the
    // caller's. On failure the same Release takes it from 1 to 0 and frees the object, so neither
    // path needs a delete.
    const HRESULT hr = pObject->QueryInterface(riid, ppv);
    pObject->Release();
    return hr;
}

LRESULT AnswerGetObject(HWND hWnd, WPARAM wParam, LPARAM lParam, HWND hDialog)
{
    const auto pfnLresultFromObject = Accessibility().pfnLresultFromObject;
    // The object id is a 32-bit value in a parameter that may have 64 bits. Cutting it to 32 bits
    // first makes OBJID_CLIENT (0xFFFFFFFC, or -4) match whether or not the upper half was filled
    // with the sign.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || !pfnLresultFromObject)
        return 0;
    // Handing an object out marshals it, which needs the thread in COM.
    ::SendMessageW(hDialog ? hDialog : ::GetParent(hWnd), WM_ENTER_COM_APARTMENT, 0, 0);
    IAccessible* pObject = nullptr;
    if (FAILED(CreateSkinAccessible(hWnd, IID_IAccessible, reinterpret_cast<void**>(&pObject))))
        return 0;
    // LresultFromObject takes the references it needs for the client, so the one held here is
    // released whatever the result. A negative result is an error code and must not go back as an
    // answer to WM_GETOBJECT; 0 does instead.
    const LRESULT lResult = pfnLresultFromObject(IID_IAccessible, wParam, pObject);
    pObject->Release();
    return lResult < 0 ? 0 : lResult;
}

// "Save & Exit" becomes "Save && Exit". A null text is treated as empty and clears the window
// text.
void SetShownText(HWND hWnd, LPCWSTR pszShown)
{
    CString strText;
    for (LPCWSTR p = pszShown ? pszShown : L""; *p; ++p) {
        if (*p == L'&')
            strText += L'&';
        strText += *p;
    }
    ::SetWindowTextW(hWnd, strText);
}

// The event carries only ids, not the new value: a client that wants it asks the object, so the
// control must have changed its state before this call.
void NotifyAccessibleChange(HWND hWnd, DWORD dwEvent, LONG nChild)
{
    ::NotifyWinEvent(dwEvent, hWnd, OBJID_CLIENT, nChild);
}

// S_FALSE, for a thread already in an apartment of this kind, counts as success and needs its own
// CoUninitialize too. After a failure, as on a thread in the multithreaded apartment, the flag
// stays false and the next call tries again.
bool CComApartment::Enter()
{
    if (!m_bEntered)
        m_bEntered = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return m_bEntered;
}

// Must run on the thread that called Enter, since COM counts entries per thread. Without a
// successful Enter nothing is undone, as an unmatched CoUninitialize could end an apartment that
// other code entered.
CComApartment::~CComApartment()
{
    if (m_bEntered)
        ::CoUninitialize();
}
