#pragma once
// The two trip-file buttons: Save Trip (Flight Log window) writes route rows
// 0 to 7 to the file named in the Performance Data form's trip-name field,
// Get Trip (Navigation worksheet) reads them back. Each shows its result in a
// message window and waits for a key; the worksheet's fields change only when
// the user asks for UPpdate Form.
struct VcObject;

int SaveTrip(VcObject* obj);
int GetTrip(VcObject* obj);
// Route rows 0 to 7 to blank names and zero numbers.
int ClearTripArray();
