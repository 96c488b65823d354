#include "ImageResources.h"

namespace {

// An in-memory stream holding a copy of the resource's bytes, positioned at
// its start; its memory is freed with its last reference.
BOOL CreateResourceStream(LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, IStream** ppStream)
{
    HRSRC hResource = FindResourceW(hModule, pszName, pszType);
    if (!hResource)
        return FALSE;
    const DWORD dwSize = SizeofResource(hModule, hResource);
    if (dwSize == 0)
        return FALSE;
    HGLOBAL hData = LoadResource(hModule, hResource);
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (!pData)
        return FALSE;

    IStream* pStream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(NULL, TRUE, &pStream)) || !pStream)
        return FALSE;
    ULONG ulWritten = 0;
    const LARGE_INTEGER liStart = {};
    if (FAILED(pStream->Write(pData, dwSize, &ulWritten)) || ulWritten != dwSize
        || FAILED(pStream->Seek(liStart, STREAM_SEEK_SET, nullptr))) {
        pStream->Release();
        return FALSE;
    }
    *ppStream = pStream;
    return TRUE;
}

// Decodes the resource into a new T (Bitmap or Image). The decoder keeps its
// own reference to the stream for as long as the object needs it.
template <class T>
BOOL DecodeResource(LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, T** ppResult)
{
    if (!ppResult)
        return FALSE;
    IStream* pStream = nullptr;
    if (!CreateResourceStream(pszName, pszType, hModule, &pStream))
        return FALSE;
    // Built with -fcheck-new: a failed GDI+ allocation gives null here.
    CGdiplusObject<T> object(new T(pStream));
    pStream->Release();
    if (!object || object.get()->GetLastStatus() != Gdiplus::Ok)
        return FALSE;
    *ppResult = object.release();
    return TRUE;
}

}  // namespace

BOOL LoadBitmapResource(Gdiplus::Bitmap** ppBitmap, LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule)
{
    if (!hModule)
        return FALSE;
    return DecodeResource(pszName, pszType, hModule, ppBitmap);
}

BOOL LoadImageResource(Gdiplus::Image** ppImage, LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule)
{
    if (!hModule)
        return FALSE;
    return DecodeResource(pszName, pszType, hModule, ppImage);
}

BOOL LoadImageBitmap(LPCWSTR pszName, HMODULE hModule, Gdiplus::Bitmap** ppBitmap)
{
    if (!hModule)
        hModule = GetModuleHandleW(NULL);
    return DecodeResource(pszName, L"IMAGE", hModule, ppBitmap);
}
