#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ScopedHandles.h"
#include "TestPaths.h"

namespace {

// A handle kind whose closes are recorded, so that every close can be counted
// and placed: kScopeEnd is recorded as the last statement of a case, before
// the case's owners are destroyed.
const int kScopeEnd = -1;
std::vector<int> g_closed;

struct RecordedTraits {
    typedef int Type;
    static Type Invalid() { return 0; }
    static void Close(Type h) { g_closed.push_back(h); }
};
typedef CScopedHandle<RecordedTraits> CRecordedHandle;

bool IsHandleOpen(HANDLE h)
{
    DWORD dwFlags = 0;
    return GetHandleInformation(h, &dwFlags) != FALSE;
}

HANDLE NewEvent()
{
    return CreateEventW(NULL, TRUE, FALSE, NULL);
}

}  // namespace

TEST(CScopedHandle, FreesEachHandleExactlyOnceAndAtTheRightMoment)
{
    struct Case {
        const char* description;
        std::function<void()> run;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"destroyed", [] { CRecordedHandle h(1); g_closed.push_back(kScopeEnd); }, {kScopeEnd, 1}},
        {"empty", [] { CRecordedHandle h; EXPECT_FALSE(h); g_closed.push_back(kScopeEnd); }, {kScopeEnd}},
        {"moved into a new owner",
         [] {
             CRecordedHandle from(1);
             CRecordedHandle to(std::move(from));
             EXPECT_FALSE(from);
             EXPECT_EQ(1, to.get());
             g_closed.push_back(kScopeEnd);
         },
         {kScopeEnd, 1}},
        {"moved over a held handle",
         [] {
             CRecordedHandle from(1);
             CRecordedHandle to(2);
             to = std::move(from);
             EXPECT_FALSE(from);
             EXPECT_EQ(1, to.get());
             g_closed.push_back(kScopeEnd);
         },
         {2, kScopeEnd, 1}},
        {"moved onto itself",
         [] {
             CRecordedHandle h(1);
             CRecordedHandle& alias = h;
             h = std::move(alias);
             EXPECT_EQ(1, h.get());
             g_closed.push_back(kScopeEnd);
         },
         {kScopeEnd, 1}},
        {"released",
         [] {
             CRecordedHandle h(1);
             EXPECT_EQ(1, h.release());
             EXPECT_FALSE(h);
             g_closed.push_back(kScopeEnd);
         },
         {kScopeEnd}},
        {"reset to another",
         [] {
             CRecordedHandle h(1);
             h.reset(2);
             EXPECT_EQ(2, h.get());
             g_closed.push_back(kScopeEnd);
         },
         {1, kScopeEnd, 2}},
        {"reset to the same",
         [] {
             CRecordedHandle h(1);
             h.reset(1);
             EXPECT_EQ(1, h.get());
             g_closed.push_back(kScopeEnd);
         },
         {kScopeEnd, 1}},
        {"reset to empty",
         [] {
             CRecordedHandle h(1);
             h.reset();
             EXPECT_FALSE(h);
             g_closed.push_back(kScopeEnd);
         },
         {1, kScopeEnd}},
        {"received into while holding one",
         [] {
             CRecordedHandle h(1);
             int* pSlot = h.receive();
             EXPECT_FALSE(h) << "emptied before the call writes";
             *pSlot = 3;
             EXPECT_EQ(3, h.get());
             g_closed.push_back(kScopeEnd);
         },
         {1, kScopeEnd, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        g_closed.clear();
        c.run();
        EXPECT_EQ(c.closed, g_closed);
    }
}

TEST(CKernelHandle, ClosesItsHandleUnlessReleasedOrMovedAway)
{
    HANDLE hEvent = NewEvent();
    ASSERT_NE(nullptr, hEvent);
    {
        CKernelHandle event(hEvent);
        EXPECT_TRUE(event);
        EXPECT_TRUE(IsHandleOpen(hEvent));
    }
    EXPECT_FALSE(IsHandleOpen(hEvent)) << "closed with its owner";

    hEvent = NewEvent();
    {
        CKernelHandle outer;
        {
            CKernelHandle inner(hEvent);
            outer = std::move(inner);
        }
        EXPECT_TRUE(IsHandleOpen(hEvent)) << "the moved-from owner closes nothing";
    }
    EXPECT_FALSE(IsHandleOpen(hEvent));

    hEvent = NewEvent();
    {
        CKernelHandle event(hEvent);
        EXPECT_EQ(hEvent, event.release());
    }
    EXPECT_TRUE(IsHandleOpen(hEvent)) << "released back to the caller";
    EXPECT_TRUE(CloseHandle(hEvent));
}

TEST(CKernelHandle, ResetAndReceiveCloseTheHandleHeldBefore)
{
    HANDLE hFirst = NewEvent();
    HANDLE hSecond = NewEvent();
    CKernelHandle event(hFirst);
    event.reset(hSecond);
    EXPECT_FALSE(IsHandleOpen(hFirst));
    EXPECT_TRUE(IsHandleOpen(hSecond));

    HANDLE hSource = NewEvent();
    HANDLE* phSlot = event.receive();
    EXPECT_FALSE(IsHandleOpen(hSecond)) << "closed before a call writes over it";
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), hSource, GetCurrentProcess(), phSlot, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    HANDLE hDuplicate = event.get();
    EXPECT_TRUE(IsHandleOpen(hDuplicate));
    event.reset();
    EXPECT_FALSE(IsHandleOpen(hDuplicate));
    EXPECT_TRUE(CloseHandle(hSource));
}

