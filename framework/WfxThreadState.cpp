#include "WfxThreadState.h"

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

WfxThreadData& ThreadData()
{
    thread_local WfxThreadData data;
    return data;
}

}  // namespace

WfxThreadState& WfxGetThreadState()
{
    return ThreadData().state;
}

CWnd* WfxTempWnd(HWND hWnd)
{
    return ThreadData().tempWindows.Lookup(hWnd);
}

CDC* WfxTempDC(HDC hDC)
{
    return ThreadData().tempDCs.Lookup(hDC);
}

CBitmap* WfxTempBitmap(HBITMAP hBitmap)
{
    return ThreadData().tempBitmaps.Lookup(hBitmap);
}

void WfxDeleteTempMaps()
{
    WfxThreadData& data = ThreadData();
    data.tempWindows.Clear();
    data.tempDCs.Clear();
    data.tempBitmaps.Clear();
}
