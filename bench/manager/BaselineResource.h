// Resource ids of the baseline program, shared by its code and its script.
#pragma once

#define IDD_BASELINE 129
