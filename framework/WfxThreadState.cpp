#include "WfxThreadState.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "WfxGdi.h"
#include "WfxWnd.h"

namespace {

// How a borrowing wrapper takes and gives back its handle without owning it.
void Borrow(CWnd* pWnd, HWND hWnd) { pWnd->m_hWnd = hWnd; }
void GiveBack(CWnd* pWnd) { pWnd->m_hWnd = nullptr; }
void Borrow(CDC* pDC, HDC hDC) { pDC->m_hDC = pDC->m_hAttribDC = hDC; }
void GiveBack(CDC* pDC) { pDC->m_hDC = pDC->m_hAttribDC = nullptr; }
void Borrow(CBitmap* pBitmap, HBITMAP hBitmap) { pBitmap->m_hObject = hBitmap; }
void GiveBack(CBitmap* pBitmap) { pBitmap->m_hObject = nullptr; }

template <class T, class H>
class CTempMap {
public:
    CTempMap() = default;
    ~CTempMap() { Clear(); }
    CTempMap(const CTempMap&) = delete;
    CTempMap& operator=(const CTempMap&) = delete;

    T* Lookup(H handle)
    {
        if (!handle)
            return nullptr;
        for (const auto& item : m_items) {
            if (item.first == handle)
                return item.second;
        }
        T* pObject = new (std::nothrow) T;
        if (!pObject)
            return nullptr;
        Borrow(pObject, handle);
        m_items.emplace_back(handle, pObject);
        return pObject;
    }

    void Clear()
    {
        for (const auto& item : m_items) {
            GiveBack(item.second);
            delete item.second;
        }
        m_items.clear();
    }

private:
    std::vector<std::pair<H, T*>> m_items;
};

struct WfxThreadData {
    WfxThreadState state;
    CTempMap<CWnd, HWND> tempWindows;
    CTempMap<CDC, HDC> tempDCs;
    CTempMap<CBitmap, HBITMAP> tempBitmaps;
};

// Each thread's data lives in a fiber-local slot whose callback frees it when
// the thread ends. (A thread_local object's destructor is not usable here:
// with this toolchain it runs after the thread's TLS memory has been freed,
// and frees what it then reads there.) Once the process is ending nothing is
// freed any more: other threads may have been stopped holding the heap's lock.
std::atomic<bool> g_bProcessEnding(false);
INIT_ONCE g_slotOnce = INIT_ONCE_STATIC_INIT;
DWORD g_dwThreadDataSlot = FLS_OUT_OF_INDEXES;

void WINAPI FreeThreadData(void* pData)
{
    if (!g_bProcessEnding)
        delete static_cast<WfxThreadData*>(pData);
}

void MarkProcessEnding()
{
    g_bProcessEnding = true;
}

BOOL CALLBACK AllocateThreadDataSlot(PINIT_ONCE, PVOID, PVOID*)
{
    g_dwThreadDataSlot = ::FlsAlloc(FreeThreadData);
    atexit(MarkProcessEnding);
    return TRUE;
}

// Null when the process has no slot left or no memory for the data.
WfxThreadData* ThreadData()
{
    ::InitOnceExecuteOnce(&g_slotOnce, AllocateThreadDataSlot, nullptr, nullptr);
    if (g_dwThreadDataSlot == FLS_OUT_OF_INDEXES)
        return nullptr;
    WfxThreadData* pData = static_cast<WfxThreadData*>(::FlsGetValue(g_dwThreadDataSlot));
    if (!pData) {
        pData = new (std::nothrow) WfxThreadData;
        if (pData && !::FlsSetValue(g_dwThreadDataSlot, pData)) {
            delete pData;
            pData = nullptr;
        }
    }
    return pData;
}

}  // namespace

WfxThreadState* WfxGetThreadState()
{
    WfxThreadData* pData = ThreadData();
    return pData ? &pData->state : nullptr;
}

CWnd* WfxTempWnd(HWND hWnd)
{
    WfxThreadData* pData = ThreadData();
    return pData ? pData->tempWindows.Lookup(hWnd) : nullptr;
}

CDC* WfxTempDC(HDC hDC)
{
    WfxThreadData* pData = ThreadData();
    return pData ? pData->tempDCs.Lookup(hDC) : nullptr;
}

CBitmap* WfxTempBitmap(HBITMAP hBitmap)
{
    WfxThreadData* pData = ThreadData();
    return pData ? pData->tempBitmaps.Lookup(hBitmap) : nullptr;
}

void WfxDeleteTempMaps()
{
    if (WfxThreadData* pData = ThreadData()) {
        pData->tempWindows.Clear();
        pData->tempDCs.Clear();
        pData->tempBitmaps.Clear();
    }
}