TEST(CFileHandle, ClosesTheFileAndTreatsInvalidHandleValueAsEmpty)
{
    ScopedTempDirectory dir;
    const std::wstring path = dir.Path() + L"scoped.tmp";
    {
        CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE,
                                     NULL));
        ASSERT_TRUE(file);
        EXPECT_TRUE(FileExists(path));
    }
    EXPECT_FALSE(FileExists(path)) << "deleted on close, so it was closed";

    CFileHandle missing(CreateFileW(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    EXPECT_FALSE(missing);
    EXPECT_EQ(INVALID_HANDLE_VALUE, missing.get());
    EXPECT_EQ(INVALID_HANDLE_VALUE, CFileHandle().get());
}

TEST(CRegistryKey, ClosesTheKeyItReceived)
{
    HKEY hKey = NULL;
    {
        CRegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.receive()));
        hKey = key.get();
        EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(hKey, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                  NULL));
    }
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryInfoKeyW(hKey, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                     NULL, NULL));

    CRegistryKey missing;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\VentaloNoSuchKey", 0, KEY_READ,
                                           missing.receive()));
    EXPECT_FALSE(missing);
}

TEST(CServiceHandle, ClosesTheServiceManagerHandle)
{
    SC_HANDLE hManager = NULL;
    {
        CServiceHandle manager(OpenSCManagerW(NULL, NULL, SC_MANAGER_CONNECT));
        ASSERT_TRUE(manager);
        hManager = manager.get();
        EXPECT_EQ(nullptr, OpenServiceW(hManager, L"VentaloNoSuchService", SERVICE_QUERY_STATUS));
        EXPECT_EQ(static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST), GetLastError());
    }
    EXPECT_EQ(nullptr, OpenServiceW(hManager, L"VentaloNoSuchService", SERVICE_QUERY_STATUS));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(CGdiObjectHandle, DeletesTheObjectAndTheMemoryContext)
{
    HBRUSH hBrush = NULL;
    HDC hDC = NULL;
    {
        CGdiObjectHandle<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
        CMemoryDCHandle dc(CreateCompatibleDC(NULL));
        hBrush = brush.get();
        hDC = dc.get();
        EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(hBrush));
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(hDC));
    }
    EXPECT_EQ(0u, GetObjectType(hBrush));
    EXPECT_EQ(0u, GetObjectType(hDC));
}

