/*
 * Checks that pictures stored as IMAGE resources load through three loader functions, and that the
 * resources, the picture table and the picture files agree. The kLoaders table hides the differing
 * loader signatures behind one function pointer, so the same success and failure cases run over
 * all three. Each adapter presets its out-pointer to a marker address and hands the outcome to
 * Finish, which reports whether the marker survived and disposes of a loaded object. The remaining
 * tests compare resource names, set sizes, transparency and decoded pixels with the table and the
 * files.
 */
#include "SkinTestSupport.h"

#include "ImageResources.h"
#include "SkinPictureTable.h"

#include <set>

using namespace Gdiplus;

namespace {

// The pictures are linked into the test program itself, and a NULL name asks for the module the
// process was started from.
HMODULE Executable()
{
    return GetModuleHandleW(NULL);
}

// Bitmap and Image pointers that a failing loader must leave as they were.
Bitmap* const kUntouchedBitmap = reinterpret_cast<Bitmap*>(0x1234);
Image* const kUntouchedImage = reinterpret_cast<Image*>(0x5678);

// The three loaders behind one signature, for tables over all of them.
struct Loader {
    const char* pszName;
    // Loads into a fresh out-argument preset to the untouched marker; returns
    // the result and whether the out-argument is still the marker. A loaded
    // object is checked for the size and deleted.
    bool (*pfnLoad)(LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, UINT* pnWidth, UINT* pnHeight,
                    bool* pbUntouched);
};

// Common end of the three adapters. It takes ownership of a loaded object, while the width and
// height stay as the caller set them when nothing was loaded.
template <class T>
bool Finish(BOOL bResult, T* pObject, T* pMarker, UINT* pnWidth, UINT* pnHeight, bool* pbUntouched)
{
    *pbUntouched = pObject == pMarker;
    // The marker is no real object, so it must be kept out of this block: reading its size or
    // deleting it would access an invalid address.
    if (bResult && pObject && pObject != pMarker) {
        // Deletes the object when the block ends, after its status and size have been read.
        const CGdiplusObject<T> object(pObject);
        EXPECT_EQ(Ok, pObject->GetLastStatus());
        *pnWidth = pObject->GetWidth();
        *pnHeight = pObject->GetHeight();
    }
    return bResult != FALSE;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in Loader. A
// new loader joins the table-driven tests by adding an entry here.
const Loader kLoaders[] = {
    {"LoadBitmapResource",
     [](LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, UINT* pnWidth, UINT* pnHeight, bool* pbUntouched) {
         Bitmap* pBitmap = kUntouchedBitmap;
         BOOL bResult = LoadBitmapResource(&pBitmap, pszName, pszType, hModule);
         return Finish(bResult, pBitmap, kUntouchedBitmap, pnWidth, pnHeight, pbUntouched);
     }},
    {"LoadImageResource",
     [](LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, UINT* pnWidth, UINT* pnHeight, bool* pbUntouched) {
         Image* pImage = kUntouchedImage;
         BOOL bResult = LoadImageResource(&pImage, pszName, pszType, hModule);
         return Finish(bResult, pImage, kUntouchedImage, pnWidth, pnHeight, pbUntouched);
     }},
    {"LoadImageBitmap",  // always type IMAGE
     [](LPCWSTR pszName, LPCWSTR pszType, HMODULE hModule, UINT* pnWidth, UINT* pnHeight, bool* pbUntouched) {
         // The numeric test must come first. A type made by MAKEINTRESOURCEW(10) is the number 10
         // in a pointer, and wcscmp would try to read text at that address.
         if (IS_INTRESOURCE(pszType) || wcscmp(pszType, L"IMAGE") != 0) {
             *pbUntouched = true;
             // This loader has no type parameter, so a wrong type cannot be passed on. Reporting
             // an untouched failure lets the shared wrong-type cases run over the whole table.
             return false;
         }
         Bitmap* pBitmap = kUntouchedBitmap;
         BOOL bResult = LoadImageBitmap(pszName, hModule, &pBitmap);
         return Finish(bResult, pBitmap, kUntouchedBitmap, pnWidth, pnHeight, pbUntouched);
     }},
};

// Collects resource names into the std::set<std::wstring> of lParam; a
// numbered resource, which no picture is, shows as "#".
BOOL CALLBACK AddResourceName(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR lParam)
{
    // A numbered name is no string pointer, so it is replaced before the set builds a wstring from
    // it.
    reinterpret_cast<std::set<std::wstring>*>(lParam)->insert(IS_INTRESOURCE(pszName) ? L"#" : pszName);
    // Returning FALSE would stop the enumeration after the first name.
    return TRUE;
}

// Percentage of the pixels that are fully transparent.
double TransparentShare(const Pixels& pixels)
{
    size_t nClear = 0;
    for (DWORD c : pixels.argb)
        nClear += Alpha(c) == 0;
    // The result runs from 0 to 100: 30 clear pixels of 120 give 25.0. An empty picture gives 0.0
    // instead of a division by zero.
    return pixels.argb.empty() ? 0.0 : 100.0 * static_cast<double>(nClear) / static_cast<double>(pixels.argb.size());
}

// An empty picture also counts as opaque, so the caller checks the size separately.
bool EveryPixelOpaque(const Pixels& pixels)
{
    for (DWORD c : pixels.argb) {
        if (Alpha(c) != 255)
            return false;
    }
    return true;
}

}  // namespace

class ImageResourceTest : public GdiplusTest {};

TEST_F(ImageResourceTest, EveryPictureDecodesFromTheExecutableAtItsOwnSize)
{
    for (const Loader& loader : kLoaders) {
        for (const PictureCase& picture : ManagerPictures()) {
            SCOPED_TRACE(std::string(loader.pszName) + " " + Narrow(picture.pszName));
            UINT nWidth = 0;
            UINT nHeight = 0;
            // Preset to the failing value, so the check below passes only if the loader call
            // reported a replaced pointer.
            bool bUntouched = true;
            EXPECT_TRUE(loader.pfnLoad(picture.pszName, L"IMAGE", Executable(), &nWidth, &nHeight, &bUntouched));
            EXPECT_FALSE(bUntouched);
            EXPECT_EQ(static_cast<UINT>(picture.nWidth), nWidth);
            EXPECT_EQ(static_cast<UINT>(picture.nHeight), nHeight);
        }
    }
}

TEST_F(ImageResourceTest, TheIncludedResourceScriptCarriesExactlyThePicturesOfTheTable)
{
    std::set<std::wstring> carried;
    // The set's address travels through the callback's integer parameter; the enumeration finishes
    // before this call returns, so the local set outlives its use.
    ASSERT_TRUE(EnumResourceNamesW(Executable(), L"IMAGE", AddResourceName, reinterpret_cast<LONG_PTR>(&carried)));
    // The broken pictures of this test executable's own script.
    std::set<std::wstring> expected = {L"GARBAGE_PNG", L"TRUNCATED_PNG", L"EMPTY_PNG"};
    // Adds the names of every set, so a larger version missing from the resources is noticed as
    // well as a missing design picture.
    for (const SkinPicture& picture : kSkinPictures)
        expected.insert(std::begin(picture.aszSetNames), std::end(picture.aszSetNames));
    // A set holds a name at most once, so count is 1 or 0. Checking each direction in its own loop
    // lets the message name the stray or missing picture, which comparing the two sets as a whole
    // would not.
    for (const std::wstring& name : carried)
        EXPECT_EQ(1u, expected.count(name)) << Narrow(name.c_str()) << " is carried but not in the table";
    for (const std::wstring& name : expected)
        EXPECT_EQ(1u, carried.count(name)) << Narrow(name.c_str()) << " is in the table but not carried";
}

TEST_F(ImageResourceTest, TheSetsAreTheDesignSizeAndLargerFactorsNamedWithTheFactor)
{
    // The code that picks a set for the display scale finds its pictures by
    // these names: <NAME> for the design size, <NAME>_<k>X for k times it.
    ASSERT_LE(3u, kSkinPictureSetCount);
    // The assertion above guarantees at least three sets, so the fixed indexes 1 and 2 used below
    // exist.
    EXPECT_EQ(1, kSkinPictureSetFactors[0]);
    // Strictly rising factors also rule out two sets with the same factor, whose names would
    // clash.
    for (size_t nSet = 1; nSet < kSkinPictureSetCount; ++nSet)
        EXPECT_LT(kSkinPictureSetFactors[nSet - 1], kSkinPictureSetFactors[nSet]);
    EXPECT_EQ(2, kSkinPictureSetFactors[1]);
    EXPECT_EQ(3, kSkinPictureSetFactors[2]);
    for (const SkinPicture& picture : kSkinPictures) {
        for (size_t nSet = 0; nSet < kSkinPictureSetCount; ++nSet) {
            const int nFactor = kSkinPictureSetFactors[nSet];
            // For CHX_CHECK, factor 1 gives CHX_CHECK itself and factor 2 gives CHX_CHECK_2X.
            const std::wstring expected =
                nFactor == 1 ? picture.pszName : std::wstring(picture.pszName) + L"_" + std::to_wstring(nFactor) + L"X";
            EXPECT_EQ(expected, picture.aszSetNames[nSet]);
        }
    }
}

TEST_F(ImageResourceTest, EverySetCarriesEveryPictureAtTheDesignSizeTimesItsFactorWithTheTablesOpacity)
{
    for (const SkinPicture& picture : kSkinPictures) {
        CGdiplusBitmap design;
        Pixels designPixels;
        ASSERT_TRUE(LoadImageBitmap(picture.pszName, NULL, design.receive())) << Narrow(picture.pszName);
        ASSERT_TRUE(ReadBitmap(design.get(), &designPixels));
        // The design picture's share of clear pixels is the yardstick for every larger set of the
        // same picture.
        const double fDesignShare = TransparentShare(designPixels);
        for (size_t nSet = 0; nSet < kSkinPictureSetCount; ++nSet) {
            const int nFactor = kSkinPictureSetFactors[nSet];
            const wchar_t* pszName = picture.aszSetNames[nSet];
            SCOPED_TRACE(Narrow(pszName));
            CGdiplusBitmap bitmap;
            Pixels pixels;
            // The order matters: ReadBitmap runs only when the load has succeeded and there is a
            // bitmap to read.
            if (!LoadImageBitmap(pszName, NULL, bitmap.receive()) || !ReadBitmap(bitmap.get(), &pixels)) {
                ADD_FAILURE() << "not carried or not decodable";
                // Goes on with the next set, where a fatal assertion would end the test and hide
                // further missing pictures.
                continue;
            }
            // A picture of 34 x 25 must measure 68 x 50 in the set with factor 2.
            EXPECT_EQ(picture.nWidth * nFactor, pixels.nWidth);
            EXPECT_EQ(picture.nHeight * nFactor, pixels.nHeight);
            if (picture.bOpaque) {
                EXPECT_TRUE(EveryPixelOpaque(pixels));
            } else {
                // Drawn at its own size, the larger picture's edges fall on
                // other pixels, but it is clear where the design is clear.
                const double fShare = TransparentShare(pixels);
                EXPECT_LT(0.0, fShare);
                // The tolerance is in percentage points: a design that is 40 percent clear accepts
                // 37 to 43 percent.
                EXPECT_NEAR(fDesignShare, fShare, 3.0);
            }
        }
    }
}

TEST_F(ImageResourceTest, DecodedPixelsAreThoseOfThePictureFile)
{
    for (const PictureCase& picture : ManagerPictures()) {
        SCOPED_TRACE(Narrow(picture.pszName));
        CGdiplusBitmap bitmap;
        ASSERT_TRUE(LoadImageBitmap(picture.pszName, NULL, bitmap.receive()));
        Pixels decoded;
        Pixels file;
        EXPECT_TRUE(ReadBitmap(bitmap.get(), &decoded));
        ASSERT_TRUE(ReadPictureFile(picture.pszName, &file));
        // Nothing is scaled or drawn on this path, so the pixels must match exactly, with no
        // tolerance.
        EXPECT_TRUE(decoded.argb == file.argb);
    }
}

TEST_F(ImageResourceTest, FailuresReturnFalseAndLeaveTheOutArgumentUntouched)
{
    struct FailureCase {
        const char* pszDescription;
        LPCWSTR pszName;
        LPCWSTR pszType;
        bool bNullModule;
    };
    // The first three rows fail because no resource has that name and type; the last three are
    // found, but their bytes cannot be decoded. The cut-off PNG needs a loader that notices damage
    // beyond the start of the data.
    const FailureCase cases[] = {
        {"missing name", L"NO_SUCH_PICTURE", L"IMAGE", false},
        {"wrong type", L"BKGND_LARGE", L"PNG", false},
        {"wrong type RCDATA", L"BTN_STANDARD_NORMAL", MAKEINTRESOURCEW(10), false},
        {"bytes that are no PNG", L"GARBAGE_PNG", L"IMAGE", false},
        {"PNG cut off in its image data", L"TRUNCATED_PNG", L"IMAGE", false},
        {"empty resource", L"EMPTY_PNG", L"IMAGE", false},
    };
    for (const Loader& loader : kLoaders) {
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(std::string(loader.pszName) + ": " + c.pszDescription);
            UINT nWidth = 0;
            UINT nHeight = 0;
            // Preset to the failing value, the reverse of the success test, so the adapter has to
            // report that the marker is still there.
            bool bUntouched = false;
            EXPECT_FALSE(loader.pfnLoad(c.pszName, c.pszType, Executable(), &nWidth, &nHeight, &bUntouched));
            EXPECT_TRUE(bUntouched);
        }
    }
}

