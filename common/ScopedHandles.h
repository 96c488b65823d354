// Owners of system handles. Each owner frees its handle exactly once, when it
// is destroyed or reset, unless release() hands the handle back first.
// Header-only on windows.h, so every program, the framework and the skin kit
// can use these; a kind that is never used costs nothing.
#pragma once

#include <windows.h>

#include <utility>

// Owns one handle. Traits give the handle's Type, its empty value (Invalid())
// and the call that frees it (Close). Move-only: a moved-from owner is empty.
template <class Traits>
class CScopedHandle {
public:
    typedef typename Traits::Type Type;

    CScopedHandle() : m_h(Traits::Invalid()) {}
    explicit CScopedHandle(Type h) : m_h(h) {}
    CScopedHandle(CScopedHandle&& other) : m_h(other.release()) {}
    // Safe on itself: the handle is taken out before anything is freed.
    CScopedHandle& operator=(CScopedHandle&& other)
    {
        reset(other.release());
        return *this;
    }
    ~CScopedHandle() { reset(); }

    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;

    const Type& get() const { return m_h; }
    explicit operator bool() const { return m_h != Traits::Invalid(); }

    // The caller takes the handle over; this owner is empty afterwards.
    Type release()
    {
        Type h = m_h;
        m_h = Traits::Invalid();
        return h;
    }

    // Frees the handle held, if any, and holds h instead. Holding the same
    // handle again frees nothing.
    void reset(Type h = Traits::Invalid())
    {
        Type old = m_h;
        m_h = h;
        if (old != Traits::Invalid() && old != h)
            Traits::Close(old);
    }

    // The address a call stores a new handle at. Whatever was held is freed
    // first, so the call never overwrites a live handle; a failing call
    // leaves the owner empty.
    Type* receive()
    {
        reset();
        return &m_h;
    }

private:
    Type m_h;
};

// A handle whose empty value is null, freed by pfnClose.
template <class T, auto pfnClose>
struct NullHandleTraits {
    typedef T Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { pfnClose(h); }
};

// CreateFile reports failure with INVALID_HANDLE_VALUE instead of null.
struct FileHandleTraits {
    typedef HANDLE Type;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};

// Events, threads, processes, tokens: every kernel object but files.
typedef CScopedHandle<NullHandleTraits<HANDLE, CloseHandle>> CKernelHandle;
typedef CScopedHandle<FileHandleTraits> CFileHandle;
// A key opened or created below a root; never a predefined root itself.
typedef CScopedHandle<NullHandleTraits<HKEY, RegCloseKey>> CRegistryKey;
// The service control manager, and services opened or created on it.
typedef CScopedHandle<NullHandleTraits<SC_HANDLE, CloseServiceHandle>> CServiceHandle;
// A pen, brush, font, bitmap or region. It must no longer be selected into a
// context when it is freed: free the context first, or use CSelectedObject.
template <class T>
using CGdiObjectHandle = CScopedHandle<NullHandleTraits<T, DeleteObject>>;
// A memory context from CreateCompatibleDC. Whatever is selected into it when
// it goes stays alive: bitmaps need their own owner.
typedef CScopedHandle<NullHandleTraits<HDC, DeleteDC>> CMemoryDCHandle;
// A menu that no window holds yet; a window destroys the menu it holds.
typedef CScopedHandle<NullHandleTraits<HMENU, DestroyMenu>> CMenuHandle;
// A module from LoadLibrary; its functions must not be called once it goes.
typedef CScopedHandle<NullHandleTraits<HMODULE, FreeLibrary>> CLibraryHandle;
// A desktop opened by name; never the thread's own from GetThreadDesktop.
typedef CScopedHandle<NullHandleTraits<HDESK, CloseDesktop>> CDesktopHandle;
// Memory from LocalAlloc, or that a call allocated for the caller with it
// (CommandLineToArgvW, the security descriptor conversions).
typedef CScopedHandle<NullHandleTraits<HLOCAL, LocalFree>> CLocalMemory;
// A SID from AllocateAndInitializeSid.
typedef CScopedHandle<NullHandleTraits<PSID, FreeSid>> CAllocatedSid;
// A window the owner made on its own thread with CreateWindowEx and no
// framework object behind it; destroying it destroys its children too.
typedef CScopedHandle<NullHandleTraits<HWND, DestroyWindow>> CWindowHandle;

