#pragma once
// The diskette readiness check as every file operation meets it: the rule
// of trip/ready.h, and the "Notice!" window that asks the user to place the
// diskette or put it back when the rule says no. The operation is then
// abandoned; the user starts it again.

// Writes a non-zero answer to `*floppy` to go ahead, or 0 after the notice. Always 0.
int ReadAorB(int* floppy);

// The "Notice!" window for BIOS drive `disk` (0 = A:, 1 = B:); returns 0 after a key.
int ReadyDrive(int disk);
