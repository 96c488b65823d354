// What the framework keeps for each thread that has windows: the map from
// window handles to their objects, the object whose window is being created,
// the message being handled, and the borrowing window wrappers that
// CWnd::FromHandle hands out. Made on a thread's first use, so plain CreateThread threads get one
// too, and freed when the thread ends.
#pragma once

#include <windows.h>

#include <unordered_map>

class CWnd;

struct WfxThreadState {
    std::unordered_map<HWND, CWnd*> windows;  // windows bound to an object of this thread
    CWnd* pWndInit = nullptr;                 // the object whose window is being created
    MSG current = {};                         // the message being handled, for CWnd::Default
};

// Null when the thread cannot have one (no fiber-local slot left in the
// process, or no memory): no window can then be made or bound on it.
WfxThreadState* WfxGetThreadState();

// A borrowing wrapper for a window that has no object of its own: the same
// wrapper for the same handle until WfxDeleteTempMaps; it never destroys the
// window. Null for a null handle.
CWnd* WfxTempWnd(HWND hWnd);

// Frees the calling thread's borrowing wrappers; message loops call it when
// the queue is empty, so no pointer from CWnd::FromHandle survives an idle
// moment. Device contexts are never wrapped this way: a context a message
// hands in is borrowed by a CDC on the handler's stack.
void WfxDeleteTempMaps();