TEST(CWindowDCHandle, GivesTheBorrowedContextBackToItsWindow)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"VentaloScopedDCTest";
    RegisterClassW(&wc);
    HWND hWnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 16, 16, NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, hWnd);

    // A context still borrowed is given back once; a second time is refused.
    HDC hBorrowed = GetDC(hWnd);
    ASSERT_NE(nullptr, hBorrowed);
    ASSERT_EQ(1, ReleaseDC(hWnd, hBorrowed));
    ASSERT_EQ(0, ReleaseDC(hWnd, hBorrowed));

    // Each form, and an owner moved on: given back exactly once, by the last.
    CWindowDCHandle (*const forms[])(HWND) = {ScopedGetDC, ScopedGetWindowDC};
    for (auto* pfnGet : forms) {
        HDC hDC = NULL;
        {
            CWindowDCHandle moved;
            {
                CWindowDCHandle dc = pfnGet(hWnd);
                ASSERT_TRUE(dc);
                hDC = dc.get();
                EXPECT_EQ(hWnd, dc.get().hWnd);
                EXPECT_NE(0, GetDeviceCaps(hDC, BITSPIXEL));
                moved = std::move(dc);
                EXPECT_FALSE(dc);
            }
            EXPECT_EQ(OBJ_DC, GetObjectType(hDC)) << "still lent to the owner it moved to";
        }
        EXPECT_EQ(0, ReleaseDC(hWnd, hDC)) << "already given back";
    }

    EXPECT_TRUE(ScopedGetDC(NULL)) << "the screen's";
    DestroyWindow(hWnd);
}

TEST(CLibraryHandle, FreesTheModuleItLoaded)
{
    const wchar_t kDll[] = L"msimg32.dll";
    ASSERT_EQ(nullptr, GetModuleHandleW(kDll)) << "a DLL this test program does not load by itself";
    {
        CLibraryHandle library(LoadLibraryW(kDll));
        ASSERT_TRUE(library);
        EXPECT_EQ(library.get(), GetModuleHandleW(kDll));
    }
    EXPECT_EQ(nullptr, GetModuleHandleW(kDll));
}

TEST(CSelectedObject, SelectsBackWhatItReplaced)
{
    CMemoryDCHandle dc(CreateCompatibleDC(NULL));
    ASSERT_TRUE(dc);
    struct Case {
        const char* description;
        UINT uType;
        HGDIOBJ hObject;
    };
    CGdiObjectHandle<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 1, NULL));
    CGdiObjectHandle<HBRUSH> brush(CreateSolidBrush(RGB(9, 8, 7)));
    CGdiObjectHandle<HPEN> pen(CreatePen(PS_SOLID, 2, RGB(1, 1, 1)));
    CGdiObjectHandle<HFONT> font(CreateFontW(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                             0, L"Arial"));
    const Case cases[] = {
        {"bitmap", OBJ_BITMAP, bitmap.get()},
        {"brush", OBJ_BRUSH, brush.get()},
        {"pen", OBJ_PEN, pen.get()},
        {"font", OBJ_FONT, font.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ASSERT_NE(nullptr, c.hObject);
        const HGDIOBJ hOriginal = GetCurrentObject(dc.get(), c.uType);
        ASSERT_NE(c.hObject, hOriginal);
        {
            CSelectedObject selected = ScopedSelectObject(dc.get(), c.hObject);
            EXPECT_TRUE(selected);
            EXPECT_EQ(c.hObject, GetCurrentObject(dc.get(), c.uType));
        }
        EXPECT_EQ(hOriginal, GetCurrentObject(dc.get(), c.uType));
    }

    // An object that cannot be selected changes nothing, now or later.
    HGDIOBJ hGone = CreateSolidBrush(RGB(0, 0, 0));
    DeleteObject(hGone);
    const HGDIOBJ hBrush = GetCurrentObject(dc.get(), OBJ_BRUSH);
    {
        CSelectedObject selected = ScopedSelectObject(dc.get(), hGone);
        EXPECT_FALSE(selected);
    }
    EXPECT_EQ(hBrush, GetCurrentObject(dc.get(), OBJ_BRUSH));
}
