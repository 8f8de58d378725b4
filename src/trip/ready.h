#pragma once
// The diskette readiness check that guards every file operation: on a
// diskette drive (A: or B:) the diskette must answer the BIOS verify with
// bit 1 of its status set, or the "Notice!" window asks the user to place
// it or put it back, and the operation is abandoned.

// Writes a non-zero answer to `*floppy` to go ahead, or 0 after the notice. Always 0.
int ReadAorB(int* floppy);

// The "Notice!" window for BIOS drive `disk` (0 = A:, 1 = B:); returns 0 after a key.
int ReadyDrive(int disk);
