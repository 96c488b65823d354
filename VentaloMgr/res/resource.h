// Resource identifiers of VentaloMgr.
#pragma once

// Application icon; the main frame's menu and accelerator table share the id.
#define IDR_MAINFRAME 128
