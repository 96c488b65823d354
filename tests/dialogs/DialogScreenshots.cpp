/*
 * Builds each screenshot's path from the configured directory, creating that directory first, and
 * turns a scale such as 1.25 into "125" for its name.
 */
#include "DialogScreenshots.h"

#include <windows.h>

#include "TestPaths.h"

bool SaveScreenshot(const Pixels& pixels, const std::string& name)
{
    const std::wstring directory = WinePathFromUnix(VENTALO_DIALOG_SCREENSHOT_DIR);
    CreateDirectoryW(directory.c_str(), nullptr);
    return SavePng(pixels, directory + L"\\" + std::wstring(name.begin(), name.end()) + L".png");
}

std::string ScaleSuffix(float fScale)
{
    return std::to_string(static_cast<int>(fScale * 100.0f + 0.5f));
}
