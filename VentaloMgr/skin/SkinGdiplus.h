// GDI+ as the skin kit uses it, with the Windows headers it needs first.
// Whoever draws with it must have started GDI+ (GdiplusStartup) on the
// thread that runs the dialogs.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <gdiplus.h>
