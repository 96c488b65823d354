#include "WfxThreadState.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "WfxWnd.h"

namespace {

// Window wrappers that borrow their handle: each gives it back, without
// destroying the window, before it is freed.
class CTempWindowMap {
public:
    CTempWindowMap() = default;
    ~CTempWindowMap() { Clear(); }
    CTempWindowMap(const CTempWindowMap&) = delete;
    CTempWindowMap& operator=(const CTempWindowMap&) = delete;

    CWnd* Lookup(HWND handle)
    {
        if (!handle)
            return nullptr;
        for (const auto& item : m_items) {
            if (item.first == handle)
                return item.second;
        }
        CWnd* pObject = new (std::nothrow) CWnd;
        if (!pObject)
            return nullptr;
        pObject->m_hWnd = handle;
        m_items.emplace_back(handle, pObject);
        return pObject;
    }

    void Clear()
    {
        for (const auto& item : m_items) {
            item.second->m_hWnd = nullptr;
            delete item.second;
        }
        m_items.clear();
    }

private:
    std::vector<std::pair<HWND, CWnd*>> m_items;
};

struct WfxThreadData {
    WfxThreadState state;
    CTempWindowMap tempWindows;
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

void WfxDeleteTempMaps()
{
    if (WfxThreadData* pData = ThreadData())
        pData->tempWindows.Clear();
}
