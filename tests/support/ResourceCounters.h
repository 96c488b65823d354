// What a process holds, for tests that check that creating and destroying
// something leaves nothing behind.
#pragma once

#include <windows.h>

// The process's live GDI objects. GetGuiResources where it answers; Wine's
// answers 0, so then the entries in use in the process's GDI handle table
// (the table the process environment block points to) are counted instead.
int CountGdiObjects();

// Bytes of private memory the process has committed (every committed private
// region of its address space).
SIZE_T CommittedPrivateBytes();

// Bytes in the busy blocks of every heap of the process (the C runtime's
// too): what the process has allocated and not freed.
SIZE_T HeapBytesInUse();