// Two-field resources: the handle and what its release needs besides it.
// Each converts to the context it stands for, so that get() can be handed
// to GDI as it is.

// A window's context from GetDC or GetWindowDC (the screen's for a null
// window), given back with ReleaseDC, which needs the window as well.
struct WindowDC {
    HWND hWnd;
    HDC hDC;
    operator HDC() const { return hDC; }
};
inline bool operator==(const WindowDC& a, const WindowDC& b) { return a.hWnd == b.hWnd && a.hDC == b.hDC; }
inline bool operator!=(const WindowDC& a, const WindowDC& b) { return !(a == b); }
struct WindowDCTraits {
    typedef WindowDC Type;
    static Type Invalid() { return {nullptr, nullptr}; }
    static void Close(Type h) { ReleaseDC(h.hWnd, h.hDC); }
};
typedef CScopedHandle<WindowDCTraits> CWindowDCHandle;

// The client-area context of hWnd (the screen's for null); empty on failure.
inline CWindowDCHandle ScopedGetDC(HWND hWnd)
{
    const HDC hDC = GetDC(hWnd);
    return hDC ? CWindowDCHandle(WindowDC{hWnd, hDC}) : CWindowDCHandle();
}
// The whole-window context of hWnd, title and frame included.
inline CWindowDCHandle ScopedGetWindowDC(HWND hWnd)
{
    const HDC hDC = GetWindowDC(hWnd);
    return hDC ? CWindowDCHandle(WindowDC{hWnd, hDC}) : CWindowDCHandle();
}

// A window's paint context for one WM_PAINT, ended with EndPaint.
struct PaintDC {
    HWND hWnd;
    PAINTSTRUCT ps;
    operator HDC() const { return ps.hdc; }
};
inline bool operator==(const PaintDC& a, const PaintDC& b) { return a.hWnd == b.hWnd && a.ps.hdc == b.ps.hdc; }
inline bool operator!=(const PaintDC& a, const PaintDC& b) { return !(a == b); }
struct PaintDCTraits {
    typedef PaintDC Type;
    static Type Invalid() { return {nullptr, {}}; }
    static void Close(Type h) { EndPaint(h.hWnd, &h.ps); }
};
typedef CScopedHandle<PaintDCTraits> CPaintDCHandle;

// BeginPaint on hWnd; empty when there is nothing to paint on.
inline CPaintDCHandle ScopedBeginPaint(HWND hWnd)
{
    PaintDC paint = {hWnd, {}};
    return hWnd && BeginPaint(hWnd, &paint.ps) ? CPaintDCHandle(paint) : CPaintDCHandle();
}

// A pen, brush, font or bitmap selected into a context: the context and the
// object it replaced, which is selected back when the owner goes, so that the
// object can be freed afterwards and the context keeps its own. Not for
// regions, which SelectObject copies.
struct SelectedObject {
    HDC hDC;
    HGDIOBJ hPrevious;
};
inline bool operator==(const SelectedObject& a, const SelectedObject& b)
{
    return a.hDC == b.hDC && a.hPrevious == b.hPrevious;
}
inline bool operator!=(const SelectedObject& a, const SelectedObject& b) { return !(a == b); }
struct SelectedObjectTraits {
    typedef SelectedObject Type;
    static Type Invalid() { return {nullptr, nullptr}; }
    static void Close(Type h) { SelectObject(h.hDC, h.hPrevious); }
};
typedef CScopedHandle<SelectedObjectTraits> CSelectedObject;

// Selects hObject into hDC until the owner goes; empty when GDI refuses.
inline CSelectedObject ScopedSelectObject(HDC hDC, HGDIOBJ hObject)
{
    const HGDIOBJ hPrevious = SelectObject(hDC, hObject);
    return hPrevious && hPrevious != HGDI_ERROR ? CSelectedObject(SelectedObject{hDC, hPrevious})
                                                : CSelectedObject();
}
