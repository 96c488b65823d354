// Screenshots of the dialogs, kept for looking at: the layout tests save one
// of every page, the behaviour tests one before and after a change.
#pragma once

#include <string>

#include "SkinTestSupport.h"

// Saves the picture as <build>/tests/dialogs/screenshots/<name>.png.
bool SaveScreenshot(const Pixels& pixels, const std::string& name);
// The scale in per cent ("100", "125", "200"), for the names of screenshots.
std::string ScaleSuffix(float fScale);