TEST_F(ImageResourceTest, NullModuleFailsForTheResourceLoadersButMeansTheExecutableForLoadImageBitmap)
{
    // The same NULL has two meanings: the two loaders that take a type fail on it, while
    // LoadImageBitmap looks in the executable. Callers cannot swap one for the other without
    // checking their module argument.
    Bitmap* pBitmap = kUntouchedBitmap;
    EXPECT_FALSE(LoadBitmapResource(&pBitmap, L"BKGND_LARGE", L"IMAGE", NULL));
    EXPECT_EQ(kUntouchedBitmap, pBitmap);

    Image* pImage = kUntouchedImage;
    EXPECT_FALSE(LoadImageResource(&pImage, L"CBX_NORMAL", L"IMAGE", NULL));
    EXPECT_EQ(kUntouchedImage, pImage);

    CGdiplusBitmap bitmap;
    // Succeeds with NULL where the two calls above failed, and the known size of the close button
    // shows that the right picture came back.
    ASSERT_TRUE(LoadImageBitmap(L"BTN_CLOSE_NORMAL", NULL, bitmap.receive()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(34u, bitmap.get()->GetWidth());
    EXPECT_EQ(25u, bitmap.get()->GetHeight());
}

TEST_F(ImageResourceTest, AModuleWithoutThePicturesFails)
{
    // kernel32 carries no IMAGE resources: the module argument is really used.
    HMODULE hKernel = GetModuleHandleW(L"kernel32.dll");
    // GetModuleHandleW adds no reference to the module, so there is nothing to free afterwards.
    ASSERT_NE(nullptr, hKernel);
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.pszName);
        UINT nWidth = 0;
        UINT nHeight = 0;
        bool bUntouched = false;
        // The same name and type load from the executable in the tests above, so only the module
        // can cause this failure.
        EXPECT_FALSE(loader.pfnLoad(L"BKGND_LARGE", L"IMAGE", hKernel, &nWidth, &nHeight, &bUntouched));
        EXPECT_TRUE(bUntouched);
    }
}
