#pragma once
// The diskette readiness rule that guards every file operation: off a
// diskette drive (A: or B:) a file may always be touched; on one, only when
// the diskette answers the BIOS verify with bit 1 of its status set. The
// screens show the notice that asks for the diskette.

// The answer for the current drive: non-zero to go ahead (1 off a diskette
// drive, else the verify status's bit 1), or 0, with the BIOS drive number
// the notice must name (0 = A:, 1 = B:) in `*disk`.
int diskette_ready(int* disk);
