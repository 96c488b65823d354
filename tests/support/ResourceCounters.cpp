#include "ResourceCounters.h"

#include <winternl.h>

#include <cstdint>

namespace {

// One entry of the GDI handle table; the same 24 bytes in both architectures.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;  // 0: unused
    uint8_t flags;
    uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle table entry");
constexpr int kGdiHandleTableSize = 0x10000;

// GCC takes the segment read inside NtCurrentTeb for an access to an empty
// array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#ifndef _WIN64
const BYTE* ThreadEnvironmentBlock()
{
    return reinterpret_cast<const BYTE*>(NtCurrentTeb());
}
#endif

const BYTE* ProcessEnvironmentBlock()
{
    return reinterpret_cast<const BYTE*>(NtCurrentTeb()->ProcessEnvironmentBlock);
}
#pragma GCC diagnostic pop

const GdiHandleEntry* GdiHandleTable()
{
    const BYTE* pPeb = ProcessEnvironmentBlock();
#ifdef _WIN64
    return *reinterpret_cast<const GdiHandleEntry* const*>(pPeb + 0xF8);
#else
    // A 32-bit process on 64-bit Windows (or Wine) has the table in its 64-bit
    // PEB; the 32-bit TEB's GdiBatchCount field then holds the address of the
    // 64-bit TEB, whose PEB pointer leads there.
    const DWORD dwTeb64 = *reinterpret_cast<const DWORD*>(ThreadEnvironmentBlock() + 0xF70);
    if (dwTeb64) {
        const uint64_t peb64 = *reinterpret_cast<const uint64_t*>(static_cast<ULONG_PTR>(dwTeb64) + 0x60);
        const uint64_t table = peb64 && peb64 <= 0xFFFFFFFFu
            ? *reinterpret_cast<const uint64_t*>(static_cast<ULONG_PTR>(peb64) + 0xF8) : 0;
        if (table && table <= 0xFFFFFFFFu)
            return reinterpret_cast<const GdiHandleEntry*>(static_cast<ULONG_PTR>(table));
    }
    return *reinterpret_cast<const GdiHandleEntry* const*>(pPeb + 0x94);
#endif
}

}  // namespace

int CountGdiObjects()
{
    if (const DWORD dwCount = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(dwCount);
    const GdiHandleEntry* pTable = GdiHandleTable();
    if (!pTable)
        return -1;
    int nCount = 0;
    for (int i = 0; i < kGdiHandleTableSize; ++i)
        nCount += pTable[i].type != 0;
    return nCount;
}

SIZE_T CommittedPrivateBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const BYTE* p = nullptr; VirtualQuery(p, &info, sizeof(info)); p = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += info.RegionSize;
    }
    return total;
}

SIZE_T HeapBytesInUse()
{
    HANDLE heaps[256];
    const DWORD nHeaps = GetProcessHeaps(256, heaps);
    SIZE_T total = 0;
    for (DWORD i = 0; i < nHeaps && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return total;
}
